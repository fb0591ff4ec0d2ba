// The fuzzers' check of an SVG document: it is parsed back with expat, and
// what the parse saw is summed up for the caller's own checks.
#ifndef VORPLEX_FUZZ_XML_CHECK_H_
#define VORPLEX_FUZZ_XML_CHECK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vpfuzz {

struct XmlSummary {
  std::string root;                // name of the document element
  size_t elements = 0;             // every element, the root included
  std::vector<std::string> texts;  // character data of each <text>
};

// Parses `document` as one complete XML document. False with expat's
// message, line and column in `*err` when it is not well-formed.
bool parseXml(std::string_view document, XmlSummary* summary, std::string* err);

}  // namespace vpfuzz

#endif  // VORPLEX_FUZZ_XML_CHECK_H_
