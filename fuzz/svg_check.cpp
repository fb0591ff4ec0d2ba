#include "fuzz/svg_check.h"

#include <expat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/outline_reference.h"
#include "vorplex/svg_writer.h"

namespace vpfuzz {
namespace {

// What a parse saw.
struct XmlSummary {
  std::string root;                // name of the document element
  size_t elements = 0;             // every element, the root included
  std::vector<std::string> texts;  // character data of each <text>
};

struct State {
  XmlSummary* summary;
  int depth = 0;
  bool inText = false;  // inside a <text> element
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
  auto* s = static_cast<State*>(data);
  if (s->depth++ == 0) s->summary->root = name;
  ++s->summary->elements;
  if (std::strcmp(name, "text") == 0) {
    s->inText = true;
    s->summary->texts.emplace_back();
  }
}

void XMLCALL onEnd(void* data, const XML_Char* name) {
  auto* s = static_cast<State*>(data);
  --s->depth;
  if (std::strcmp(name, "text") == 0) s->inText = false;
}

void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
  auto* s = static_cast<State*>(data);
  if (s->inText) s->summary->texts.back().append(text, length);
}

// Parses `document` as one complete XML document. False with expat's
// message, line and column in `*err` when it is not well-formed.
bool parseXml(std::string_view document, XmlSummary* summary,
              std::string* err) {
  *summary = XmlSummary();
  XML_Parser parser = XML_ParserCreate("UTF-8");
  State state{summary};
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(parser, onStart, onEnd);
  XML_SetCharacterDataHandler(parser, onCharacters);
  const bool ok =
      XML_Parse(parser, document.data(), static_cast<int>(document.size()),
                1) == XML_STATUS_OK;
  if (!ok) {
    *err = std::string(XML_ErrorString(XML_GetErrorCode(parser))) +
           " at line " + std::to_string(XML_GetCurrentLineNumber(parser)) +
           ", column " + std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  XML_ParserFree(parser);
  return ok;
}

// Expat reads a CR as a line end, and the writer replaces what XML does
// not allow; printable ASCII must come back byte for byte.
bool printableAscii(std::string_view text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

void fail(const std::string& what) {
  std::fprintf(stderr, "property violated: %s\n", what.c_str());
  std::abort();
}

void checkRendering(const vorplex::Drawing* drawing) {
  std::string svg, err;
  {
    vp::OutputFile out(&svg);
    vorplex::writeDocument(*drawing, &out);
    if (!out.finish(&err)) fail("the document in memory failed: " + err);
  }
  // The traced outlines close the document, as the plain reading has them.
  const std::string outlines = referenceOutlines(*drawing);
  const std::string tail = outlines + "</svg>\n";
  if (svg.size() < tail.size() ||
      svg.compare(svg.size() - tail.size(), tail.size(), tail) != 0)
    fail("the outlines differ from the reference:\n" + svg + "\n---\n" +
         outlines);

  XmlSummary xml;
  if (!parseXml(svg, &xml, &err))
    fail("SVG is not well-formed: " + err + "\n" + svg);
  if (xml.root != "svg") fail("document element is <" + xml.root + ">");
  // <svg> and the background, each caption with its rule, the entries.
  size_t elements = 2 + drawing->paths.size();
  for (char c : outlines) elements += c == '\n';
  std::vector<std::string> captions;
  for (const auto& [text, rule] :
       {std::pair{&drawing->topText, drawing->topLine},
        std::pair{&drawing->bottomText, drawing->bottomLine}}) {
    if (text->empty()) continue;
    elements += rule ? 2 : 1;
    captions.push_back(*text);
  }
  if (xml.elements != elements)
    fail(std::to_string(xml.elements) + " elements, expected " +
         std::to_string(elements) + "\n" + svg);
  if (xml.texts.size() != captions.size())
    fail(std::to_string(xml.texts.size()) + " captions, expected " +
         std::to_string(captions.size()));
  for (size_t i = 0; i < captions.size(); ++i)
    if (printableAscii(captions[i]) && xml.texts[i] != captions[i])
      fail("caption \"" + captions[i] + "\" reads back as \"" + xml.texts[i] +
           "\"");
}

}  // namespace vpfuzz
