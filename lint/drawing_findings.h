// The checker's observer of the drawing reader: each event that shows a
// line passed over, a value read as 0 or a keyword gone astray becomes a
// finding on its line and column; outline assembly's view of the colour
// groups (through its own sink) gives the notes on rings and polygons.
#ifndef VORPLEX_LINT_DRAWING_FINDINGS_H_
#define VORPLEX_LINT_DRAWING_FINDINGS_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/picture.h"
#include "lint/segment_lines.h"
#include "vorplex/drawing.h"
#include "vorplex/outline.h"
#include "vorplex/reading_events.h"

namespace vplint {

class DrawingFindings final : public vorplex::ReadingObserver {
 public:
  // Findings go to `*out` (in the order met, not sorted); with `picture`,
  // what the reader takes in is gathered there too.
  DrawingFindings(std::vector<Diagnostic>* out, Picture* picture);
  ~DrawingFindings() override;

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
  // A sink for the renderer's own trace of `drawing`, read completely, to
  // be handed it beside the renderer's: where fill mode is in force, that
  // trace is the one the notes need, and traceOutlines() then uses what it
  // saw instead of tracing again. Null where it is not (fill mode off).
  vorplex::OutlineSink* outlineWatcher(const vorplex::Drawing& drawing);

  bool sawExit() const { return exitLine_ > 0; }
  int64_t lastLine() const { return lineNum_; }

 private:
  void add(Severity severity, std::string_view at, std::string message,
           std::string_view rule);
  int64_t columnOf(std::string_view text) const;
  void flushPending(std::string_view tail);

  std::vector<Diagnostic>* out_;
  Picture* picture_;
  bool isV2_ = false;
  bool fillMode_ = false;
  int64_t fillLine_ = 0;  // the last "VPFILL" that took effect
  int64_t height_ = 480;
  // width, height, margins, font size, curve strength, as Setting counts
  int64_t settings_[6] = {640, 480, 20, 20, 16, 5};
  int64_t lineNum_ = 1;
  std::string_view raw_;
  vorplex::LineKind kind_ = vorplex::LineKind::kSegment;
  bool quiet_ = false;  // this line's finding is said already
  Diagnostic pending_;  // a keyword finding awaiting its outcome
  bool hasPending_ = false;
  int64_t exitLine_ = 0;
  int64_t drawnCount_ = 0;   // shapes and segments so far
  int64_t firstDrawn_ = 0;   // the line of the first of them
  SegmentLines segmentLines_;  // the line of each segment
  class GroupView;
  std::unique_ptr<GroupView> watched_;  // the renderer's trace, when seen
};

}  // namespace vplint

#endif  // VORPLEX_LINT_DRAWING_FINDINGS_H_
