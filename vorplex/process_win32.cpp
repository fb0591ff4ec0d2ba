#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>
#include <string_view>

#include "common/interrupt.h"
#include "common/win32.h"
#include "vorplex/process.h"

namespace vorplex {
namespace {

using vp::appendQuoted;
using vp::narrow;
using vp::widen;

// The variable's value; false when it does not exist (an empty value is
// still a value).
bool getVariable(const wchar_t* name, std::wstring* value) {
  value->assign(256, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(name, value->data(),
                                            static_cast<DWORD>(value->size()));
    if (n == 0) {
      value->clear();
      return GetLastError() != ERROR_ENVVAR_NOT_FOUND;
    }
    if (n < value->size()) return value->resize(n), true;
    value->resize(n);
  }
}

std::wstring lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive with its root (C:\dir) or a network path (\\server\share).
// C:dir and \dir depend on the current directory, so they are relative.
bool isAbsolute(std::wstring_view dir) {
  if (dir.size() >= 2 && isSeparator(dir[0]) && isSeparator(dir[1]))
    return true;
  return dir.size() >= 3 && std::iswalpha(dir[0]) && dir[1] == L':' &&
         isSeparator(dir[2]);
}

// An existing file that is not a directory.
bool isFile(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The same file or directory, by volume serial number and file index.
bool sameFile(const std::wstring& a, const std::wstring& b) {
  BY_HANDLE_FILE_INFORMATION info[2];
  const std::wstring* paths[2] = {&a, &b};
  for (int i = 0; i < 2; ++i) {
    const HANDLE h = CreateFileW(
        paths[i]->c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    const bool ok = GetFileInformationByHandle(h, &info[i]);
    CloseHandle(h);
    if (!ok) return false;
  }
  return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
         info[0].nFileIndexHigh == info[1].nFileIndexHigh &&
         info[0].nFileIndexLow == info[1].nFileIndexLow;
}

// PATHEXT in lower case, each with its dot, in order.
std::vector<std::wstring> executableExtensions() {
  std::wstring value;
  getVariable(L"PATHEXT", &value);
  std::vector<std::wstring> extensions;
  size_t begin = 0;
  while (begin <= value.size()) {
    size_t end = value.find(L';', begin);
    if (end == std::wstring::npos) end = value.size();
    std::wstring extension = lower(value.substr(begin, end - begin));
    begin = end + 1;
    if (extension.empty()) continue;
    if (extension.front() != L'.') extension.insert(0, 1, L'.');
    extensions.push_back(std::move(extension));
  }
  if (extensions.empty()) extensions = {L".com", L".exe", L".bat", L".cmd"};
  return extensions;
}

// The first candidate `dir` holds: `name` with an extension, in order.
bool findIn(std::wstring dir, const std::wstring& name,
            const std::vector<std::wstring>& extensions, std::wstring* found) {
  if (!dir.empty() && !isSeparator(dir.back())) dir.push_back(L'\\');
  for (const std::wstring& extension : extensions) {
    std::wstring candidate = dir + name + extension;
    if (isFile(candidate)) return *found = std::move(candidate), true;
  }
  return false;
}

std::wstring systemDirectory() {
  wchar_t buffer[MAX_PATH + 1];
  const UINT n = GetSystemDirectoryW(buffer, MAX_PATH + 1);
  return n > 0 && n <= MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

// Whether cmd.exe takes `arg`, between quotation marks, as plain text: no
// operator, escape, variable, quotation mark or line end in it.
bool passesThroughCmd(const std::wstring& arg) {
  for (wchar_t c : arg)
    if (c < 0x20 ||
        std::wstring_view(L"&|<>^%!\"").find(c) != std::wstring_view::npos)
      return false;
  return true;
}

// The three standard streams of the child on the null device, inheritable.
class NullHandles {
 public:
  NullHandles() {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    in_ = CreateFileW(L"NUL", GENERIC_READ, share, &inherit, OPEN_EXISTING, 0,
                      nullptr);
    out_ = CreateFileW(L"NUL", GENERIC_WRITE, share, &inherit, OPEN_EXISTING, 0,
                       nullptr);
  }
  ~NullHandles() {
    if (in_ != INVALID_HANDLE_VALUE) CloseHandle(in_);
    if (out_ != INVALID_HANDLE_VALUE) CloseHandle(out_);
  }
  NullHandles(const NullHandles&) = delete;
  NullHandles& operator=(const NullHandles&) = delete;

  bool ok() const {
    return in_ != INVALID_HANDLE_VALUE && out_ != INVALID_HANDLE_VALUE;
  }
  HANDLE in() const { return in_; }
  HANDLE out() const { return out_; }

 private:
  HANDLE in_ = INVALID_HANDLE_VALUE;
  HANDLE out_ = INVALID_HANDLE_VALUE;
};

}  // namespace

bool findProgram(const std::string& name, std::string* path, std::string* err) {
  const std::wstring wideName = widen(name);
  const std::vector<std::wstring> extensions = executableExtensions();
  std::wstring searchPath;
  getVariable(L"PATH", &searchPath);
  // Windows's own convert.exe converts disks, not pictures.
  const bool skipSystem = lower(wideName) == L"convert";
  const std::wstring system = skipSystem ? systemDirectory() : L"";

  std::wstring found;
  size_t begin = 0;
  while (found.empty() && begin <= searchPath.size()) {
    size_t end = searchPath.find(L';', begin);
    if (end == std::wstring::npos) end = searchPath.size();
    std::wstring dir = searchPath.substr(begin, end - begin);
    begin = end + 1;
    if (dir.size() >= 2 && dir.front() == L'"' && dir.back() == L'"')
      dir = dir.substr(1, dir.size() - 2);
    std::wstring candidate;
    if (dir.empty() || !findIn(dir, wideName, extensions, &candidate)) continue;
    if (skipSystem && !system.empty() && sameFile(dir, system)) continue;
    if (!isAbsolute(dir)) {
      *err = "find " + name + ": " + narrow(candidate) +
             " is reached through a relative PATH entry";
      return false;
    }
    found = std::move(candidate);
  }
  if (found.empty()) {
    *err = "find " + name + ": not found on PATH";
    return false;
  }

  // The current directory comes before PATH when a program is started by
  // name; one there that is another file would win.
  std::wstring ignored;
  if (!getVariable(L"NoDefaultCurrentDirectoryInExePath", &ignored)) {
    std::wstring local;
    if (findIn(L".", wideName, extensions, &local) && !sameFile(local, found)) {
      *err = "find " + name + ": " + narrow(local.substr(2)) +
             " in the current directory would be started instead";
      return false;
    }
  }
  *path = narrow(found);
  return true;
}

bool runProgram(const std::string& name, const std::vector<std::string>& args,
                std::string* errorOutput, std::string* err,
                const std::vector<std::string>& environment) {
  std::string path;
  if (!findProgram(name, &path, err)) return false;
  const std::wstring widePath = widen(path);
  // The renderer's environment block, with `environment`'s entries in
  // place of any of the same name (names compared as Windows does, without
  // regard to case); empty when there is nothing to add.
  std::wstring block;
  if (!environment.empty()) {
    std::vector<std::wstring> added;
    for (const std::string& entry : environment) added.push_back(widen(entry));
    const auto nameOf = [](const std::wstring& entry) {
      return lower(entry.substr(0, entry.find(L'=', 1)));
    };
    if (wchar_t* own = GetEnvironmentStringsW()) {
      for (const wchar_t* entry = own; *entry; entry += wcslen(entry) + 1) {
        const std::wstring text = entry;
        bool replaced = false;
        for (const std::wstring& a : added)
          replaced = replaced || nameOf(a) == nameOf(text);
        if (!replaced) block += text + L'\0';
      }
      FreeEnvironmentStringsW(own);
    }
    for (const std::wstring& a : added) block += a + L'\0';
    block.push_back(L'\0');
  }

  // A batch file runs through cmd.exe, which reads its command line as a
  // command of its own: only text it takes literally may go through.
  const std::wstring extension =
      lower(widePath.substr(std::min(widePath.size(), widePath.rfind(L'.'))));
  const bool batch = extension == L".bat" || extension == L".cmd";
  std::wstring application = widePath;
  std::wstring line;
  if (batch) {
    std::vector<std::wstring> parts{widePath};
    for (const std::string& arg : args) parts.push_back(widen(arg));
    for (size_t i = 0; i < parts.size(); ++i) {
      if (!passesThroughCmd(parts[i])) {
        *err = "start " + path + ": cannot pass " +
               (i == 0 ? "its path" : "the argument \"" + args[i - 1] + "\"") +
               " safely to a batch file";
        return false;
      }
    }
    application = systemDirectory() + L"\\cmd.exe";
    line = L"cmd.exe /d /e:off /v:off /s /c \"";
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) line.push_back(L' ');
      line += L'"' + parts[i] + L'"';
    }
    line.push_back(L'"');
  } else {
    appendQuoted(&line, widen(name));
    for (const std::string& arg : args) {
      line.push_back(L' ');
      appendQuoted(&line, widen(arg));
    }
  }

  NullHandles null;
  if (!null.ok()) {
    *err = vp::windowsError("open", "NUL", GetLastError());
    return false;
  }
  // Standard error into a pipe of the child's own when it is wanted.
  HANDLE errorRead = INVALID_HANDLE_VALUE, errorWrite = INVALID_HANDLE_VALUE;
  if (errorOutput != nullptr) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&errorRead, &errorWrite, &inherit, 0)) {
      *err = "start " + path + ": " + vp::windowsErrorText(GetLastError());
      return false;
    }
    SetHandleInformation(errorRead, HANDLE_FLAG_INHERIT, 0);
  }
  const HANDLE childError = errorOutput ? errorWrite : null.out();
  // Only these handles are inherited, nothing else of this process.
  HANDLE inherited[3] = {null.in(), null.out(), childError};
  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> listBuffer(size);
  auto* list =
      reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listBuffer.data());
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = null.in();
  startup.StartupInfo.hStdOutput = null.out();
  startup.StartupInfo.hStdError = childError;
  DWORD flags = 0;
  if (InitializeProcThreadAttributeList(list, 1, 0, &size)) {
    if (UpdateProcThreadAttribute(
            list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, inherited,
            (errorOutput ? 3 : 2) * sizeof(HANDLE), nullptr, nullptr)) {
      startup.lpAttributeList = list;
      flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
  }
  // The converter runs in a job that ends it, and every process it starts,
  // when this process ends, even one that is killed: no process may leave
  // the job.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  if (job != nullptr) {
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits,
                            sizeof limits);
  }
  PROCESS_INFORMATION process{};
  const bool started =
      CreateProcessW(application.c_str(), line.data(), nullptr, nullptr, TRUE,
                     flags | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT,
                     block.empty() ? nullptr : block.data(), nullptr,
                     &startup.StartupInfo, &process);
  const DWORD startError = GetLastError();
  if (startup.lpAttributeList) DeleteProcThreadAttributeList(list);
  if (errorWrite != INVALID_HANDLE_VALUE) CloseHandle(errorWrite);
  if (started) {
    if (job != nullptr && AssignProcessToJobObject(job, process.hProcess))
      vp::noteRunningChild(reinterpret_cast<intptr_t>(job));
    ResumeThread(process.hThread);
  }
  if (errorRead != INVALID_HANDLE_VALUE) {
    // Read until the child has ended and the pipe holds nothing more, or
    // to its end, keeping the first kMaxErrorOutput bytes, so that the
    // child never blocks on a full pipe and a helper it left running with
    // the pipe open does not hold the run up.
    const auto readAvailable = [&] {
      for (;;) {
        DWORD waiting = 0;
        if (!PeekNamedPipe(errorRead, nullptr, 0, nullptr, &waiting, nullptr))
          return true;  // every writer has closed it
        if (waiting == 0) return false;
        char piece[4096];
        DWORD n = 0;
        if (!ReadFile(errorRead, piece, sizeof piece, &n, nullptr) || n == 0)
          return true;
        const size_t room =
            kMaxErrorOutput - std::min(kMaxErrorOutput, errorOutput->size());
        errorOutput->append(piece, std::min<size_t>(room, n));
      }
    };
    while (started && !readAvailable()) {
      if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
        readAvailable();
        break;
      }
    }
    CloseHandle(errorRead);
  }
  if (!started) {
    if (job != nullptr) CloseHandle(job);
    *err = "start " + path + ": " + vp::windowsErrorText(startError, path);
    return false;
  }
  CloseHandle(process.hThread);
  WaitForSingleObject(process.hProcess, INFINITE);
  vp::forgetRunningChild();
  if (job != nullptr) CloseHandle(job);
  DWORD status = 0;
  const bool known = GetExitCodeProcess(process.hProcess, &status);
  const DWORD waitError = GetLastError();
  CloseHandle(process.hProcess);
  if (!known) {
    *err = "wait " + path + ": " + vp::windowsErrorText(waitError);
    return false;
  }
  if (status == 0) return true;
  *err = exitStatusText(status);
  return false;
}

std::string exitStatusText(uint32_t status) {
  if (status < 65536) return "exit status " + std::to_string(status);
  char hex[16];
  std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(status));
  return std::string("exit status 0x") + hex;
}

}  // namespace vorplex
