#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/interrupt.h"
#include "common/partial_files.h"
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

// How long the converter has to end after it is asked to, before it and
// everything it started are killed.
constexpr int kGraceMilliseconds = 2000;

// What the guard tells the renderer, once, just before it ends.
struct GuardReport {
  int startError;  // errno of a failed exec, or 0
  int waitStatus;  // the converter's status as waitpid gives it
};

// The converter between fork and exec: only async-signal-safe calls. It
// leads a process group of its own, which everything it starts joins.
// Its standard streams become the null device (standard error `errorPipe`
// when that is not -1), every other descriptor is closed, the signals the
// renderer handles or ignores for its own sake are at their defaults
// again, and it dies with its guard, even one that is killed.
[[noreturn]] void becomeChild(const char* path, char* const* argv,
                              char* const* envp, int devNull, int errorPipe,
                              int report, pid_t parent, const sigset_t& mask) {
  ::setpgid(0, 0);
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
  ::sigaction(SIGCHLD, &fallback, nullptr);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);  // the guard is already gone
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
  ::execve(path, argv, envp);
  const int reason = errno;
  (void)!::write(report, &reason, sizeof reason);
  ::_exit(127);
}

// The children of this process now, from /proc: the kernel's list of
// them, or where it keeps none, every process whose parent this one is.
// Empty where it cannot tell.
std::vector<pid_t> ownChildren() {
  std::vector<pid_t> children;
  const pid_t self = ::getpid();
  const auto readText = [](const std::string& path, std::string* text) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char piece[512];
    ssize_t n;
    while ((n = ::read(fd, piece, sizeof piece)) > 0) text->append(piece, n);
    ::close(fd);
    return true;
  };
  std::string text;
  if (readText("/proc/self/task/" + std::to_string(self) + "/children",
               &text)) {
    pid_t pid = 0;
    for (const char c : text + " ") {
      if (c >= '0' && c <= '9') {
        pid = pid * 10 + (c - '0');
      } else if (pid > 0) {
        children.push_back(pid);
        pid = 0;
      }
    }
    return children;
  }
  DIR* proc = ::opendir("/proc");
  if (proc == nullptr) return children;
  while (const dirent* entry = ::readdir(proc)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    std::string stat;
    if (pid <= 0 || !readText("/proc/" + std::to_string(pid) + "/stat", &stat))
      continue;
    // "pid (name) state ppid ...": the name may hold anything but ends at
    // the last parenthesis.
    const size_t close = stat.rfind(')');
    if (close != std::string::npos && close + 4 < stat.size() &&
        std::atoi(stat.c_str() + close + 4) == self)
      children.push_back(pid);
  }
  ::closedir(proc);
  return children;
}

// Kills the converter's process group and every process left below this
// one: as a subreaper the guard inherits whatever the converter's
// processes leave behind, also those that left the group, and kills them
// until none is left.
void killEverything(pid_t group) {
  ::kill(-group, SIGKILL);
  for (;;) {
    for (const pid_t child : ownChildren()) ::kill(child, SIGKILL);
    int status = 0;
    const pid_t done = ::waitpid(-1, &status, 0);
    if (done < 0 && errno == ECHILD) return;
    if (done < 0 && errno != EINTR) return;
  }
}

