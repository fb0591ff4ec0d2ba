// What the fuzzers demand of the renderer's output for any drawing it
// read: outline assembly and the writer give an SVG document that expat
// parses as well-formed XML, with one element per shape and outline plus
// its frame and captions, outlines as a plain second reading has them,
// and captions that read back as written.
#ifndef VORPLEX_FUZZ_SVG_CHECK_H_
#define VORPLEX_FUZZ_SVG_CHECK_H_

#include <string>

#include "vorplex/drawing.h"

namespace vpfuzz {

// Prints what was violated on standard error and aborts, so that libFuzzer
// keeps the input.
[[noreturn]] void fail(const std::string& what);

// Writes the document of `*drawing` and checks it as above, its outlines
// against referenceOutlines(); fails on any violation.
void checkRendering(const vorplex::Drawing* drawing);

}  // namespace vpfuzz

#endif  // VORPLEX_FUZZ_SVG_CHECK_H_
