// Drawing bytes in, SVG text out, all in memory: the reader, outline
// assembly and the writer. Beyond not crashing, every input must give
//  - the reader's verdict that follows from the line structure alone: it
//    fails only on an empty file, a wrong header or a line over the limit
//    before the end marker, with exactly that result and reason;
//  - for every drawing it read, the SVG that checkRendering demands;
//  - the checker's agreement: an error finding exactly when the reader
//    fails, and for a drawing read, the very canvas, captions, shapes and
//    segments that the renderer draws.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/whitespace.h"
#include "fuzz/picture_check.h"
#include "fuzz/svg_check.h"
#include "lint/checker.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/verbose_log.h"

namespace {

// What the reader must report for `input`, worked out from its lines: the
// result, and the reason for a failed read.
struct Verdict {
  vorplex::ReadResult result;
  std::string reason;
};

std::string text(const Verdict& v) {
  switch (v.result) {
    case vorplex::ReadResult::kDone:
      return "done";
    case vorplex::ReadResult::kEmpty:
      return "empty";
    case vorplex::ReadResult::kBadHeader:
      return "bad header";
    case vorplex::ReadResult::kLineTooLong:
      return "line too long: " + v.reason;
    case vorplex::ReadResult::kReadFailed:
      return "read failed: " + v.reason;
  }
  return "?";
}

Verdict expectedVerdict(std::string_view input) {
  using vorplex::ReadResult;
  if (input.empty()) return {ReadResult::kEmpty, ""};
  int64_t number = 0;
  size_t pos = 0;
  while (pos < input.size()) {
    ++number;
    const size_t lf = input.find('\n', pos);
    const bool ended = lf != std::string_view::npos;
    const size_t length = (ended ? lf : input.size()) - pos;
    if (ended ? length + 1 > vorplex::LineReader::kMaxLine
              : length > vorplex::LineReader::kMaxLine - 1)
      return {ReadResult::kLineTooLong,
              "line " + std::to_string(number) +
                  " is too long: a line may hold at most 65536 bytes with "
                  "its line end"};
    std::string_view line = input.substr(pos, length);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (number == 1 && line != "VPFILE VERSION 2" &&
        line != "VORPLEX FILE FORMAT V1")
      return {ReadResult::kBadHeader, ""};
    if (number > 1 && vp::trim(line) == "VPEXIT")
      return {ReadResult::kDone, ""};
    pos = ended ? lf + 1 : input.size();
  }
  return {ReadResult::kDone, ""};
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
  vorplex::VerboseLog log;
  const Verdict got{vorplex::readDrawing(lines, &log, &drawing, &err), err};
  const Verdict expected = expectedVerdict(input);
  if (text(got) != text(expected))
    vpfuzz::fail("reader said \"" + text(got) + "\", expected \"" +
                 text(expected) + "\"");
  vplint::Picture picture;
  const std::vector<vplint::Diagnostic> findings =
      vplint::checkDrawing(input, &picture);
  bool error = false;
  for (const vplint::Diagnostic& d : findings)
    error = error || d.severity == vplint::Severity::kError;
  if (error != (got.result != vorplex::ReadResult::kDone))
    vpfuzz::fail("the checker " + std::string(error ? "found" : "found no") +
                 " error; the reader said \"" + text(got) + "\"");
  if (got.result != vorplex::ReadResult::kDone) return 0;
  vpfuzz::checkPicture(picture, vpfuzz::pictureOfDrawing(drawing), input);

  vpfuzz::checkRendering(&drawing);
  return 0;
}