// The guard, a child of the renderer that runs the converter as its own
// child and sees to it that the converter's whole tree ends with the run:
// when the converter ends, when the renderer asks (SIGTERM: the converter's
// group gets SIGTERM, and after the grace time SIGKILL), and when the
// renderer dies, which closes `control`; then it also removes the run's
// partial files, as the renderer can no longer. It reports how the
// converter ended on `report` and ends itself.
[[noreturn]] void runGuard(const char* path, char* const* argv,
                           char* const* envp, int devNull, int errorPipe,
                           int report, int control, pid_t renderer,
                           const sigset_t& mask) {
  // The renderer's handler is not the guard's: SIGTERM and SIGCHLD are
  // read from a signalfd, the others stay blocked (and so wait, unhandled,
  // until the guard is gone).
  sigset_t watched;
  sigemptyset(&watched);
  sigaddset(&watched, SIGCHLD);
  sigaddset(&watched, SIGTERM);
  ::sigprocmask(SIG_BLOCK, &watched, nullptr);
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  ::prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (::getppid() != renderer) ::_exit(127);
  const int signals = ::signalfd(-1, &watched, SFD_CLOEXEC | SFD_NONBLOCK);
  int started[2];
  GuardReport outcome{0, 0};
  if (signals < 0 || ::pipe2(started, O_CLOEXEC) != 0) {
    outcome.startError = errno;
    (void)!::write(report, &outcome, sizeof outcome);
    ::_exit(0);
  }
  const pid_t guard = ::getpid();
  const pid_t converter = ::fork();
  if (converter == 0)
    becomeChild(path, argv, envp, devNull, errorPipe, started[1], guard, mask);
  if (converter < 0) {
    outcome.startError = errno;
    (void)!::write(report, &outcome, sizeof outcome);
    ::_exit(0);
  }
  // Set here too, so that the group exists before anything is sent to it.
  ::setpgid(converter, converter);
  ::close(started[1]);
  int reason = 0;
  ssize_t n;
  while ((n = ::read(started[0], &reason, sizeof reason)) < 0 &&
         errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof reason)) outcome.startError = reason;

  bool rendererGone = false;
  bool stopping = false;
  timespec deadline{};
  const auto now = [] {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return t;
  };
  const auto stop = [&] {
    if (stopping) return;
    stopping = true;
    ::kill(-converter, SIGTERM);
    deadline = now();
    deadline.tv_sec += kGraceMilliseconds / 1000;
  };
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(converter, &status, WNOHANG);
    if (done == converter) {
      outcome.waitStatus = status;
      break;
    }
    if (done < 0 && errno != EINTR) break;
    int timeout = -1;
    if (stopping) {
      const timespec t = now();
      const long long left = (deadline.tv_sec - t.tv_sec) * 1000LL +
                             (deadline.tv_nsec - t.tv_nsec) / 1000000;
      if (left <= 0) {
        ::kill(-converter, SIGKILL);
        ::kill(converter, SIGKILL);
        timeout = -1;
      } else {
        timeout = static_cast<int>(left);
      }
    }
    pollfd watch[2] = {{signals, POLLIN, 0},
                       {control, rendererGone ? short{0} : short{POLLIN}, 0}};
    if (::poll(watch, 2, timeout) < 0 && errno != EINTR) break;
    if (watch[0].revents & POLLIN) {
      signalfd_siginfo info{};
      while (::read(signals, &info, sizeof info) ==
             static_cast<ssize_t>(sizeof info))
        if (info.ssi_signo == SIGTERM) stop();
    }
    if (!rendererGone && (watch[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      char byte;
      if (::read(control, &byte, 1) <= 0) rendererGone = true, stop();
    }
  }
  killEverything(converter);
  if (rendererGone || ::getppid() != renderer) vp::removePartialFiles();
  (void)!::write(report, &outcome, sizeof outcome);
  ::_exit(0);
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
                std::string* errorOutput, std::string* err,
                const std::vector<std::string>& environment) {
  std::string path;
  if (!findProgram(name, &path, err)) return false;

  std::vector<char*> argv;
  argv.reserve(args.size() + 2);
  argv.push_back(const_cast<char*>(name.c_str()));
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The renderer's environment, with `environment`'s entries in place of
  // any of the same name.
  std::vector<char*> envp;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text = *entry;
    const auto sameName = [&](const std::string& added) {
      const size_t equals = added.find('=');
      return text.size() > equals &&
             text.substr(0, equals + 1) ==
                 std::string_view(added).substr(0, equals + 1);
    };
    if (std::none_of(environment.begin(), environment.end(), sameName))
      envp.push_back(*entry);
  }
  for (const std::string& added : environment)
    envp.push_back(const_cast<char*>(added.c_str()));
  envp.push_back(nullptr);

  int errorPipe[2] = {-1, -1};
  int report[2] = {-1, -1};   // the guard's report
  int control[2] = {-1, -1};  // closed by the renderer's end, however it dies
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const auto closeAll = [&] {
    for (const int fd : {errorPipe[0], errorPipe[1], report[0], report[1],
                         control[0], control[1], devNull})
      if (fd >= 0) ::close(fd);
  };
  if (devNull < 0 ||
      (errorOutput != nullptr && ::pipe2(errorPipe, O_CLOEXEC) != 0) ||
      ::pipe2(report, O_CLOEXEC) != 0 || ::pipe2(control, O_CLOEXEC) != 0) {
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
  if (pid == 0) {
    ::close(control[1]);
    runGuard(path.c_str(), argv.data(), envp.data(), devNull, errorPipe[1],
             report[1], control[0], parent, mask);
  }
  const int forkError = pid < 0 ? errno : 0;
  if (pid > 0) vp::noteRunningChild(pid);
  ::sigprocmask(SIG_SETMASK, &mask, nullptr);
  for (int* fd : {&report[1], &errorPipe[1], &control[0]})
    if (*fd >= 0) ::close(*fd), *fd = -1;
  if (pid > 0 && errorPipe[0] >= 0)
    readUntilExit(errorPipe[0], pid, errorOutput);

  int guardStatus = 0;
  while (pid > 0 && ::waitpid(pid, &guardStatus, 0) < 0) {
    if (errno == EINTR) continue;
    vp::forgetRunningChild();
    *err = vp::systemError("wait", path);
    closeAll();
    return false;
  }
  vp::forgetRunningChild();
  GuardReport outcome{forkError, 0};
  ssize_t n = 0;
  if (pid > 0)
    while ((n = ::read(report[0], &outcome, sizeof outcome)) < 0 &&
           errno == EINTR) {
    }
  closeAll();
  // A guard that could not report ended the way the converter did with it.
  int status = pid > 0 && n == static_cast<ssize_t>(sizeof outcome)
                   ? outcome.waitStatus
                   : guardStatus;
  if (outcome.startError != 0) {
    *err = vp::systemError("start", path, outcome.startError);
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
