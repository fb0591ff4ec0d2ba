#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/log.h"
#include "vorplex/process.h"

extern char** environ;

namespace vorplex {
namespace {

// A regular file (after following links) that somebody may execute.
bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         (info.st_mode & 0111) != 0;
}

// The file actions of the child: the three standard streams on the null
// device, or standard error on `errorPipe` when that is not -1; every other
// descriptor closed.
class ChildFiles {
 public:
  ChildFiles() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
  ~ChildFiles() {
    if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
  }
  ChildFiles(const ChildFiles&) = delete;
  ChildFiles& operator=(const ChildFiles&) = delete;

  // 0 on success, else the errno value.
  int setUp(int errorPipe) {
    if (!ok_) return ENOMEM;
    if (int e = ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null",
                                                   O_RDONLY, 0))
      return e;
    if (int e = ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null",
                                                   O_WRONLY, 0))
      return e;
    if (int e = ::posix_spawn_file_actions_adddup2(
            &actions_, errorPipe >= 0 ? errorPipe : 1, 2))
      return e;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    // Descriptors opened without close-on-exec (by a library, say) are not
    // the converter's business either.
    if (int e = ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3))
      return e;
#endif
    return 0;
  }
  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
  bool ok_ = false;
};

// The child's attributes: the signals this process ignores for its own
// sake (a file-size limit raises SIGXFSZ) back at their defaults.
class ChildAttributes {
 public:
  ChildAttributes() { ok_ = ::posix_spawnattr_init(&attributes_) == 0; }
  ~ChildAttributes() {
    if (ok_) ::posix_spawnattr_destroy(&attributes_);
  }
  ChildAttributes(const ChildAttributes&) = delete;
  ChildAttributes& operator=(const ChildAttributes&) = delete;

  // 0 on success, else the errno value.
  int setUp() {
    if (!ok_) return ENOMEM;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    if (int e = ::posix_spawnattr_setsigdefault(&attributes_, &defaults))
      return e;
    return ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF);
  }
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
  bool ok_ = false;
};

// Reads `fd` to its end into `*text`, keeping the first kMaxErrorOutput
// bytes; what follows is read and dropped, so the child never blocks.
void readAll(int fd, std::string* text) {
  char piece[4096];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    const size_t room =
        kMaxErrorOutput - std::min(kMaxErrorOutput, text->size());
    text->append(piece, std::min(room, static_cast<size_t>(n)));
  }
}

}  // namespace

bool findProgram(const std::string& name, std::string* path, std::string* err) {
  const char* variable = std::getenv("PATH");
  const std::string_view searchPath = variable ? variable : "";
  size_t begin = 0;
  for (bool last = false; !last;) {
    size_t end = searchPath.find(':', begin);
    if (end == std::string_view::npos) end = searchPath.size(), last = true;
    const std::string_view dir = searchPath.substr(begin, end - begin);
    begin = end + 1;
    if (dir.empty()) continue;
    std::string candidate(dir);
    if (candidate.back() != '/') candidate.push_back('/');
    candidate += name;
    if (!isExecutableFile(candidate)) continue;
    if (dir.front() != '/') {
      *err = "find " + name + ": " + candidate +
             " is reached through a relative PATH entry";
      return false;
    }
    *path = std::move(candidate);
    return true;
  }
  *err = "find " + name + ": not found on PATH";
  return false;
}

bool runProgram(const std::string& name, const std::vector<std::string>& args,
                std::string* errorOutput, std::string* err) {
  std::string path;
  if (!findProgram(name, &path, err)) return false;

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int errorPipe[2] = {-1, -1};
  if (errorOutput != nullptr && ::pipe2(errorPipe, O_CLOEXEC) != 0) {
    *err = vp::systemError("start", path);
    return false;
  }
  ChildFiles files;
  ChildAttributes attributes;
  pid_t pid = -1;
  int error = files.setUp(errorPipe[1]);
  if (error == 0) error = attributes.setUp();
  if (error == 0)
    error = ::posix_spawn(&pid, path.c_str(), files.get(), attributes.get(),
                          argv.data(), environ);
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  if (error == 0 && errorPipe[0] >= 0) readAll(errorPipe[0], errorOutput);
  if (errorPipe[0] >= 0) ::close(errorPipe[0]);
  if (error != 0) {
    *err = vp::systemError("start", path, error);
    return false;
  }

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    *err = vp::systemError("wait", path);
    return false;
  }
  if (WIFEXITED(status)) {
    if (WEXITSTATUS(status) == 0) return true;
    *err = exitStatusText(static_cast<uint32_t>(WEXITSTATUS(status)));
    return false;
  }
  if (WIFSIGNALED(status)) {
    const char* signalName = ::strsignal(WTERMSIG(status));
    *err = std::string("signal: ") +
           (signalName ? signalName : std::to_string(WTERMSIG(status)));
    return false;
  }
  *err = "wait " + path + ": unexpected status " + std::to_string(status);
  return false;
}

std::string exitStatusText(uint32_t status) {
  return "exit status " + std::to_string(status);
}

}  // namespace vorplex
