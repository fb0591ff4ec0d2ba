/*
 * Converts between byte offsets inside a line and the units a client counts positions in. stepAt()
 * decodes one non-ASCII character into its byte length and unit count. unitsBefore() sums units up
 * to a byte offset, and byteAt() walks forward until the next character would pass the requested
 * units. Both take an ASCII byte as one byte and one unit, without decoding it.
 */
#include "lsp/positions.h"

#include "common/utf8.h"

namespace vplsp {
namespace {

// The bytes and the units of the character at `pos`.
struct Step {
  size_t bytes;
  int64_t units;
};

Step stepAt(std::string_view line, size_t pos, Encoding encoding) {
  const vp::Utf8Char c = vp::decodeUtf8(line, pos);
  // A length of 0 marks a byte that starts no valid character; it is stepped over alone.
  const size_t bytes = c.length == 0 ? 1 : c.length;
  switch (encoding) {
    case Encoding::kUtf8:
      // An invalid byte reaches the client as U+FFFD, three bytes long.
      return {bytes, c.length == 0 ? 3 : static_cast<int64_t>(bytes)};
    case Encoding::kUtf16:
      // Code points from U+10000 up take a surrogate pair of two UTF-16 units.
      return {bytes, c.code >= 0x10000 ? 2 : 1};
    case Encoding::kUtf32:
      return {bytes, 1};
  }
  return {bytes, 1};
}

}  // namespace

std::string_view encodingName(Encoding encoding) {
  switch (encoding) {
    case Encoding::kUtf8:
      return "utf-8";
    case Encoding::kUtf16:
      return "utf-16";
    case Encoding::kUtf32:
      return "utf-32";
  }
  return "utf-16";
}

Encoding negotiateEncoding(const std::vector<std::string>& offered) {
  // The first name the server knows wins; names must match exactly.
  for (const std::string& name : offered) {
    if (name == "utf-8") return Encoding::kUtf8;
    if (name == "utf-16") return Encoding::kUtf16;
    if (name == "utf-32") return Encoding::kUtf32;
  }
  return Encoding::kUtf16;
}

int64_t unitsBefore(std::string_view line, size_t bytes, Encoding encoding) {
  // An offset past the end counts to the end of the line.
  if (bytes > line.size()) bytes = line.size();
  int64_t units = 0;
  size_t pos = 0;
  while (pos < bytes) {
    // ASCII, the usual drawing line, one unit a byte in every encoding.
    if (static_cast<unsigned char>(line[pos]) < 0x80) {
      ++pos;
      ++units;
      continue;
    }
    const Step s = stepAt(line, pos, encoding);
    pos += s.bytes;
    units += s.units;
  }
  return units;
}

size_t byteAt(std::string_view line, int64_t units, Encoding encoding) {
  size_t pos = 0;
  int64_t counted = 0;
  while (pos < line.size()) {
    const Step s = static_cast<unsigned char>(line[pos]) < 0x80
                       ? Step{1, 1}
                       : stepAt(line, pos, encoding);
    // A character that would pass `units` is not stepped over. In the mixed test line, asking for
    // 3 UTF-16 units counts "a" and U+00E9 to 2, and then stops at byte 3 before the 2-unit emoji.
    if (counted + s.units > units) break;
    counted += s.units;
    pos += s.bytes;
  }
  return pos;
}

}  // namespace vplsp
