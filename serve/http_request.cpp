/*
 * Finds where a request head ends, checks only its first line, and builds responses of one fixed
 * shape; the other header lines are never parsed.
 */
#include "serve/http_request.h"

namespace vpserve {
namespace {

std::string_view reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
  }
  // Any status not listed gets this generic reason.
  return "Error";
}

bool isToken(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

}  // namespace

Parse parseRequest(std::string_view bytes, Request* out) {
  // The head ends at the first empty line.
  size_t end = std::string_view::npos;
  for (size_t i = bytes.find('\n'); i != std::string_view::npos;
       i = bytes.find('\n', i + 1)) {
    // An empty line shows up as LF LF or LF CR LF, so "GET / HTTP/1.0\n\n" ends at 16 bytes.
    if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      end = i + 2;
      break;
    }
    if (i + 2 < bytes.size() && bytes[i + 1] == '\r' && bytes[i + 2] == '\n') {
      end = i + 3;
      break;
    }
  }
  if (end == std::string_view::npos)
    return bytes.size() > kMaxHead ? Parse::kBad : Parse::kIncomplete;
  if (end > kMaxHead) return Parse::kBad;
  // METHOD SP TARGET SP HTTP/1.x
  std::string_view line = bytes.substr(0, bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const size_t sp1 = line.find(' ');
  const size_t sp2 =
      sp1 == std::string_view::npos ? sp1 : line.find(' ', sp1 + 1);
  if (sp2 == std::string_view::npos) return Parse::kBad;
  const std::string_view method = line.substr(0, sp1);
  // For "GET / HTTP/1.1", sp1 is 3 and sp2 is 5, giving target "/"; two spaces in a row leave it
  // empty.
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!isToken(method) || target.empty() ||
      (version != "HTTP/1.1" && version != "HTTP/1.0"))
    return Parse::kBad;
  // `out` is written only on kOk; every other result leaves it as it was.
  out->method = std::string(method);
  out->target = std::string(target);
  return Parse::kOk;
}

std::string response(int status, std::string_view type, std::string_view extra,
                     std::string_view body, bool head) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " +
                    std::string(reason(status)) + "\r\n";
  out += "Content-Type: ";
  out += type;
  out += "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Cache-Control: no-store\r\nConnection: close\r\n";
  out += extra;
  out += "\r\n";
  if (!head) out += body;
  return out;
}

}  // namespace vpserve
