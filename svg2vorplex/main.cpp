// svg2vorplex: an SVG document in, a drawing file of the same base name out.
#include <string>

#include "common/console.h"
#include "common/files.h"
#include "common/log.h"
#include "common/options.h"
#include "common/output_name.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"

int main(int argc, char** argv) {
  vp::initConsole();
  std::string fileFlag;
  bool verbose = false;
  vp::Options options;
  options.addText("file", "Path to the SVG file (required)", &fileFlag);
  options.addFlag("verbose", "Enable verbose output", &verbose);
  if (const int status = options.parseCommandLine(argc, argv); status >= 0)
    return status;
  if (fileFlag.empty())
    vp::quit("Usage: svg2vorplex --file input.svg [--verbose]");

  // The document goes straight into the reader's buffer: held once, and
  // read in one pass.
  svg2vorplex::XmlTokens decoder;
  size_t size = 0;
  std::string err;
  if (!vp::readWholeFile(
          fileFlag, [&](size_t capacity) { return decoder.room(capacity); },
          &size, &err))
    vp::fatal("Failed to read SVG file: " + err);

  // Every token straight into the translation.
  struct Translation : svg2vorplex::TokenSink {
    svg2vorplex::RunState state;
    void onToken(const svg2vorplex::Token& tok) override {
      svg2vorplex::translateToken(tok, &state);
    }
  } translation;
  svg2vorplex::RunState& state = translation.state;
  state.verbose = verbose;
  // As a rule the drawing is a fraction of its SVG: room reserved up front
  // (untouched until written) spares copying it at every growth.
  state.output.reserve(size / 2);
  state.output = "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5";
  // The end of the input and a malformed place end the reading alike.
  decoder.readAll(size, &translation);
  svg2vorplex::finishTranslation(&state);
  state.output += "\nVPEXIT";

  const std::string outFile = vp::outputName(fileFlag, ".vorplex");
  if (!vp::writeFileAtomically(outFile, state.output, 0644, &err))
    vp::fatal("Failed to write output file: " + err);
  vp::printOut("Generated " + outFile + " successfully\n");
  vp::flushOut();
  return 0;
}
