// The little of HTTP/1.1 the preview server speaks: the request line and
// headers of a GET (or HEAD), and whole responses that close the
// connection behind them.
#ifndef VORPLEX_SERVE_HTTP_REQUEST_H_
#define VORPLEX_SERVE_HTTP_REQUEST_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vpserve {

// The largest request head taken in; a browser's is a few hundred bytes.
inline constexpr size_t kMaxHead = 16 * 1024;

struct Request {
  std::string method;  // "GET", as sent
  std::string target;  // "/drawing?x", as sent: nothing decoded
};

enum class Parse {
  kIncomplete,  // the head has not all come yet
  kBad,         // no HTTP request, or a head over kMaxHead
  kOk,
};

// Reads the head at the start of `bytes` (request line, headers, empty
// line; lines end in CR LF or LF). The body, if any, is not looked at.
//   parseRequest("GET / HTTP/1.1\r\nHost: x\r\n\r\n", &r) is kOk, r.target "/"
Parse parseRequest(std::string_view bytes, Request* out);

// A whole response: status line, Content-Type, Content-Length,
// Cache-Control: no-store, Connection: close, the headers in `extra`
// (each ending in CR LF), and `body` unless `head` (a HEAD request).
//   response(404, "text/plain", "", "gone\n", false) begins
//   "HTTP/1.1 404 Not Found\r\n"
std::string response(int status, std::string_view type, std::string_view extra,
                     std::string_view body, bool head);

}  // namespace vpserve

#endif  // VORPLEX_SERVE_HTTP_REQUEST_H_
