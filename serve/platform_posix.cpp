/*
 * Implements the preview server's system calls with POSIX sockets, poll and posix_spawn.
 * waitReadable reports the non-blocking listener from listenOn as ready. acceptConnection then
 * yields a blocking connection with a send timeout, which readSome and writeAll use until
 * closeSocket. insideFolder and programFolder resolve paths through realpath and /proc/self/exe.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "serve/platform.h"

extern char** environ;

namespace vpserve {

bool listenOn(const std::string& host, int port, int* socketOut, int* boundPort,
              std::string* err) {
  const std::string where = host + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const int rc =
      getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    *err = "resolve " + host + ": " + gai_strerror(rc);
    return false;
  }
  int s = -1;
  std::string why = "no address";
  // Each resolved address is tried in order, and the first that both binds and listens wins. `why`
  // keeps the reason of the last failure only.
  for (addrinfo* a = found; a != nullptr; a = a->ai_next) {
    s = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (s < 0) {
      why = std::strerror(errno);
      continue;
    }
    const int on = 1;
    setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    if (::bind(s, a->ai_addr, a->ai_addrlen) == 0 && ::listen(s, 64) == 0)
      break;
    why = std::strerror(errno);
    ::close(s);
    s = -1;
  }
  freeaddrinfo(found);
  if (s < 0) {
    *err = "bind " + where + ": " + why;
    return false;
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  // Port 0 asks for a free port; the number actually chosen is known only from the bound address.
  getsockname(s, reinterpret_cast<sockaddr*>(&bound), &length);
  *boundPort = ntohs(bound.ss_family == AF_INET6
                         ? reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port
                         : reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  // A non-blocking listener makes accept4 return -1 instead of hanging when a connection that poll
  // reported is already gone.
  fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
  *socketOut = s;
  return true;
}

int acceptConnection(int listener) {
  const int s = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  if (s < 0) return -1;
  timeval limit{3, 0};
  // The accepted socket is blocking: this bounds each send at three seconds, after which send
  // fails and writeAll gives up on the client.
  setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  return s;
}

long long readSome(int socket, char* data, size_t size) {
  for (;;) {
    const ssize_t n = ::recv(socket, data, size, 0);
    if (n >= 0) return n;
    if (errno != EINTR) return -1;
  }
}

bool writeAll(int socket, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error rather than a SIGPIPE that would
    // end the process; a partial send advances the view and loops.
    const ssize_t n = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void closeSocket(int socket) { ::close(socket); }

void waitReadable(const std::vector<int>& sockets, int watchFd, int timeoutMs,
                  std::vector<bool>* ready) {
  std::vector<pollfd> fds;
  for (const int s : sockets) fds.push_back(pollfd{s, POLLIN, 0});
  fds.push_back(pollfd{watchFd, POLLIN, 0});  // poll passes over -1
  const int n = ::poll(fds.data(), fds.size(), timeoutMs);
  // `ready` has one more entry than `sockets`: with two sockets the watch flag is ready[2]. A
  // timeout or poll error leaves every flag false.
  ready->assign(fds.size(), false);
  if (n <= 0) return;
  // Hang-up and error count as readable, so the caller's read sees 0 or -1; the slot of a -1 watch
  // is never true.
  for (size_t i = 0; i < fds.size(); ++i)
    (*ready)[i] =
        fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR));
}

bool startInBackground(const std::string& program, const std::string& arg) {
  // The browser is never waited for: no zombie is left behind it.
  std::signal(SIGCHLD, SIG_IGN);
  // Ignoring SIGCHLD holds for the whole process, so no child of it is left a zombie. The child's
  // three standard streams go to /dev/null.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char* argv[] = {const_cast<char*>(program.c_str()),
                  const_cast<char*>(arg.c_str()), nullptr};
  pid_t pid;
  const int rc =
      posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0;
}

bool insideFolder(const std::string& folder, const std::string& file) {
  char base[PATH_MAX], real[PATH_MAX];
  if (::realpath(folder.c_str(), base) == nullptr ||
      ::realpath(file.c_str(), real) == nullptr)
    return false;
  // The added separator keeps a sibling with the same prefix out: /srv/site does not contain
  // /srv/site2/x. The folder itself is not inside, and "/" contains every path.
  const std::string root =
      std::string(base) == "/" ? "/" : std::string(base) + "/";
  return std::string(real).compare(0, root.size(), root) == 0;
}

std::string programFolder() {
  char path[PATH_MAX];
  // readlink writes no terminator, so only its `n` bytes are used; "/usr/bin/vp" gives "/usr/bin".
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<size_t>(n));
  return exe.substr(0, exe.rfind('/'));
}

}  // namespace vpserve
