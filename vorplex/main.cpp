// vorplex: a drawing file in, an SVG document (and its JPG) out.
#include <string>

#include "common/console.h"
#include "common/log.h"
#include "common/options.h"
#include "common/output_name.h"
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
  switch (vorplex::readDrawing(lines, verbose, &drawing, &err)) {
    case vorplex::ReadResult::kEmpty:
      vp::fatal("File is empty!");
    case vorplex::ReadResult::kBadHeader:
      vp::fatal("Invalid file header!");
    case vorplex::ReadResult::kReadFailed:
      vp::fatal("Error reading file: " + err);
    case vorplex::ReadResult::kDone:
      break;
  }

  // The outlines go straight into the file as they are traced.
  const vp::OutputNames names = vp::outputNames(filepathFlag);
  switch (vorplex::writeSvgFile(drawing, names.svgName, &err)) {
    case vorplex::SvgResult::kCreateFailed:
      vp::fatal("Failed to create " + names.svgName + ": " + err);
    case vorplex::SvgResult::kWriteFailed:
      vp::fatal("Failed to write " + names.svgName + ": " + err);
    case vorplex::SvgResult::kDone:
      break;
  }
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
