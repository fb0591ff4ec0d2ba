/*
 * Checks parseRequest on complete heads, heads still arriving and malformed ones, and checks that
 * response lays out its fixed headers in order.
 */
#include "serve/http_request.h"

#include <gtest/gtest.h>

#include <string>

namespace vpserve {
namespace {

TEST(ParseRequest, ReadsTheHeadOfAGet) {
  // Targets must come back as sent, percent escapes included. The last case is a head with no
  // blank line that has grown past kMaxHead, so it is refused rather than waited for.
  const struct {
    std::string bytes;
    Parse result;
    const char* method;
    const char* target;
  } cases[] = {
      {"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", Parse::kOk, "GET", "/"},
      {"HEAD /drawing?t=1 HTTP/1.0\n\n", Parse::kOk, "HEAD", "/drawing?t=1"},
      {"GET /%2e%2e/x HTTP/1.1\r\n\r\n", Parse::kOk, "GET", "/%2e%2e/x"},
      {"GET / HTTP/1.1\r\nHost: x\r\n", Parse::kIncomplete, "", ""},
      {"GET / HTTP/1.1\r\n", Parse::kIncomplete, "", ""},
      {"GET /\r\n\r\n", Parse::kBad, "", ""},
      {"get / HTTP/1.1\r\n\r\n", Parse::kBad, "", ""},
      {"GET / HTTP/2\r\n\r\n", Parse::kBad, "", ""},
      {"GET  HTTP/1.1\r\n\r\n", Parse::kBad, "", ""},
      {"\x16\x03\x01\x02\x05\x01\r\n\r\n", Parse::kBad, "", ""},  // TLS
      {"GET / HTTP/1.1\r\nX: " + std::string(kMaxHead, 'a'), Parse::kBad, "",
       ""},
  };
  // Each case starts from an empty Request, so the "" method and target expected for non-kOk cases
  // show that the output stays unwritten.
  for (const auto& c : cases) {
    Request r;
    EXPECT_EQ(c.result, parseRequest(c.bytes, &r)) << c.bytes.substr(0, 40);
    EXPECT_EQ(c.method, r.method) << c.bytes.substr(0, 40);
    EXPECT_EQ(c.target, r.target) << c.bytes.substr(0, 40);
  }
}

// `extra` lands after Connection: close and just before the blank line.
TEST(Response, IsWholeAndClosesTheConnection) {
  EXPECT_EQ(
      "HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\nContent-Length: "
      "5\r\nCache-Control: no-store\r\nConnection: close\r\n\r\ngone\n",
      response(404, "text/plain", "", "gone\n", false));
  // HEAD: the length of the body that GET would send, without it.
  EXPECT_EQ(
      "HTTP/1.1 200 OK\r\nContent-Type: text/x-vorplex\r\nContent-Length: "
      "3\r\nCache-Control: no-store\r\nConnection: close\r\nX-A: b\r\n\r\n",
      response(200, "text/x-vorplex", "X-A: b\r\n", "abc", true));
}

}  // namespace
}  // namespace vpserve
