#include "libvorplex/jobs.h"

#include <new>
#include <stdexcept>

#include "common/output_file.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"
#include "vorplex/svg_writer.h"

namespace vorplex {
namespace {

JobEnd fail(JobFailure* failure, int64_t line, std::string message) {
  failure->message = std::move(message);
  failure->line = line;
  return JobEnd::kFailed;
}

JobEnd render(std::string_view bytes, std::string* svg, JobFailure* failure) {
  LineReader lines;
  lines.openMemory(bytes);
  Drawing drawing;
  std::string err;
  // The renderer's own fatal messages, as its main words them.
  switch (readDrawing(lines, nullptr, &drawing, &err)) {
    case ReadResult::kEmpty:
      return fail(failure, 1, "File is empty!");
    case ReadResult::kBadHeader:
      return fail(failure, 1, "Invalid file header!");
    case ReadResult::kLineTooLong:
    case ReadResult::kReadFailed:
      return fail(failure, lines.lineNumber() + 1,
                  "Error reading file: " + err);
    case ReadResult::kDone:
      break;
  }
  svg->clear();
  vp::OutputFile out(svg);
  writeDocument(drawing, &out);
  out.finish(&err);  // in memory: always succeeds
  return JobEnd::kDone;
}

JobEnd import(std::string_view bytes, std::string* drawing,
              JobFailure* failure) {
  svg2vorplex::XmlTokens decoder;
  decoder.loadBytes(bytes);
  std::string err;
  switch (svg2vorplex::importDocument(&decoder, nullptr, drawing, &err)) {
    case svg2vorplex::ReadEnd::kRead:
      return JobEnd::kDone;
    case svg2vorplex::ReadEnd::kNoMemory:
      fail(failure, 0, "Failed to read SVG file: " + err);
      return JobEnd::kNoMemory;
    case svg2vorplex::ReadEnd::kFailed:
      break;
  }
  return fail(failure, 0, "Failed to read SVG file: " + err);
}

// Memory that runs out inside the core, where no new handler ends the run,
// ends the job instead; everything it held is freed on the way out.
template <typename Job>
JobEnd guarded(Job job, JobFailure* failure) {
  try {
    return job();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {  // a string longer than memory
  }
  failure->line = 0;
  failure->message.clear();  // frees, and asks for nothing
  return JobEnd::kNoMemory;
}

}  // namespace

JobEnd renderBytes(std::string_view drawing, std::string* svg,
                   JobFailure* failure) {
  return guarded([&] { return render(drawing, svg, failure); }, failure);
}

JobEnd importBytes(std::string_view svg, std::string* drawing,
                   JobFailure* failure) {
  return guarded([&] { return import(svg, drawing, failure); }, failure);
}

}  // namespace vorplex
