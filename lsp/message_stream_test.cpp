/*
 * Feeds sample streams to MessageReader in pieces of 1 byte, 3 bytes and all at once, and compares
 * the record of what next() hands out. Each case therefore has to come out the same however the
 * bytes arrive. frameMessage is checked to count bytes and to round-trip through the reader.
 */
#include "lsp/message_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// What the reader hands out for `input` fed in pieces of `piece` bytes:
// "M:<body>" for each message, "E:<why>" for each bad header block.
std::string readAll(std::string_view input, size_t piece) {
  MessageReader reader;
  std::string out;
  // After each piece, next() is called until it wants more, as main does.
  for (size_t at = 0; at < input.size(); at += piece) {
    reader.feed(input.substr(at, piece));
    std::string body;
    for (;;) {
      const MessageReader::Result r = reader.next(&body);
      if (r == MessageReader::Result::kNeedMore) break;
      // The ";" after each entry keeps an empty body visible, as in "M:;".
      out += (r == MessageReader::Result::kMessage ? "M:" : "E:") + body + ";";
    }
  }
  return out;
}

TEST(MessageReader, CutsTheStreamIntoBodies) {
  const struct {
    std::string input;
    const char* read;
  } cases[] = {
      {"Content-Length: 2\r\n\r\n{}", "M:{};"},
      {"Content-Length: 2\r\n\r\n{}Content-Length: 3\r\n\r\n[1]",
       "M:{};M:[1];"},
      {"content-length:2\r\nContent-Type: application/vscode-jsonrpc; "
       "charset=utf-8\r\n\r\n{}",
       "M:{};"},
      {"Content-Length: 0\r\n\r\n", "M:;"},
      {"Content-Length: 5\r\n\r\n{}", ""},  // the body is not all there yet
      {"Content-Type: x\r\n\r\nContent-Length: 2\r\n\r\n{}",
       "E:no Content-Length header;M:{};"},
      {"Content-Length: two\r\n\r\nContent-Length: 1\r\n\r\n1",
       "E:Content-Length is no length;M:1;"},
      {"Content-Length: -1\r\n\r\n", "E:Content-Length is no length;"},
      {"garbage\r\n\r\nContent-Length: 1\r\n\r\n1",
       "E:a header line without a colon;M:1;"},
      {"Content-Length: 99999999999\r\n\r\n{}Content-Length: 1\r\n\r\n1",
       "E:a message of 99999999999 bytes, more than the server takes;"},
  };
  // The three piece sizes split header lines, CR LF pairs and bodies at different places.
  for (const auto& c : cases)
    for (const size_t piece : {size_t{1}, size_t{3}, c.input.size()})
      EXPECT_EQ(c.read, readAll(c.input, piece)) << c.input << " by " << piece;
}

TEST(FrameMessage, CountsBytesNotCharacters) {
  EXPECT_EQ("Content-Length: 2\r\n\r\n{}", frameMessage("{}"));
  // U+00E9 is two bytes, so the three-character body has a length of 4.
  EXPECT_EQ("Content-Length: 4\r\n\r\n\"\xC3\xA9\"",
            frameMessage("\"\xC3\xA9\""));
  EXPECT_EQ("M:\"\xC3\xA9\";", readAll(frameMessage("\"\xC3\xA9\""), 1));
}

}  // namespace
}  // namespace vplsp
