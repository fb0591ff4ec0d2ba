// vorplex-render and vorplex-import: a drawing or an SVG document in, from
// a file or standard input, the bytes that vorplex --nojpg or svg2vorplex
// write for it out, to a file or standard output. Where the program would
// fail, the checker's error for the input, on standard error in the form
// compilers use; --check makes every warning of the checker fail the run.
#ifndef VORPLEX_FILTERS_FILTER_H_
#define VORPLEX_FILTERS_FILTER_H_

#include <string>
#include <string_view>
#include <vector>

#include "libvorplex/jobs.h"
#include "lint/diagnostic.h"

namespace vpfilter {

// What one filter does with the bytes it reads.
struct Filter {
  const char* program;  // "vorplex-render"
  const char* usage;    // "Usage: vorplex-render [--check] [-o FILE] [FILE]"
  const char* summary;  // what it does, a line or two for --help
  vorplex::JobEnd (*run)(std::string_view in, std::string* out,
                         vorplex::JobFailure* failure);
  std::vector<vplint::Diagnostic> (*check)(std::string_view in);
};

// The whole run of `filter` on the command line `argv`: its status, 0 when
// the output is written, 1 when the input cannot be read, the job fails,
// --check finds an error or a warning, or the output cannot be written
// (then nothing is written); 2 for a command line it rejects.
int runFilter(const Filter& filter, int argc, char** argv);

}  // namespace vpfilter

#endif  // VORPLEX_FILTERS_FILTER_H_
