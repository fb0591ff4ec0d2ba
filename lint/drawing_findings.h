// The checker's observer of the drawing reader: each event that shows a
// line passed over, a value read as 0 or a keyword gone astray becomes a
// finding on its line and column; outline assembly's view of the colour
// groups (through its own sink) gives the notes on rings and polygons.
#ifndef VORPLEX_LINT_DRAWING_FINDINGS_H_
#define VORPLEX_LINT_DRAWING_FINDINGS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/picture.h"
#include "lint/place_order.h"
#include "vorplex/drawing.h"
#include "vorplex/reading_events.h"

namespace vplint {

// The line of each segment, in file order, kept as runs of segments on
// consecutive lines: a few words for the usual drawing, however long.
class SegmentLines {
 public:
  void push(int64_t line);
  // The line of segment `i` (< the number pushed).
  int64_t lineOf(size_t i) const;

 private:
  struct Run {
    size_t first;  // its first segment
    int64_t line;  // and that one's line
  };
  std::vector<Run> runs_;
  size_t count_ = 0;
  int64_t last_ = 0;
};

class DrawingFindings final : public vorplex::ReadingObserver {
 public:
  // Findings go to `*out`, which is told as each line begins that the
  // lines before it are settled; with `picture`, what the reader takes in
  // is gathered there too.
  DrawingFindings(PlaceOrder* out, Picture* picture);

  void header(bool isV2) override;
  void badHeader(std::string_view line) override;
  void line(int64_t number, std::string_view raw, std::string_view trimmed,
            vorplex::LineKind kind) override;
  void setting(vorplex::Setting which, int64_t value) override;
  void settingIgnored(vorplex::Setting which, std::string_view text) override;
  void caption(bool top, std::string_view text, bool quoted) override;
  void fill(bool on) override;
  void skipped(vorplex::Skip why, std::string_view text, size_t count) override;
  void colorIgnored(std::string_view text, size_t count) override;
  void readAsZero(vorplex::Piece piece, std::string_view text,
                  int64_t value) override;
  void shape(bool circle, int64_t x, int64_t flippedY, int64_t size,
             vorplex::Rgb color, bool filled) override;
  void segment(const vorplex::ColoredLine& segment) override;

  // After the reader: the file was empty, or a line could not be read.
  void empty();
  void readFailed(const std::string& reason);
  // After "VPEXIT": `count` more lines that are not read (`counted` false
  // when one of them was too long to count on).
  void afterExit(int64_t count, bool counted);
  // After a complete read: the notes from outline assembly on `drawing`.
  // It is traced with fill mode on, to see the rings that fill mode off
  // keeps as curves; `drawing.fillMode` is as read again afterwards.
  void traceOutlines(vorplex::Drawing* drawing);

  bool sawExit() const { return exitLine_ > 0; }
  int64_t lastLine() const { return lineNum_; }

 private:
  // A finding of `id` on this line at `at` (a part of the line's text, or
  // else its first column).
  void add(RuleId id, std::string_view at, std::string message);
  // True, and counted as unshown, when the sink shows no more findings of
  // `id`: a line repeated a million times need not word each one.
  bool folded(RuleId id);
  int64_t columnOf(std::string_view text) const;
  void flushPending(std::string_view tail);
  void note(int64_t line, std::string message, RuleId id);
  std::string fillOffReason() const;
  // The colour of a drawn line, whose shape or segment text is `text`:
  // components outside the bytes, and pieces after a second "..".
  void checkColor(std::string_view text, vorplex::Rgb color);
  class GroupNotes;

  PlaceOrder* out_;
  Picture* picture_;
  bool isV2_ = false;
  bool fillMode_ = false;
  int64_t fillLine_ = 0;  // the last "VPFILL" that took effect
  int64_t height_;        // the one segments are flipped with so far
  // width, height, margins, font size, curve strength, as Setting counts
  int64_t settings_[6];
  int64_t lineNum_ = 1;
  bool headerRead_ = false;
  std::string_view raw_;
  std::string_view trimmed_;
  bool sizeUnread_ = false;          // this line's size is said to read as 0
  bool colorUnread_ = false;         // and a component of its colour
  int64_t captionLine_[2] = {0, 0};  // the last top, bottom caption line
  std::string captionText_[2];       // and its text
  vorplex::LineKind kind_ = vorplex::LineKind::kSegment;
  bool quiet_ = false;  // this line's finding is said already
  Diagnostic pending_;  // a keyword finding awaiting its outcome
  bool hasPending_ = false;
  int64_t exitLine_ = 0;
  int64_t drawnCount_ = 0;     // shapes and segments so far
  int64_t firstDrawn_ = 0;     // the line of the first of them
  SegmentLines segmentLines_;  // the line of each segment
};

}  // namespace vplint

#endif  // VORPLEX_LINT_DRAWING_FINDINGS_H_
