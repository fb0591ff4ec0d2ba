// vorplex-render: a drawing in, the SVG that vorplex --nojpg writes out.
#include "filters/filter.h"
#include "lint/checker.h"

int main(int argc, char** argv) {
  const vpfilter::Filter render = {
      "vorplex-render",
      "Usage: vorplex-render [--check] [-o FILE] [FILE]",
      "Renders the drawing in FILE (standard input for - or none) to the SVG "
      "that vorplex --nojpg writes,\non standard output or into the -o file.",
      vorplex::renderBytes,
      [](std::string_view in) { return vplint::checkDrawing(in); },
  };
  return vpfilter::runFilter(render, argc, argv);
}
