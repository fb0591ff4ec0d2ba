// What the drawing reader does with each line, told to an observer as it
// happens: the line's kind, each setting, caption, shape and segment it
// takes in, and each line, value or piece it passes over or reads as 0.
// The renderer's --verbose lines are one observer (VerboseLog), the
// checker another. Every text an event gets is a view into the raw line
// of the last line() call, valid during the call, so that its byte column
// is text.data() - raw.data() + 1.
#ifndef VORPLEX_VORPLEX_READING_EVENTS_H_
#define VORPLEX_VORPLEX_READING_EVENTS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "vorplex/geometry.h"

namespace vorplex {

// What a body line is, by the keyword it begins with.
enum class LineKind {
  kEndMarker,   // "VPEXIT"
  kWidth,       // "VPRESDEFINEX"
  kHeight,      // "VPRESDEFINEY"
  kMargin,      // "VPMARGIN"
  kFontSize,    // "VPFONTSIZE"
  kCurve,       // "VPCURVE"
  kTopText,     // "VPTXT.Top"
  kBottomText,  // "VPTXT.Bottom"
  kFill,        // "VPFILL", version 2 only
  kCircle,      // "VPCIRCLE", version 2 only
  kSquare,      // "VPSQUARE", version 2 only
  kSegment,     // every other line
};

// A setting a numeric directive stores.
enum class Setting {
  kWidth,
  kHeight,
  kMarginTop,
  kMarginBottom,
  kFontSize,
  kCurveStrength,
};

// The setting as the checker and the language server name it to a user.
//   settingName(Setting::kMarginTop) is "the top margin"
inline std::string_view settingName(Setting which) {
  switch (which) {
    case Setting::kWidth:
      return "the width";
    case Setting::kHeight:
      return "the height";
    case Setting::kMarginTop:
      return "the top margin";
    case Setting::kMarginBottom:
      return "the bottom margin";
    case Setting::kFontSize:
      return "the font size";
    case Setting::kCurveStrength:
      return "the curve strength";
  }
  return "the setting";
}

// Which value of a shape or segment line a piece is.
enum class Piece { kX1, kY1, kX2, kY2, kX, kY, kSize, kRed, kGreen, kBlue };

// Why a line has no effect at all.
enum class Skip {
  kFieldCount,  // a directive without its number of fields; `count` fields
  kFillValue,   // "VPFILL" with a value neither ON nor OFF; `text` is it
  kNoBlank,     // a shape line without a blank after its keyword
  kValueCount,  // a shape or segment with `count` values, not 3 or 4;
                // `text` is the part in front of the colour suffix
};

class ReadingObserver {
 public:
  virtual ~ReadingObserver() = default;

  // The header line was one of the two; `isV2` for "VPFILE VERSION 2".
  virtual void header(bool isV2) = 0;
  // The header line was neither: the read ends there.
  virtual void badHeader(std::string_view line) = 0;
  // Each body line, "VPEXIT" included, before it is applied: its number in
  // the file, the line as read and trimmed, and its kind.
  virtual void line(int64_t number, std::string_view raw,
                    std::string_view trimmed, LineKind kind) = 0;
  // A valid value stored.
  virtual void setting(Setting which, int64_t value) = 0;
  // A directive value that is no valid number: the setting keeps its value.
  virtual void settingIgnored(Setting which, std::string_view text) = 0;
  // A caption line; `quoted` when it holds two apostrophes or more.
  virtual void caption(bool top, std::string_view text, bool quoted) = 0;
  // "VPFILL ON" or "VPFILL OFF".
  virtual void fill(bool on) = 0;
  // The line has no effect, for `why`.
  virtual void skipped(Skip why, std::string_view text, size_t count) = 0;
  // A colour suffix without three pieces (`count` of them): black.
  virtual void colorIgnored(std::string_view text, size_t count) = 0;
  // A piece that is no valid number, read as `value` (0, or the nearest
  // end of the range for a number outside it).
  virtual void readAsZero(Piece piece, std::string_view text,
                          int64_t value) = 0;
  // A circle (else a square) drawn: x, the flipped y of its centre (the
  // square's lower left corner), its radius or side, colour, fill.
  virtual void shape(bool circle, int64_t x, int64_t flippedY, int64_t size,
                     Rgb color, bool filled) = 0;
  // A segment kept, as stored.
  virtual void segment(const ColoredLine& segment) = 0;
};

}  // namespace vorplex

#endif  // VORPLEX_VORPLEX_READING_EVENTS_H_
