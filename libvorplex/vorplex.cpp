// libvorplex: the C calls of vorplex.h on the portable core. Every result
// is copied into memory of the C library's, so that vorplex_free() is
// free(); memory that runs out anywhere is VORPLEX_NO_MEMORY, with
// everything taken so far given back.
#include "libvorplex/vorplex.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "libvorplex/jobs.h"
#include "lint/checker.h"
#include "lint/rules.h"
#include "lint/diagnostic.h"

namespace {

// With size zero the pointer may be null, so an empty view is made without touching it.
std::string_view bytesOf(const char* data, size_t size) {
  return size == 0 ? std::string_view() : std::string_view(data, size);
}

// `text` in a buffer of the C library's, zero-terminated; false when
// there is no memory for it.
bool handOut(const std::string& text, char** out, size_t* outSize) {
  // One byte more than the text, for the terminator that *outSize leaves out: "abc" takes 4 bytes
  // and reports 3. Nothing is written through out unless the copy succeeds.
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  *out = copy;
  *outSize = text.size();
  return true;
}

vorplex_status finish(vorplex::JobEnd end, const std::string& output,
                      const vorplex::JobFailure& failure, char** out,
                      size_t* outSize) {
  // Either copy failing becomes VORPLEX_NO_MEMORY, with *out still null.
  switch (end) {
    case vorplex::JobEnd::kDone:
      return handOut(output, out, outSize) ? VORPLEX_OK : VORPLEX_NO_MEMORY;
    case vorplex::JobEnd::kFailed:
      return handOut(failure.message, out, outSize) ? VORPLEX_FAILED
                                                    : VORPLEX_NO_MEMORY;
    case vorplex::JobEnd::kNoMemory:
      break;
  }
  // kNoMemory, and any value the switch does not name, ends here.
  return VORPLEX_NO_MEMORY;
}

template <typename Job>
vorplex_status runJob(Job job, const char* in, size_t size, char** out,
                      size_t* outSize) {
  // The checks come before any write, so VORPLEX_INVALID leaves the caller's *out and *outSize
  // untouched.
  if ((in == nullptr && size != 0) || out == nullptr || outSize == nullptr)
    return VORPLEX_INVALID;
  *out = nullptr;
  *outSize = 0;
  std::string output;
  vorplex::JobFailure failure;
  // The JobEnd alone decides whether finish() copies the output or the failure's message.
  const vorplex::JobEnd end = job(bytesOf(in, size), &output, &failure);
  return finish(end, output, failure, out, outSize);
}

vorplex_severity severityOf(vplint::Severity severity) {
  switch (severity) {
    case vplint::Severity::kError:
      return VORPLEX_ERROR;
    case vplint::Severity::kWarning:
      return VORPLEX_WARNING;
    case vplint::Severity::kNote:
      break;
  }
  return VORPLEX_NOTE;
}

// The findings in one block of the C library's: the list, its records,
// then each record's texts, so that one free() gives it all back.
vorplex_findings* packFindings(const std::vector<vplint::Diagnostic>& found) {
  // Each record needs its rule name and message, each terminated: a 12-byte name and a 5-byte
  // message make 19 bytes. put() writes exactly these lengths.
  size_t texts = 0;
  for (const vplint::Diagnostic& d : found)
    texts += vplint::rule(d.rule).name.size() + 1 + d.message.size() + 1;
  const size_t head =
      sizeof(vorplex_findings) + found.size() * sizeof(vorplex_finding);
  // With no findings the block is just the list, so an empty result is still non-null and reads as
  // VORPLEX_OK.
  char* block = static_cast<char*>(std::malloc(head + texts));
  if (block == nullptr) return nullptr;
  auto* list = reinterpret_cast<vorplex_findings*>(block);
  auto* items = reinterpret_cast<vorplex_finding*>(block + sizeof *list);
  char* text = block + head;
  // Copies s and its terminator at the cursor, steps past both and returns the start, for a record
  // to point at.
  const auto put = [&text](std::string_view s) {
    const char* start = text;
    std::memcpy(text, s.data(), s.size());
    text[s.size()] = '\0';
    text += s.size() + 1;
    return start;
  };
  list->count = found.size();
  list->items = found.empty() ? nullptr : items;
  for (size_t i = 0; i < found.size(); ++i) {
    const vplint::Diagnostic& d = found[i];
    vorplex_finding& f = items[i];
    // Negative positions become 0, which the header reads as the whole file or the whole line.
    f.line = static_cast<unsigned long>(d.line < 0 ? 0 : d.line);
    f.column = static_cast<unsigned long>(d.column < 0 ? 0 : d.column);
    f.end_column = static_cast<unsigned long>(d.endColumn < 0 ? 0 : d.endColumn);
    f.severity = severityOf(d.severity);
    f.rule = put(vplint::rule(d.rule).name);
    f.message = put(d.message);
  }
  return list;
}

}  // namespace

extern "C" {

vorplex_status vorplex_render(const char* drawing, size_t size, char** out,
                              size_t* out_size) {
  return runJob(vorplex::renderBytes, drawing, size, out, out_size);
}

vorplex_status vorplex_import(const char* svg, size_t size, char** out,
                              size_t* out_size) {
  return runJob(vorplex::importBytes, svg, size, out, out_size);
}

vorplex_status vorplex_check(const char* bytes, size_t size, const char* name,
                             vorplex_findings** out) {
  if ((bytes == nullptr && size != 0) || out == nullptr) return VORPLEX_INVALID;
  *out = nullptr;
  try {
    const std::vector<vplint::Diagnostic> found =
        vplint::checkBytes(bytesOf(bytes, size), name == nullptr ? "" : name);
    *out = packFindings(found);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  // A null *out, from a caught exception or a failed packFindings(), means VORPLEX_NO_MEMORY.
  return *out == nullptr ? VORPLEX_NO_MEMORY : VORPLEX_OK;
}

const char* vorplex_version(void) { return VORPLEX_VERSION_TEXT; }

void vorplex_free(void* bytes) { std::free(bytes); }

// The records and texts live in the list's one block, so one free() releases them all.
void vorplex_free_findings(vorplex_findings* findings) { std::free(findings); }

}  // extern "C"
