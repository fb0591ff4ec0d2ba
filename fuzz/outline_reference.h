// A second, plain reading of outline assembly, kept only so that the
// fuzzers can hold the renderer's traced outlines against it: a map from
// colour to segments, and the ring walk written out step by step.
#ifndef VORPLEX_FUZZ_OUTLINE_REFERENCE_H_
#define VORPLEX_FUZZ_OUTLINE_REFERENCE_H_

#include <string>

#include "vorplex/drawing.h"

namespace vpfuzz {

// The polygon and curve elements of `drawing`'s segments as the document
// must hold them, each followed by a line feed, groups in order of their
// colour's first occurrence.
std::string referenceOutlines(const vorplex::Drawing& drawing);

}  // namespace vpfuzz

#endif  // VORPLEX_FUZZ_OUTLINE_REFERENCE_H_
