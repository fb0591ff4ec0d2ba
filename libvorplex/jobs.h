// The renderer's and the importer's work on bytes in memory, as one call
// each, for the fronts that are not the two programs: libvorplex and the
// filters. The SVG and the drawing are the programs' bytes; a failure is
// the program's own fatal message. Nothing here opens a file or prints.
#ifndef VORPLEX_LIBVORPLEX_JOBS_H_
#define VORPLEX_LIBVORPLEX_JOBS_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace vorplex {

// How a job ended.
enum class JobEnd {
  kDone,      // the output is complete
  kFailed,    // the program would stop: JobFailure says where and why
  kNoMemory,  // memory ran out (no new handler ended the run first);
              // JobFailure holds the program's words when it has them
};

// Why a job failed, as the program says it.
struct JobFailure {
  std::string message;  // "Invalid file header!": no time stamp, no line end
  int64_t line = 0;     // the line it is about, from 1; 0 for the whole file
};

// `drawing` rendered as `vorplex --nojpg` renders a file that holds it:
// the SVG document's bytes into `*svg`.
//   renderBytes("VPFILE VERSION 2\n", ...) is kDone with the empty canvas
//   renderBytes("", ...) is kFailed with {"File is empty!", 1}
JobEnd renderBytes(std::string_view drawing, std::string* svg,
                   JobFailure* failure);

// `svg` imported as `svg2vorplex` imports a file that holds it: the
// drawing's bytes into `*drawing`. A malformed document is no failure.
JobEnd importBytes(std::string_view svg, std::string* drawing,
                   JobFailure* failure);

}  // namespace vorplex

#endif  // VORPLEX_LIBVORPLEX_JOBS_H_
