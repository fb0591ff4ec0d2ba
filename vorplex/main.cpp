// vorplex: a drawing file in, an SVG document (and its JPG) out.
#include <string>

#include "common/console.h"
#include "common/log.h"
#include "common/options.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/raster_export.h"
#include "vorplex/svg_writer.h"

int main(int argc, char** argv) {
  vp::initConsole();
  std::string filepathFlag;
  bool nojpg = false;
  bool nosvg = false;
  bool verbose = false;
  vp::Options options;
  options.addText("file", "Path to the .vorplex file (required)",
                  &filepathFlag);
  options.addFlag("nojpg", "Do not generate JPG output", &nojpg);
  options.addFlag("nosvg", "Delete SVG output after generating JPG", &nosvg);
  options.addFlag("verbose", "Enable verbose output", &verbose);
  if (const int status = options.parseCommandLine(argc, argv); status >= 0)
    return status;
  if (filepathFlag.empty())
    vp::quit(
        "Usage: vorplex --file filename.vorplex [--nojpg] [--nosvg] "
        "[--verbose]");

  std::string err;
  vorplex::LineReader lines;  // open until the run ends
  if (!lines.open(filepathFlag, &err)) vp::fatal("Failed to open file: " + err);
  vorplex::Drawing drawing;
  if (!vorplex::readDrawing(lines, verbose, &drawing, &err)) vp::fatal(err);

  // The outlines go straight into the file as they are assembled.
  const vorplex::OutputNames names = vorplex::outputNames(filepathFlag);
  if (!vorplex::writeSvgFile(drawing, names.svgName, &err))
    vp::fatal(err);
  vp::printOut("Generated " + names.svgName + " successfully\n");

  switch (
      vorplex::exportRaster(names.svgName, names.jpgName, nojpg, nosvg, &err)) {
    case vorplex::RasterResult::kNoConverter:
      vp::quit("No rsvg-convert binary found!");
    case vorplex::RasterResult::kFailed:
      vp::fatal(err);
    case vorplex::RasterResult::kDone:
      break;
  }
  vp::flushOut();
  return 0;
}
