// The rules the token reader keeps on top of expat: names read without
// namespaces, entity references limited to the predefined five, and the
// encodings it accepts. Shared with the fuzzers' second reader.
#ifndef VORPLEX_SVG2VORPLEX_XML_RULES_H_
#define VORPLEX_SVG2VORPLEX_XML_RULES_H_

#include <string_view>

namespace svg2vorplex {

// The local name of an element or attribute name: the part after its one
// colon, when there is one colon with something on both sides; otherwise
// the whole name.
//   localName("xlink:href") is "href"; localName("a:b:c") is "a:b:c";
//   localName(":x") is ":x"
std::string_view localName(std::string_view name);

// True for ASCII texts equal but for letter case (an encoding's name).
bool equalsIgnoringCase(const char* a, const char* b);

// True when every reference in the raw bytes of a start tag is a character
// reference or one of the five predefined entities. expat expands declared
// entities in attribute values whatever the handlers say, so the tag's own
// bytes decide. expat must have checked the tag's syntax: each "&" starts a
// complete reference.
bool hasOnlyPlainReferences(std::string_view tag);

// True when expat would take `data` for UTF-16 (a byte-order mark or a NUL
// in the first two bytes) even when told UTF-8: such bytes are no UTF-8
// XML, and the reader stops at once.
bool looksLikeUtf16(std::string_view data);

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_XML_RULES_H_
