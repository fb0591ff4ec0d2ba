/*
 * Splits the client's byte stream into message bodies. feed() appends bytes to a buffer, and
 * next() looks from begin_ for the blank line that ends a header block, reads Content-Length from
 * it, and hands out the body once all of it is buffered. An unusable header block is stepped over
 * and reported. An over-long body is dropped: from the buffer if it is all there, otherwise by
 * counting skipping_ down across later feed() calls, while next() returns kNeedMore. Bytes already
 * handed out stay in the buffer until feed() compacts it.
 */
#include "lsp/message_stream.h"

#include <cctype>

namespace vplsp {
namespace {

// The casts to unsigned char keep bytes above 0x7F out of tolower's undefined negative range.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The length a header block names, or false with `*why` saying what is
// wrong. Header names are case-insensitive; Content-Type is not looked at.
bool contentLength(std::string_view block, size_t* length, std::string* why) {
  bool found = false;
  while (!block.empty()) {
    // A final line with no CR LF is still read, as the rest of the block.
    const size_t end = block.find("\r\n");
    const std::string_view line = block.substr(0, end);
    block = end == std::string_view::npos ? std::string_view()
                                          : block.substr(end + 2);
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
      *why = "a header line without a colon";
      return false;
    }
    // Any other header, such as Content-Type, is passed over; if Content-Length appears twice, the
    // last one wins.
    if (!equalsIgnoringCase(line.substr(0, colon), "Content-Length")) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
      value.remove_suffix(1);
    // At most 12 digits are taken. A value such as 99999999999 still parses, and next() then
    // rejects it as larger than kMaxBody.
    if (value.empty() || value.size() > 12) {
      *why = "Content-Length is no length";
      return false;
    }
    size_t n = 0;
    for (const char c : value) {
      // Signs are not digits, so "-1" is no length.
      if (c < '0' || c > '9') {
        *why = "Content-Length is no length";
        return false;
      }
      n = n * 10 + static_cast<size_t>(c - '0');
    }
    *length = n;
    found = true;
  }
  if (!found) *why = "no Content-Length header";
  return found;
}

}  // namespace

void MessageReader::feed(std::string_view bytes) {
  // Bytes of a body being dropped are eaten first; if this feed holds fewer than remain, all of it
  // goes.
  if (skipping_ > 0) {
    const size_t drop = bytes.size() < skipping_ ? bytes.size() : skipping_;
    skipping_ -= drop;
    bytes.remove_prefix(drop);
  }
  // Drop what was handed out before the buffer grows.
  if (begin_ > 0 && begin_ >= buffer_.size() / 2) {
    buffer_.erase(0, begin_);
    begin_ = 0;
  }
  buffer_.append(bytes);
}

MessageReader::Result MessageReader::next(std::string* body) {
  if (skipping_ > 0) return Result::kNeedMore;
  const size_t blockEnd = buffer_.find("\r\n\r\n", begin_);
  if (blockEnd == std::string::npos) return Result::kNeedMore;
  const std::string_view block =
      std::string_view(buffer_).substr(begin_, blockEnd - begin_);
  size_t length = 0;
  std::string why;
  if (!contentLength(block, &length, &why)) {
    // Moving past the block lets the next call look at whatever follows it.
    begin_ = blockEnd + 4;
    *body = why;
    return Result::kBadHeader;
  }
  const size_t bodyStart = blockEnd + 4;
  if (length > kMaxBody) {
    const size_t have = buffer_.size() - bodyStart;
    if (have >= length) {
      begin_ = bodyStart + length;
    } else {
      // Everything past bodyStart belongs to the dropped body, so the whole buffer goes. The rest
      // is counted off in later feeds, which also swallows any message that comes inside that
      // length.
      skipping_ = length - have;
      buffer_.clear();
      begin_ = 0;
    }
    *body = "a message of " + std::to_string(length) +
            " bytes, more than the server takes";
    return Result::kBadHeader;
  }
  // The header block stays in place, so the next call finds it again once more bytes arrive.
  if (buffer_.size() - bodyStart < length) return Result::kNeedMore;
  body->assign(buffer_, bodyStart, length);
  begin_ = bodyStart + length;
  return Result::kMessage;
}

std::string frameMessage(std::string_view body) {
  // body.size() counts bytes, which is what Content-Length measures.
  std::string out =
      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
  out += body;
  return out;
}

}  // namespace vplsp
