// The protocol's framing: each message is a header block ("Content-Length:
// N", lines ending in CR LF, an empty line) and N bytes of JSON. The
// reader takes bytes as they come and hands out whole bodies; a header
// block it cannot use is reported and skipped, so that the stream goes on.
#ifndef VORPLEX_LSP_MESSAGE_STREAM_H_
#define VORPLEX_LSP_MESSAGE_STREAM_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace vplsp {

// The largest body taken in: a drawing of 10^7 lines is about 300 MB.
inline constexpr size_t kMaxBody = size_t{1} << 30;

class MessageReader {
 public:
  // Appends bytes read from the client.
  void feed(std::string_view bytes);

  enum class Result {
    kMessage,    // `*body` is the next body
    kNeedMore,   // no whole message yet
    kBadHeader,  // a header block without a usable length, skipped;
                 // `*body` says what was wrong
  };
  Result next(std::string* body);

 private:
  std::string buffer_;
  size_t begin_ = 0;     // first byte not handed out
  size_t skipping_ = 0;  // bytes of an over-long body still to drop
};

// `body` framed as one message.
//   frameMessage("{}") is "Content-Length: 2\r\n\r\n{}"
std::string frameMessage(std::string_view body);

}  // namespace vplsp

#endif  // VORPLEX_LSP_MESSAGE_STREAM_H_
