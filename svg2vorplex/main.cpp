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

  vp::FileBytes file;
  std::string err;
  if (!vp::readWholeFile(fileFlag, &file, &err))
    vp::fatal("Failed to read SVG file: " + err);

  const std::string_view data = file.view();
  svg2vorplex::XmlTokens decoder(data);
  svg2vorplex::RunState state;
  state.verbose = verbose;
  // As a rule the drawing is a fraction of its SVG: room reserved up front
  // (untouched until written) spares copying it at every growth.
  state.output.reserve(data.size() / 2);
  state.output = "VPFILE VERSION 2\nVPMARGIN 20 20\nVPFONTSIZE 16\nVPCURVE 5";
  // The end of the input and a malformed place end the loop alike.
  while (const svg2vorplex::Token* tok = decoder.next())
    if (tok->kind == svg2vorplex::TokenKind::kStartElement)
      svg2vorplex::translateElement(*tok, &decoder, &state);
  state.output += "\nVPEXIT";

  const std::string outFile = vp::outputName(fileFlag, ".vorplex");
  if (!vp::writeFileAtomically(outFile, state.output, 0644, &err))
    vp::fatal("Failed to write output file: " + err);
  vp::printOut("Generated " + outFile + " successfully\n");
  vp::flushOut();
  return 0;
}
