/*
 * Keeps the text beside a sorted vector of line-start offsets whose first entry stays 0.
 * replaceAll rebuilds the vector with one scan. edit splices the text and fixes only the starts
 * the edit touches. offsetOf maps a protocol position to bytes through the line's text and byteAt.
 */
#include "lsp/text_document.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vplsp {
namespace {

// Appends to `*starts` the start of each line that begins inside `text`
// (behind a line feed), as offsets from `base`.
void addStarts(std::string_view text, size_t base,
               std::vector<size_t>* starts) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p));
    if (lf == nullptr) break;
    p = static_cast<const char*>(lf) + 1;
    // The recorded start is the byte after the line feed, so "a\n" adds 2 and gets an empty last
    // line.
    starts->push_back(base + static_cast<size_t>(p - text.data()));
  }
}

}  // namespace

TextDocument::TextDocument(std::string text) { replaceAll(std::move(text)); }

void TextDocument::replaceAll(std::string text) {
  text_ = std::move(text);
  starts_.assign(1, 0);
  addStarts(text_, 0, &starts_);
}

size_t TextDocument::lineStart(int64_t line) const {
  if (line < 0) return 0;
  if (line >= lineCount()) return text_.size();
  return starts_[static_cast<size_t>(line)];
}

std::string_view TextDocument::line(int64_t line) const {
  if (line < 0 || line >= lineCount()) return {};
  const size_t begin = starts_[static_cast<size_t>(line)];
  size_t end = line + 1 < lineCount()
                   ? starts_[static_cast<size_t>(line) + 1] - 1
                   : text_.size();
  // Only a carriage return right before the line feed, or as the text's final byte, is cut; one
  // inside a line stays.
  if (end > begin && text_[end - 1] == '\r') --end;
  return std::string_view(text_).substr(begin, end - begin);
}

size_t TextDocument::offsetOf(Position at, Encoding encoding) const {
  if (at.line < 0) return 0;
  if (at.line >= lineCount()) return text_.size();
  return lineStart(at.line) + byteAt(line(at.line), at.character, encoding);
}

void TextDocument::edit(Position from, Position to,
                        std::string_view replacement, Encoding encoding) {
  const size_t begin = offsetOf(from, encoding);
  const size_t end = std::max(begin, offsetOf(to, encoding));
  text_.replace(begin, end - begin, replacement);
  // The lines that start inside the replaced bytes go; those inside the
  // replacement come; those behind it move by the change in size.
  const auto first = std::upper_bound(starts_.begin(), starts_.end(), begin);
  // Starts in (begin, end] are removed. One equal to begin follows an untouched line feed and
  // stays, while one equal to end follows a replaced byte and goes. For "ab\ncd\nef" with starts
  // {0,3,6}, replacing bytes 1 to 7 removes 3 and 6.
  const auto last = std::upper_bound(first, starts_.end(), end);
  const ptrdiff_t delta = static_cast<ptrdiff_t>(replacement.size()) -
                          static_cast<ptrdiff_t>(end - begin);
  for (auto it = last; it != starts_.end(); ++it)
    *it = static_cast<size_t>(static_cast<ptrdiff_t>(*it) + delta);
  std::vector<size_t> added;
  addStarts(replacement, begin, &added);
  const auto at = starts_.erase(first, last);
  // The new starts lie in (begin, begin + replacement size], between the kept starts and the
  // shifted ones, so the vector stays sorted.
  starts_.insert(at, added.begin(), added.end());
}

}  // namespace vplsp
