/*
 * Parses a whole document with expat in one call and sums up what it saw: the root's name, the
 * count of every element, and the character data of each text element. The three handlers share
 * one State through expat's user data; depth finds the root, and inText sends character data to
 * the latest text entry.
 */
#include "fuzz/xml_check.h"

#include <expat.h>

#include <cstring>

namespace vpfuzz {
namespace {

struct State {
  XmlSummary* summary;
  int depth = 0;
  bool inText = false;  // inside a <text> element
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char**) {
  auto* s = static_cast<State*>(data);
  // Depth is zero only at the first start tag, so the root's name is taken once.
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
  // Expat may hand one run of text out in pieces; appending joins them.
  if (s->inText) s->summary->texts.back().append(text, length);
}

}  // namespace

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
  // Freed only after the error text is built, since those calls read the parser.
  XML_ParserFree(parser);
  return ok;
}

}  // namespace vpfuzz
