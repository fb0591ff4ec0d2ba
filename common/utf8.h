// Decoding one UTF-8 character, for the few places that must recognise
// characters in otherwise raw bytes (white space, valid XML text).
#ifndef VORPLEX_COMMON_UTF8_H_
#define VORPLEX_COMMON_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vp {

struct Utf8Char {
  char32_t code;  // the code point; 0 when `length` is 0
  size_t length;  // bytes taken by a valid character; 0 for invalid bytes
};

// Decodes the character at `pos` (< text.size()). Overlong forms,
// surrogates, values above U+10FFFF and cut-off sequences are invalid.
inline Utf8Char decodeUtf8(std::string_view text, size_t pos) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  size_t length;
  char32_t code;
  char32_t minimum;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, code = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, code = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, code = lead & 0x07, minimum = 0x10000;
  } else {
    return {0, 0};
  }
  if (text.size() - pos < length) return {0, 0};
  for (size_t i = 1; i < length; ++i) {
    const unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) return {0, 0};
    code = (code << 6) | (next & 0x3F);
  }
  if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return {0, 0};
  return {code, length};
}

}  // namespace vp

#endif  // VORPLEX_COMMON_UTF8_H_
