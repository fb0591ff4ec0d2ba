// The renderer's --verbose lines: what the drawing reader does with each
// line, printed on standard output as it happens.
#ifndef VORPLEX_VORPLEX_VERBOSE_LOG_H_
#define VORPLEX_VORPLEX_VERBOSE_LOG_H_

#include <string>

#include "vorplex/reading_events.h"

namespace vorplex {

// Prints "Detected VPFILE VERSION 2", "Processing line 2: ...", "Set width
// to 800", "Added circle at (...) ...", "Skipping malformed line: ..." and
// the rest, each with its line feed, and nothing for what has no message.
class VerboseLog final : public ReadingObserver {
 public:
  void header(bool isV2) override;
  void badHeader(std::string_view) override {}
  void line(int64_t number, std::string_view raw, std::string_view trimmed,
            LineKind kind) override;
  void setting(Setting which, int64_t value) override;
  void settingIgnored(Setting, std::string_view) override {}
  void caption(bool top, std::string_view text, bool quoted) override;
  void fill(bool on) override;
  void skipped(Skip why, std::string_view text, size_t count) override;
  void colorIgnored(std::string_view, size_t) override {}
  void readAsZero(Piece, std::string_view, int64_t) override {}
  void shape(bool circle, int64_t x, int64_t flippedY, int64_t size, Rgb color,
             bool filled) override;
  void segment(const ColoredLine&) override {}

 private:
  LineKind kind_ = LineKind::kSegment;  // of the line being read
  std::string message_;                 // reused for every line
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_VERBOSE_LOG_H_
