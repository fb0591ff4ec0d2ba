#include "lint/report_formats.h"

#include <gtest/gtest.h>

#include <string>

namespace vplint {
namespace {

TEST(JsonString, EscapesAndRepairsWhatJsonCannotHold) {
  const struct {
    std::string text, want;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"\t\n\r", "\"\\t\\n\\r\""},
      {std::string("\x01\x1F\x7F", 3), "\"\\u0001\\u001f\\u007f\""},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "\"Gr\xC3\xBC\xC3\x9F"
       "e\""},  // UTF-8 kept
      {"Gr\xFC\xDF"
       "e",
       "\"Gr\xEF\xBF\xBD\xEF\xBF\xBD"
       "e\""},  // Latin-1
      // As browsers decode them: one U+FFFD for each run that could begin
      // a character, one for each other byte.
      {"\xE2\x80", "\"\xEF\xBF\xBD\""},
      {"\xE2\x80"
       "a\xF0\x9F\x98",
       "\"\xEF\xBF\xBD"
       "a\xEF\xBF\xBD\""},
      {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {std::string("a\0b", 3), "\"a\\u0000b\""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, jsonString(c.text)) << c.text;
}

TEST(SourceExcerpt, PutsTheCaretUnderTheColumn) {
  const struct {
    const char* line;
    int64_t column, endColumn;
    const char* want;
  } cases[] = {
      {"VPCIRCLE 1, 2", 12, 14, "VPCIRCLE 1, 2\n           ^~\n"},
      {"1,2,3", 1, 0, "1,2,3\n^\n"},
      {"1,2,3", 1, 6, "1,2,3\n^~~~~\n"},
      // Tabs stay tabs, so the caret stands under its byte in any tab width.
      {"\tVPFILL x", 9, 10, "\tVPFILL x\n\t       ^\n"},
      // A character of two bytes is one place.
      {"\xC2\xA0"
       "1,x",
       5, 6,
       "\xC2\xA0"
       "1,x\n   ^\n"},
      // Behind the end of the line (a value missing there).
      {"1,2,", 6, 0, "1,2,\n     ^\n"},
      {"", 1, 0, "\n^\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.want, sourceExcerpt(c.line, c.column, c.endColumn)) << c.line;
}

// A document on one long line is shown around the finding, not whole.
TEST(SourceExcerpt, ShowsALongLineAroundTheColumn) {
  const std::string ell = "\xE2\x80\xA6";
  const std::string line =
      std::string(1000, 'a') + "<bad/>" + std::string(1000, 'b');
  const std::string got = sourceExcerpt(line, 1001, 1007);
  const std::string want = ell + std::string(60, 'a') + "<bad/>" +
                           std::string(94, 'b') + ell + "\n" +
                           std::string(61, ' ') + "^~~~~~\n";
  EXPECT_EQ(want, got);
  // Near the start: no cut in front.
  EXPECT_EQ(std::string(160, 'a') + ell + "\n" + std::string(9, ' ') + "^\n",
            sourceExcerpt(std::string(300, 'a'), 10, 0));
  // A cut never splits a character: "é" is two bytes, so what is shown
  // is whole characters (and the two marks).
  std::string accents;
  for (int i = 0; i < 200; ++i) accents += "\xC3\xA9";
  const std::string part = sourceExcerpt(accents, 201, 0);
  const std::string shown = part.substr(0, part.find('\n'));
  ASSERT_EQ(ell, shown.substr(0, 3));
  ASSERT_EQ(ell, shown.substr(shown.size() - 3));
  const std::string_view inner(shown.data() + 3, shown.size() - 6);
  for (size_t i = 0; i < inner.size(); i += 2)
    ASSERT_EQ("\xC3\xA9", inner.substr(i, 2)) << "byte " << i << ": " << shown;
}

TEST(UriReference, EncodesAllButUnreservedBytesAndSlashes) {
  const struct {
    const char* path;
    const char* want;
  } cases[] = {
      {"plan.vorplex", "plan.vorplex"},
      {"my plans/a b.svg", "my%20plans/a%20b.svg"},
      {"100%#?.svg", "100%25%23%3F.svg"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e.svg",
       "Gr%C3%BC%C3%9Fe.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.want, uriReference(c.path)) << c.path;
}

TEST(JsonFinding, GivesTheEndColumnOnlyWhereKnown) {
  EXPECT_EQ(
      "{\"file\": \"a b\", \"line\": 3, \"column\": 2, \"endColumn\": 5, "
      "\"severity\": \"warning\", \"rule\": \"read-as-zero\", \"message\": "
      "\"`1.5`\"}\n",
      jsonFinding("a b",
                  makeDiagnostic(RuleId::kReadAsZero, 3, 2, 5, "`1.5`")));
  EXPECT_EQ(
      "{\"file\": \"-\", \"line\": 1, \"column\": 1, \"severity\": \"error\", "
      "\"rule\": \"empty-file\", \"message\": \"e\"}\n",
      jsonFinding("-", makeDiagnostic(RuleId::kEmptyFile, 1, 1, 0, "e")));
}

}  // namespace
}  // namespace vplint
