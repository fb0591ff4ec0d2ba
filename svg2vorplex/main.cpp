// svg2vorplex: an SVG document in, a drawing file of the same base name out.
#include <string>

#include "common/console.h"
#include "common/input_file.h"
#include "common/interrupt.h"
#include "common/limits.h"
#include "common/log.h"
#include "common/options.h"
#include "common/output_name.h"
#include "common/replace_file.h"
#include "svg2vorplex/import_log.h"
#include "svg2vorplex/translate.h"

int main(int argc, char** argv) {
  vp::initConsole();
  vp::handleInterrupts();
  vp::handleSystemLimits(
      "Out of memory: the system refused to give the run more memory");
  std::string fileFlag;
  bool verbose = false;
  vp::Options options;
  options.addText("file", "Path to the SVG file (required)", &fileFlag);
  options.addFlag("verbose", "Enable verbose output", &verbose);
  if (const int status = options.parseCommandLine(argc, argv); status >= 0)
    return status;
  if (fileFlag.empty())
    vp::quit("Usage: svg2vorplex --file input.svg [--verbose]");

  std::string err;
  std::string drawing;
  svg2vorplex::ImportLog log;
  // A malformed document ends quietly where it breaks; only a failure of
  // the reading itself (the file, or the parser's memory) is an error.
  if (svg2vorplex::importFile(fileFlag, verbose ? &log : nullptr, &drawing,
                              &err) != svg2vorplex::ReadEnd::kRead)
    vp::fatal(svg2vorplex::kReadFailedMessage + err);

  const std::string outFile = vp::outputName(fileFlag, ".vorplex");
  if (!vp::writeFileAtomically(outFile, drawing, 0644, &err))
    vp::fatal("Failed to write output file: " + err);
  vp::printOut("Generated " + outFile + " successfully\n");
  vp::flushOut();
  return 0;
}
