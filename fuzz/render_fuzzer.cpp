// Drawing bytes in, SVG text out, all in memory: the reader, outline
// assembly and the writer. Beyond not crashing, every input must give
//  - the reader's verdict that follows from the line structure alone: it
//    fails only on an empty file, a wrong header or a line over the limit
//    before the end marker, with exactly that message;
//  - for every drawing it read, the SVG that checkRendering demands.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/whitespace.h"
#include "fuzz/svg_check.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace {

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
    vpfuzz::fail("reader said \"" + (ok ? std::string("ok") : err) +
                 "\", expected \"" +
                 (expected.empty() ? std::string("ok") : expected) + "\"");
  if (!ok) return 0;

  vpfuzz::checkRendering(&drawing);
  return 0;
}
