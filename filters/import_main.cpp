// vorplex-import: an SVG document in, the drawing that svg2vorplex writes
// out.
#include "filters/filter.h"
#include "lint/checker.h"

int main(int argc, char** argv) {
  const vpfilter::Filter import = {
      "vorplex-import",
      "Usage: vorplex-import [--check] [-o FILE] [FILE]",
      "Imports the SVG document in FILE (standard input for - or none) as the "
      "drawing that svg2vorplex\nwrites, on standard output or into the -o "
      "file.",
      vorplex::importBytes,
      [](std::string_view in) { return vplint::checkSvg(in); },
  };
  return vpfilter::runFilter(import, argc, argv);
}
