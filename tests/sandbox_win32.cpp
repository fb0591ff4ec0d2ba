/*
 * Runs test programs on Windows inside a fresh temporary directory holding work, bin and tmp, and
 * deletes it all on destruction. Test files are written, read and listed relative to work.
 * Programs and scripts go into bin, which is the child's whole PATH until changed. start builds
 * the child's environment block and command line, sends its standard streams to files under the
 * root, and records the process handle. finish waits on that handle and collects the status and
 * captured output; each pid is finished once, and a later start truncates the capture files.
 */
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/win32.h"
#include "tests/sandbox.h"
#include "tests/temp_dir.h"

// The Windows harness: the test process runs under Wine (or on Windows), so
// every path here is a Windows path, and the child gets an environment
// block of its own with PATH in Windows form.

namespace vptest {
namespace fs = std::filesystem;
using vp::appendQuoted;
using vp::narrow;
using vp::widen;

namespace {

std::string slurp(const std::string& path) {
  // Binary, so bytes come back unchanged; a file that cannot be opened yields an empty string.
  std::ifstream in(fs::u8path(path), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Upper case, for comparing variable names as Windows does.
std::wstring upper(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

// The handles are inheritable because CreateProcessW is told to inherit. The sharing flags let
// outputSoFar read a file while the child writes it. Writing truncates; failure gives
// INVALID_HANDLE_VALUE, which start checks.
HANDLE openForChild(const std::string& path, bool write) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(widen(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                     write ? CREATE_ALWAYS : OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

std::string buildPath(const std::string& path) {
  // Only a POSIX absolute path is mapped onto drive Z:, e.g. "/tmp/a.exe" becomes "Z:\tmp\a.exe";
  // relative and Windows paths pass unchanged.
  if (path.empty() || path[0] != '/') return path;
  std::string windows = "Z:" + path;
  std::replace(windows.begin(), windows.end(), '/', '\\');
  return windows;
}

Sandbox::Sandbox() {
  root_ = makeTempDir("vpbox").u8string();
  work_ = root_ + "\\work";
  bin_ = root_ + "\\bin";
  tmp_ = root_ + "\\tmp";
  fs::create_directory(fs::u8path(work_));
  fs::create_directory(fs::u8path(bin_));
  fs::create_directory(fs::u8path(tmp_));
  // PATH for the child holds bin alone unless setPath replaces it.
  path_ = bin_;
}

Sandbox::~Sandbox() {
  std::error_code ec;
  // Read-only files cannot be deleted on Windows; open them up first.
  for (auto it = fs::recursive_directory_iterator(fs::u8path(root_), ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  // The error_code overloads keep the destructor from throwing; anything left undeleted is
  // ignored.
  fs::remove_all(fs::u8path(root_), ec);
}

void Sandbox::write(const std::string& name, std::string_view data) {
  // The name is relative to work and may use either separator; its parent directories must already
  // exist.
  std::ofstream out(fs::u8path(work_ + "/" + name),
                    std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

std::string Sandbox::read(const std::string& name) const {
  return slurp(work_ + "/" + name);
}

bool Sandbox::exists(const std::string& name) const {
  std::error_code ec;
  // symlink_status looks at a link itself, so a dangling link still counts as present.
  return fs::symlink_status(fs::u8path(work_ + "/" + name), ec).type() !=
         fs::file_type::not_found;
}

void Sandbox::mkdir(const std::string& name) {
  fs::create_directories(fs::u8path(work_ + "/" + name));
}

std::vector<std::string> Sandbox::listing() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(fs::u8path(work_)))
    names.push_back(entry.path().filename().u8string());
  // Directory iteration order is unspecified, so names are sorted for stable comparisons.
  std::sort(names.begin(), names.end());
  return names;
}

void Sandbox::installProgram(const std::string& source,
                             const std::string& name) {
  const std::string target =
      bin_ + "\\" + name + (name.find('.') == std::string::npos ? ".exe" : "");
  fs::copy_file(fs::u8path(source), fs::u8path(target),
                fs::copy_options::overwrite_existing);
}

void Sandbox::installScript(const std::string& name, std::string_view body) {
  // Binary mode keeps the body's "\r\n" line ends as written.
  std::ofstream(fs::u8path(bin_ + "\\" + name), std::ios::binary) << body;
}

void Sandbox::setEnv(std::string name, std::string value) {
  // Appended, not replaced; a name set twice appears twice in the child's block, in that order.
  env_.emplace_back(std::move(name), std::move(value));
}

RunResult Sandbox::run(const std::string& program,
                       const std::vector<std::string>& args) const {
  return finish(start(program, args, Launch{}));
}

std::string Sandbox::outputSoFar() const { return slurp(root_ + "\\stdout"); }

int Sandbox::start(const std::string& program,
                   const std::vector<std::string>& args, const Launch&) const {
  const std::string outPath = root_ + "\\stdout";
  const std::string errPath = root_ + "\\stderr";

  // This process's environment without PATH and what the test sets, then
  // those; names compare without regard to case.
  std::vector<std::wstring> names{L"PATH"};
  for (const auto& entry : env_) names.push_back(upper(widen(entry.first)));
  for (const auto& name : unset_) names.push_back(upper(widen(name)));
  std::wstring block;
  if (wchar_t* own = GetEnvironmentStringsW()) {
    for (const wchar_t* e = own; *e != L'\0'; e += wcslen(e) + 1) {
      const std::wstring entry = e;
      // The search starts past the first character so a name beginning with '=' keeps it, e.g.
      // "=C:=C:\dir" gives the name "=C:".
      const size_t eq = entry.find(L'=', 1);  // "=C:=C:\dir" is one name
      const std::wstring name = upper(entry.substr(0, eq));
      if (std::find(names.begin(), names.end(), name) == names.end())
        block += entry + L'\0';
    }
    FreeEnvironmentStringsW(own);
  }
  block += L"PATH=" + widen(path_) + L'\0';
  for (const auto& [name, value] : env_)
    block += widen(name) + L"=" + widen(value) + L'\0';
  // The extra NUL after the last entry's own ends the block.
  block += L'\0';

  std::wstring line;
  appendQuoted(&line, widen(program));
  for (const std::string& arg : args) {
    line.push_back(L' ');
    appendQuoted(&line, widen(arg));
  }

  const HANDLE in =
      openForChild(input_.empty() ? "NUL" : work_ + "\\" + input_, false);
  const HANDLE out = openForChild(outPath, true);
  const HANDLE err = openForChild(errPath, true);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  // Short-circuit: the process is created only when all three handles opened. The command line
  // buffer must be writable, and the block is wide, hence CREATE_UNICODE_ENVIRONMENT.
  const bool started =
      in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE &&
      err != INVALID_HANDLE_VALUE &&
      CreateProcessW(widen(program).c_str(), line.data(), nullptr, nullptr,
                     TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
                     widen(work_).c_str(), &startup, &process);
  // Taken before CloseHandle, which may change the last error.
  const DWORD startError = GetLastError();
  // The child holds its own inherited copies, so the parent's are closed either way.
  for (HANDLE h : {in, out, err})
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  if (!started)
    throw std::runtime_error("cannot start " + program + ": " +
                             vp::windowsErrorText(startError, program));
  // Only the process handle is needed, kept until finish closes it.
  CloseHandle(process.hThread);
  started_.emplace_back(static_cast<int>(process.dwProcessId),
                        process.hProcess);
  return static_cast<int>(process.dwProcessId);
}

RunResult Sandbox::finish(int pid) const {
  const auto found =
      std::find_if(started_.begin(), started_.end(),
                   [&](const auto& entry) { return entry.first == pid; });
  // A pid never started here or already finished is refused.
  if (found == started_.end())
    throw std::runtime_error("no such process " + std::to_string(pid));
  const HANDLE process = found->second;
  started_.erase(found);
  // Waiting first guarantees the output files are complete before they are read.
  WaitForSingleObject(process, INFINITE);
  DWORD status = 0;
  GetExitCodeProcess(process, &status);
  CloseHandle(process);
  const std::string outPath = root_ + "\\stdout";
  const std::string errPath = root_ + "\\stderr";
  RunResult run;
  // The unsigned exit code is cast, so 0xFFFFFFFF reads as -1.
  run.status = static_cast<int>(status);
  run.out = slurp(outPath);
  run.err = slurp(errPath);
  return run;
}

}  // namespace vptest
