/*
 * Recognises white space in UTF-8 text and builds trimming and splitting on it. whiteSpaceAt
 * decodes forward from a lead byte, and whiteSpaceBefore tries the two- and three-byte starts that
 * end at a position and asks whiteSpaceAt about each. trim peels both ends with these two.
 * splitFields scans the bytes once and decides ASCII bytes inline. splitAt cuts on a literal
 * separator, and every result is a view into the caller's text, so that text must outlive it.
 */
#include "common/whitespace.h"

#include "common/utf8.h"

namespace vp {
namespace {

// Takes an already decoded code point and matches the listed values plus the range U+2000 to
// U+200A.
bool isWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

// ASCII bytes decide almost every call; only lead bytes of the multi-byte
// white-space characters (C2, E1, E2, E3) need a full decode.
inline bool mayStartWideSpace(unsigned char b) {
  return b == 0xC2 || b == 0xE1 || b == 0xE2 || b == 0xE3;
}

inline bool isAsciiSpace(unsigned char b) {
  return b == ' ' || (b >= 0x09 && b <= 0x0D);
}

}  // namespace

size_t whiteSpaceAt(std::string_view text, size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  // A byte below 0x80 is a whole character, so it needs no decode.
  if (b < 0x80) return isAsciiSpace(b) ? 1 : 0;
  if (!mayStartWideSpace(b)) return 0;
  const Utf8Char c = decodeUtf8(text, pos);
  return c.length != 0 && isWhiteSpace(c.code) ? c.length : 0;
}

size_t whiteSpaceBefore(std::string_view text, size_t end) {
  if (end == 0) return 0;
  const auto last = static_cast<unsigned char>(text[end - 1]);
  // A last byte of 0x80 or more can only end a multi-byte character, so the start is searched
  // further back.
  if (last < 0x80) return isAsciiSpace(last) ? 1 : 0;
  // The wide white-space characters are two or three bytes long.
  for (size_t length = 2; length <= 3 && length <= end; ++length) {
    const size_t start = end - length;
    // Requiring the length to match makes the character end exactly at `end`: for
    // "x\xE2\xE2\x80\x80" with end 5, length 2 starts on a continuation byte and gives 0, and
    // length 3 decodes U+2000 and gives 3.
    if (whiteSpaceAt(text, start) == length) return length;
  }
  return 0;
}

std::string_view trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end) {
    const size_t n = whiteSpaceAt(text, begin);
    if (n == 0) break;
    begin += n;
  }
  // This loop stops at `begin`, so text that is all white space gives an empty view.
  while (end > begin) {
    const size_t n = whiteSpaceBefore(text, end);
    if (n == 0) break;
    end -= n;
  }
  return text.substr(begin, end - begin);
}

void splitFields(std::string_view text, std::vector<std::string_view>* fields) {
  fields->clear();
  size_t pos = 0;
  size_t fieldStart = std::string_view::npos;
  while (pos < text.size()) {
    // Decided here for ASCII, the usual byte, without a call.
    const auto b = static_cast<unsigned char>(text[pos]);
    const size_t n = b < 0x80               ? size_t{isAsciiSpace(b)}
                     : mayStartWideSpace(b) ? whiteSpaceAt(text, pos)
                                            : 0;
    // fieldStart is npos while no field is open, so a run of white space pushes nothing.
    if (n != 0) {
      if (fieldStart != std::string_view::npos) {
        fields->push_back(text.substr(fieldStart, pos - fieldStart));
        fieldStart = std::string_view::npos;
      }
      pos += n;
    } else {
      if (fieldStart == std::string_view::npos) fieldStart = pos;
      ++pos;
    }
  }
  // A field that runs to the end of the text has no white space after it and is pushed here.
  if (fieldStart != std::string_view::npos)
    fields->push_back(text.substr(fieldStart));
}

void splitAt(std::string_view text, std::string_view separator,
             std::vector<std::string_view>* pieces) {
  pieces->clear();
  size_t start = 0;
  for (;;) {
    const size_t found = text.find(separator, start);
    if (found == std::string_view::npos) break;
    pieces->push_back(text.substr(start, found - start));
    // Restarting past the whole separator prevents overlap: "a...b" with ".." matches at 1,
    // restarts at 3, finds nothing and gives {"a", ".b"}.
    start = found + separator.size();
  }
  // The tail after the last match is always pushed, so empty text gives one empty piece.
  pieces->push_back(text.substr(start));
}

}  // namespace vp
