// vorplex: a drawing file in, an SVG document (and its JPG) out.
#include <string>

#include "common/console.h"
#include "common/interrupt.h"
#include "common/limits.h"
#include "common/log.h"
#include "common/options.h"
#include "common/output_name.h"
#include "common/replace_file.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/process.h"
#include "vorplex/raster_check.h"
#include "vorplex/raster_export.h"
#include "vorplex/svg_writer.h"
#include "vorplex/verbose_log.h"

// Reads the drawing, writes the SVG, then optionally converts it to a JPG and checks it, and
// optionally removes the SVG, in that order; every failure along the way goes to vp::fatal or
// vp::quit with its message.
int main(int argc, char** argv) {
  vp::initConsole();
  vp::handleInterrupts();
  vp::handleSystemLimits(
      "Out of memory: the system refused to give the run more memory");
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
  // A status of zero or more is returned at once as the exit code; only a negative one lets the
  // run go on.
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
  vorplex::VerboseLog log;
  switch (
      vorplex::readDrawing(lines, verbose ? &log : nullptr, &drawing, &err)) {
    case vorplex::ReadResult::kEmpty:
      vp::fatal(vorplex::kEmptyFileMessage);
    case vorplex::ReadResult::kBadHeader:
      vp::fatal(vorplex::kBadHeaderMessage);
    // A line that is too long and a failed read share one message, with the reader's text in err
    // after it.
    case vorplex::ReadResult::kLineTooLong:
    case vorplex::ReadResult::kReadFailed:
      vp::fatal(vorplex::kReadFailedMessage + err);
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

  if (!nojpg) {
    const vorplex::Converter converter = vorplex::chooseConverter();
    // With no converter found, the run quits before any conversion file is prepared.
    if (converter == vorplex::Converter::kNone)
      vp::quit("No rsvg-convert binary found!");
    const std::string name = vorplex::converterName(converter);
    // With --verbose the converter's own complaint follows the message.
    std::string converterErrors;
    vorplex::ConverterFiles files;
    // The end removes what the converter made and puts an earlier JPG back.
    const auto conversionFailed = [&](const std::string& why) {
      vp::fatal("JPG conversion failed with error: " + why + "\n" +
                vorplex::converterReport(name, converterErrors));
    };
    if (!files.prepare(converter, names.svgName, names.jpgName, &err))
      conversionFailed(err);
    // Flush first: what the run printed so far reaches the user before a
    // conversion that may take long.
    vp::flushOut();
    // The steps run in order and stop at the first that fails, with its reason in err: run the
    // converter, confirm it wrote its output, take the image, then check the image against the JPG
    // name.
    if (!vorplex::runProgram(name, files.arguments(),
                             verbose ? &converterErrors : nullptr, &err,
                             files.environment()) ||
        !files.checkWritten(&err) || !files.takeImage(&err) ||
        !vorplex::checkRasterOutput(files.imageName(), names.jpgName, &err))
      conversionFailed(err);
    // Only here, after every check has passed, is the new image kept.
    files.keepImage();
    vp::printOut("Generated " + names.jpgName + " successfully.\n");
  }
  // This runs after the JPG step and also with --nojpg; with both flags no output file remains.
  if (nosvg) {
    if (!vp::removeFile(names.svgName, &err))
      vp::fatal("Failed to remove SVG file: " + err);
    vp::printOut("Removed " + names.svgName + " SVG file\n");
  }
  // Flushes the last messages before a normal exit.
  vp::flushOut();
  return 0;
}
