// An open document as the client edits it: the whole text and where each
// line starts, changed in place by the client's edits (a range in the
// negotiated encoding, or the whole text) without a pass over all of it.
#ifndef VORPLEX_LSP_TEXT_DOCUMENT_H_
#define VORPLEX_LSP_TEXT_DOCUMENT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lsp/positions.h"

namespace vplsp {

// A place as the protocol gives it: line and character from 0.
struct Position {
  int64_t line;
  int64_t character;  // in the units of the document's encoding
};

class TextDocument {
 public:
  TextDocument() : TextDocument(std::string()) {}
  explicit TextDocument(std::string text);

  const std::string& text() const { return text_; }
  // Lines as the drawing reader cuts them: at each line feed, a carriage
  // return before it belonging to the line end. Text that ends in a line
  // feed has an empty last line behind it, as editors show it.
  int64_t lineCount() const { return static_cast<int64_t>(starts_.size()); }
  // Line `line` (from 0) without its line end; empty past the last line.
  std::string_view line(int64_t line) const;
  // The byte offset of line `line`'s start; the text's size past the end.
  size_t lineStart(int64_t line) const;
  // The byte offset of `at`: a line past the last one is the end of the
  // text, a character past the end of its line that line's end.
  size_t offsetOf(Position at, Encoding encoding) const;

  // Replaces the text between `from` and `to` (`to` before `from` counts as
  // `from`) with `replacement`.
  void edit(Position from, Position to, std::string_view replacement,
            Encoding encoding);
  // Replaces the whole text.
  void replaceAll(std::string text);

 private:
  std::string text_;
  std::vector<size_t> starts_;  // the byte offset of each line's start
};

}  // namespace vplsp

#endif  // VORPLEX_LSP_TEXT_DOCUMENT_H_
