// Drawing bytes in, SVG text out, all in memory: the reader, outline
// assembly and the writer. Beyond not crashing, every input must give
//  - the reader's verdict that follows from the line structure alone: it
//    fails only on an empty file, a wrong header or a line over the limit
//    before the end marker, with exactly that message;
//  - an SVG document that is well-formed XML, with one element per entry
//    of the drawing plus its frame and captions, and captions that read
//    back as written.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/whitespace.h"
#include "fuzz/xml_check.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/outline.h"
#include "vorplex/svg_writer.h"

namespace {

void fail(const std::string& what) {
  std::fprintf(stderr, "property violated: %s\n", what.c_str());
  std::abort();
}

// What the reader must report for `input`, worked out from its lines: ""
// when it must succeed, else the whole message.
std::string expectedVerdict(std::string_view input) {
  if (input.empty()) return "File is empty!";
  int64_t number = 0;
  size_t pos = 0;
  while (pos < input.size()) {
    ++number;
    const size_t lf = input.find('\n', pos);
    const bool ended = lf != std::string_view::npos;
    const size_t length = (ended ? lf : input.size()) - pos;
    if (ended ? length + 1 > vorplex::LineReader::kMaxLine
              : length > vorplex::LineReader::kMaxLine - 1)
      return "Error reading file: line " + std::to_string(number) +
             " is too long: a line may hold at most 65536 bytes with its "
             "line end";
    std::string_view line = input.substr(pos, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1 && line != "VPFILE VERSION 2" &&
        line != "VORPLEX FILE FORMAT V1")
      return "Invalid file header!";
    if (number > 1 && vp::trim(line) == "VPEXIT") return "";
    pos = ended ? lf + 1 : input.size();
  }
  return "";
}

bool printableAscii(std::string_view text) {
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The verbose messages are exercised, not read.
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  vorplex::LineReader lines;
  lines.openMemory(input);
  vorplex::Drawing drawing;
  std::string err;
  const bool ok = vorplex::readDrawing(lines, true, &drawing, &err);
  const std::string expected = expectedVerdict(input);
  if (ok != expected.empty() || (!ok && err != expected))
    fail("reader said \"" + (ok ? std::string("ok") : err) + "\", expected \"" +
         (expected.empty() ? std::string("ok") : expected) + "\"");
  if (!ok) return 0;

  vorplex::assembleOutlines(&drawing);
  std::string svg;
  vorplex::writeDocument(drawing, &svg);

  vpfuzz::XmlSummary xml;
  if (!vpfuzz::parseXml(svg, &xml, &err))
    fail("SVG is not well-formed: " + err + "\n" + svg);
  if (xml.root != "svg") fail("document element is <" + xml.root + ">");
  // <svg> and the background, each caption with its rule, the entries.
  size_t elements = 2 + drawing.paths.size();
  std::vector<std::string> captions;
  for (const auto& [text, rule] :
       {std::pair{&drawing.topText, drawing.topLine},
        std::pair{&drawing.bottomText, drawing.bottomLine}}) {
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
  return 0;
}
