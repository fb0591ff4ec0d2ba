/*
 * Tests publishDiagnostics and findingEnd: the notification's ranges in each client encoding,
 * disabled rules, a closed document, and where value and whole-line findings end.
 */
#include "lsp/diagnostics.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/json.h"

namespace vplsp {
namespace {

// Builds a job with a fixed uri and version 7 and the given text, encoding and disabled rule
// names; closed stays false.
CheckJob job(std::string text, Encoding encoding = Encoding::kUtf16,
             std::set<std::string> disabled = {}) {
  CheckJob j;
  j.uri = "file:///p.vorplex";
  j.version = 7;
  j.text = std::make_shared<const std::string>(std::move(text));
  j.disabled = std::make_shared<const std::set<std::string>>(disabled);
  j.encoding = encoding;
  return j;
}

// "line:from-to code severity" for each diagnostic of the notification.
std::string ranges(const std::string& message) {
  const Json m = parseJson(message);
  std::string out;
  // The notification is parsed back so the test reads ranges, not JSON text; only the start line
  // is printed, as every finding here stays on one line.
  for (const Json& d : m["params"]["diagnostics"])
    out += std::to_string(d["range"]["start"]["line"].get<int>()) + ":" +
           std::to_string(d["range"]["start"]["character"].get<int>()) + "-" +
           std::to_string(d["range"]["end"]["character"].get<int>()) + " " +
           d["code"].get<std::string>() + " " +
           std::to_string(d["severity"].get<int>()) + "; ";
  return out;
}

// The line whose first value is four bytes shows the unit conversion: its read-as-zero finding
// ends at 2 in UTF-16, 1 in UTF-32 and 4 in UTF-8. With read-as-zero disabled, the same line's
// color-suffix finding is still placed, from byte 13 behind the "..". An empty text still gives an
// empty-file error at 0:0-0.
TEST(PublishDiagnostics, PlacesEachFindingInTheClientsUnits) {
  const std::string v2 = "VPFILE VERSION 2\n";
  const struct {
    std::string text;
    Encoding encoding;
    std::set<std::string> disabled;
    const char* ranges;
  } cases[] = {
      {v2 + "10,2x,30,40\n", Encoding::kUtf16, {}, "1:3-5 read-as-zero 2; "},
      {v2 + "VPSQAURE 1,2,3\n",
       Encoding::kUtf16,
       {},
       "1:0-8 unknown-keyword 2; "},
      // The checker names the whole line, its trailing space too.
      {"VPFILE VERSION 2 \n", Encoding::kUtf16, {}, "0:0-17 header 1; "},
      {v2 + "10,2x,30,40..1,2\n",
       Encoding::kUtf16,
       {"read-as-zero"},
       "1:13-16 color-suffix 2; "},
      {"VPFILE VERSION 2\r\n\xF0\x9F\x8E\xA8,1,2,3\r\n",
       Encoding::kUtf16,
       {},
       "1:0-2 read-as-zero 2; "},
      {"VPFILE VERSION 2\r\n\xF0\x9F\x8E\xA8,1,2,3\r\n",
       Encoding::kUtf32,
       {},
       "1:0-1 read-as-zero 2; "},
      {"VPFILE VERSION 2\r\n\xF0\x9F\x8E\xA8,1,2,3\r\n",
       Encoding::kUtf8,
       {},
       "1:0-4 read-as-zero 2; "},
      {"", Encoding::kUtf16, {}, "0:0-0 empty-file 1; "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.ranges,
              ranges(publishDiagnostics(job(c.text, c.encoding, c.disabled))))
        << c.text;
}

// The whole message is compared as text, with the keys in sorted order. The closed document's
// notification keeps the uri but has no version and no diagnostics, though its text has a finding.
TEST(PublishDiagnostics, IsTheProtocolsNotification) {
  EXPECT_EQ(
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
      R"("params":{"diagnostics":[{"code":"read-as-zero","message":)"
      R"("`x`: no number; x1 reads as 0","range":{"end":{"character":1,)"
      R"("line":1},"start":{"character":0,"line":1}},"severity":2,"source":)"
      R"("vorplex-lint"}],"uri":"file:///p.vorplex","version":7}})",
      publishDiagnostics(job("VPFILE VERSION 2\nx,1,2,3\n")));
  CheckJob closed = job("VPFILE VERSION 2\nx,1,2,3\n");
  closed.closed = true;
  EXPECT_EQ(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics",)"
            R"("params":{"diagnostics":[],"uri":"file:///p.vorplex"}})",
            publishDiagnostics(closed));
}

// Value rules stop at a comma or "..", while other rules run to the line end less its trailing
// blanks; a column at or past the end gives the line's size.
TEST(FindingEnd, CoversTheValueOrTheRestOfTheLine) {
  const struct {
    std::string_view line;
    size_t column;
    std::string_view rule;
    size_t end;
  } cases[] = {
      {"10,2x,30,40", 3, "read-as-zero", 5},
      {"10,2x..1,2,3", 3, "read-as-zero", 5},
      {"VPFONTSIZE 16px", 11, "unit-suffix", 15},
      {"VPSQAURE 1,2,3  ", 0, "unknown-keyword", 8},
      {"VPSQAURE 1,2,3  ", 0, "field-count", 14},
      {"1,2,3,4..1,2", 9, "color-suffix", 12},
      {"a,,b", 2, "read-as-zero", 3},  // an empty value: one byte
      {"", 0, "header", 0},
      {"abc", 9, "header", 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.end, findingEnd(c.line, c.column, c.rule))
        << c.line << " " << c.column << " " << c.rule;
}

}  // namespace
}  // namespace vplsp
