#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/interrupt.h"
#include "common/system_error.h"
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

// The signals the interrupt handler takes (interrupt.h), held back while
// the child is started so that the handler always knows of it.
constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The child between fork and exec: only async-signal-safe calls. Its
// standard streams become the null device (standard error `errorPipe`
// when that is not -1), every other descriptor is closed, the signals this
// process handles or ignores for its own sake are at their defaults again,
// and it dies with this process, even one that is killed.
[[noreturn]] void becomeChild(const char* path, char* const* argv, int devNull,
                              int errorPipe, int report, pid_t parent,
                              const sigset_t& mask) {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (const int s : kInterrupts) {
    struct sigaction old {};
    // One the user had ignored (nohup) stays ignored for the converter too.
    if (::sigaction(s, nullptr, &old) == 0 && old.sa_handler != SIG_IGN)
      ::sigaction(s, &fallback, nullptr);
  }
  ::sigaction(SIGPIPE, &fallback, nullptr);
  ::sigaction(SIGXFSZ, &fallback, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the renderer is already gone
  // Above the standard streams first, in case one of them was closed.
  const int null = ::fcntl(devNull, F_DUPFD, 3);
  const int error = errorPipe >= 0 ? ::fcntl(errorPipe, F_DUPFD, 3) : null;
  report = ::fcntl(report, F_DUPFD_CLOEXEC, 3);
  if (null < 0 || error < 0 || report < 0 || ::dup2(null, 0) < 0 ||
      ::dup2(null, 1) < 0 || ::dup2(error, 2) < 0)
    ::_exit(127);
  // Descriptors opened without close-on-exec (by a library, say) are not
  // the converter's business either.
  const unsigned kept = static_cast<unsigned>(report);
  if ((kept > 3 && ::close_range(3, kept - 1, 0) != 0) ||
      ::close_range(kept + 1, ~0u, 0) != 0)
    for (int fd = 3; fd < 1024; ++fd)
      if (fd != report) ::close(fd);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::execve(path, argv, environ);
  const int reason = errno;
  (void)!::write(report, &reason, sizeof reason);
  ::_exit(127);
}

// Reads what `fd` holds now into `*text`, keeping the first
// kMaxErrorOutput bytes; what follows is read and dropped, so the child
// never blocks. True at the end of the pipe (or a failed read).
bool readAvailable(int fd, std::string* text) {
  char piece[4096];
  for (;;) {
    const ssize_t n = ::read(fd, piece, sizeof piece);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno != EAGAIN;
    if (n == 0) return true;
    const size_t room =
        kMaxErrorOutput - std::min(kMaxErrorOutput, text->size());
    text->append(piece, std::min(room, static_cast<size_t>(n)));
  }
}

// Reads the child's standard error from `fd` until the child has ended and
// the pipe holds nothing more, or until its end: a helper the converter
// left running with the pipe open does not hold the run up.
void readUntilExit(int fd, pid_t pid, std::string* text) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  // Readable once the child has ended; where the kernel has no pidfd, a
  // look every 20 ms.
  const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
  for (;;) {
    pollfd watch[2] = {{fd, POLLIN, 0}, {ended, POLLIN, 0}};
    if (::poll(watch, ended >= 0 ? 2 : 1, ended >= 0 ? -1 : 20) < 0 &&
        errno != EINTR)
      break;
    if (readAvailable(fd, text)) break;
    siginfo_t info{};
    const bool exited = ended >= 0
                            ? watch[1].revents != 0
                            : ::waitid(P_PID, static_cast<id_t>(pid), &info,
                                       WEXITED | WNOHANG | WNOWAIT) == 0 &&
                                  info.si_pid == pid;
    if (exited) {
      readAvailable(fd, text);
      break;
    }
  }
  if (ended >= 0) ::close(ended);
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
  int report[2] = {-1, -1};  // the reason, when exec fails
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const auto closeAll = [&] {
    for (const int fd :
         {errorPipe[0], errorPipe[1], report[0], report[1], devNull})
      if (fd >= 0) ::close(fd);
  };
  if (devNull < 0 ||
      (errorOutput != nullptr && ::pipe2(errorPipe, O_CLOEXEC) != 0) ||
      ::pipe2(report, O_CLOEXEC) != 0) {
    *err = vp::systemError("start", path);
    closeAll();
    return false;
  }
  sigset_t interrupts, mask;
  sigemptyset(&interrupts);
  for (const int s : kInterrupts) sigaddset(&interrupts, s);
  ::sigprocmask(SIG_BLOCK, &interrupts, &mask);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid == 0)
    becomeChild(path.c_str(), argv.data(), devNull, errorPipe[1], report[1],
                parent, mask);
  int error = pid < 0 ? errno : 0;
  if (pid > 0) vp::noteRunningChild(pid);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  ::close(report[1]);
  report[1] = -1;
  if (errorPipe[1] >= 0) ::close(errorPipe[1]);
  errorPipe[1] = -1;
  if (pid > 0) {
    int reason = 0;
    ssize_t n;
    while ((n = ::read(report[0], &reason, sizeof reason)) < 0 &&
           errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof reason)) error = reason;
  }
  if (error == 0 && errorPipe[0] >= 0)
    readUntilExit(errorPipe[0], pid, errorOutput);
  closeAll();

  int status = 0;
  while (pid > 0 && ::waitpid(pid, &status, 0) < 0) {
    if (errno == EINTR) continue;
    vp::forgetRunningChild();
    *err = vp::systemError("wait", path);
    return false;
  }
  vp::forgetRunningChild();
  if (error != 0) {
    *err = vp::systemError("start", path, error);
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
