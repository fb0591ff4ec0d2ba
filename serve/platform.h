// What the preview server needs of the system: a listening TCP socket on
// one address, its connections, one call that waits for any of them (or
// the file watch) to have something, where a file really is, and a
// program started in the background. The platform part lives in
// platform_posix.cpp.
#ifndef VORPLEX_SERVE_PLATFORM_H_
#define VORPLEX_SERVE_PLATFORM_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vpserve {

// A listening socket on `host` (an IPv4 or IPv6 address, or a name such as
// "localhost") and `port` (0 for a free one). Fails with the system's
// reason ("bind 127.0.0.1:80: Permission denied").
bool listenOn(const std::string& host, int port, int* socket, int* boundPort,
              std::string* err);

// The next connection waiting on `listener`, or -1. Connections never
// block a write for more than a few seconds: a client that reads nothing
// is dropped rather than waited for.
int acceptConnection(int listener);

// Reads what `socket` has: how many bytes, 0 when the peer has closed,
// -1 on an error.
long long readSome(int socket, char* data, size_t size);

// Writes all of `bytes`; false when the peer is gone or too slow.
bool writeAll(int socket, std::string_view bytes);

void closeSocket(int socket);

// Waits up to `timeoutMs` for any of `sockets` (and the file watch's
// `watchFd`, unless -1) to be readable; `ready` gets one flag each, the
// watch's last.
void waitReadable(const std::vector<int>& sockets, int watchFd, int timeoutMs,
                  std::vector<bool>* ready);

// Starts `program` with `arg` in the background, its output on the null
// device, without waiting for it (`--open`'s browser); false when it
// cannot be started.
bool startInBackground(const std::string& program, const std::string& arg);

// True when `file`, all symbolic links followed, is inside `folder` (also
// resolved): a link in the folder that points out of it is not.
bool insideFolder(const std::string& folder, const std::string& file);

// The folder of the running program, or "" when it cannot be told.
std::string programFolder();

}  // namespace vpserve

#endif  // VORPLEX_SERVE_PLATFORM_H_
