#include "lsp/text_document.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// Every line of `doc`, each followed by "|".
std::string lines(const TextDocument& doc) {
  std::string out;
  for (int64_t i = 0; i < doc.lineCount(); ++i)
    out += std::string(doc.line(i)) + "|";
  return out;
}

TEST(TextDocument, CutsLinesAsTheReaderDoes) {
  const struct {
    const char* text;
    const char* lines;
  } cases[] = {
      {"", "|"},
      {"a", "a|"},
      {"a\n", "a||"},
      {"a\r\nb\r\n", "a|b||"},
      {"a\rb\n", "a\rb||"},  // a lone carriage return is inside the line
      {"a\r", "a|"},         // as the very last byte, a line end
      {"\n\n", "|||"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.lines, lines(TextDocument(c.text))) << c.text;
}

TEST(TextDocument, EditsARangeAndKeepsTheLinesInStep) {
  const struct {
    const char* text;
    Position from, to;
    const char* replacement;
    const char* after;
  } cases[] = {
      {"ab\ncd\nef", {1, 1}, {1, 1}, "X", "ab\ncXd\nef"},
      {"ab\ncd\nef", {0, 1}, {2, 1}, "", "af"},
      {"ab\ncd\nef", {0, 2}, {1, 0}, "", "abcd\nef"},
      {"ab\ncd\nef", {1, 0}, {1, 2}, "1\n2\n3", "ab\n1\n2\n3\nef"},
      {"ab\ncd", {1, 2}, {1, 2}, "\n", "ab\ncd\n"},
      {"ab\ncd", {5, 0}, {9, 0}, "!", "ab\ncd!"},    // past the end
      {"ab\ncd", {0, 99}, {0, 99}, "!", "ab!\ncd"},  // past the line
      {"ab\ncd", {1, 1}, {0, 1}, "!", "ab\nc!d"},    // `to` before `from`
      {"\xF0\x9F\x8E\xA8x\n", {0, 2}, {0, 3}, "y", "\xF0\x9F\x8E\xA8y\n"},
  };
  for (const auto& c : cases) {
    TextDocument doc(c.text);
    doc.edit(c.from, c.to, c.replacement, Encoding::kUtf16);
    EXPECT_EQ(c.after, doc.text()) << c.text << " / " << c.replacement;
    // The line index is what a fresh document of the new text has.
    EXPECT_EQ(lines(TextDocument(c.after)), lines(doc)) << c.text;
  }
}

TEST(TextDocument, ManyEditsAgreeWithAFreshReading) {
  TextDocument doc("VPFILE VERSION 2\n1,2,3,4\n");
  std::string expected = doc.text();
  for (int i = 0; i < 200; ++i) {
    const int64_t line = (i * 7) % (doc.lineCount() + 1);
    const std::string text = i % 3 == 0 ? "\n" : i % 3 == 1 ? "x\ny" : "z";
    const size_t at = doc.offsetOf({line, i % 4}, Encoding::kUtf16);
    const size_t end = doc.offsetOf({line + i % 2, 1}, Encoding::kUtf16);
    expected.replace(at, std::max(at, end) - at, text);
    doc.edit({line, i % 4}, {line + i % 2, 1}, text, Encoding::kUtf16);
    ASSERT_EQ(expected, doc.text()) << i;
    ASSERT_EQ(lines(TextDocument(expected)), lines(doc)) << i;
  }
}

}  // namespace
}  // namespace vplsp
