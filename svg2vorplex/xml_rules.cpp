/*
 * Small checks on XML names and raw bytes: one prefix stripped from a name, an ASCII case-blind
 * compare, a scan for entity references, and a two-byte guess at UTF-16.
 */
#include "svg2vorplex/xml_rules.h"

#include <algorithm>
#include <iterator>

namespace svg2vorplex {

// The name stays whole unless it has exactly one colon with text on both sides: "s:svg" gives
// "svg", while "a:b:c", ":x" and "x:" stay whole.
std::string_view localName(std::string_view name) {
  const size_t colon = name.find(':');
  if (colon == std::string_view::npos || colon == 0 ||
      colon + 1 == name.size() ||
      name.find(':', colon + 1) != std::string_view::npos)
    return name;
  return name.substr(colon + 1);
}

bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

bool hasOnlyPlainReferences(std::string_view tag) {
  static constexpr std::string_view kPredefined[] = {"amp;", "lt;", "gt;",
                                                     "quot;", "apos;"};
  for (size_t at = tag.find('&'); at != std::string_view::npos;
       at = tag.find('&', at + 1)) {
    const std::string_view rest = tag.substr(at + 1);
    // Character references pass unchecked; any other "&" must begin one of the five predefined
    // names, semicolon included, or the scan gives false.
    if (!rest.empty() && rest[0] == '#') continue;
    if (std::none_of(
            std::begin(kPredefined), std::end(kPredefined),
            [&](std::string_view p) { return rest.substr(0, p.size()) == p; }))
      return false;
  }
  return true;
}

bool looksLikeUtf16(std::string_view data) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(data[i]);
  };
  // True for a byte-order-mark lead byte or a zero in either of the first two bytes; under two
  // bytes, false.
  return data.size() >= 2 &&
         (byte(0) == 0xFE || byte(0) == 0xFF || byte(0) == 0 || byte(1) == 0);
}

}  // namespace svg2vorplex
