/*
 * Prints a line on standard output for each reading event that has a message, building most of
 * them in the reused message_. line records the kind of the line being read, and skipped uses that
 * kind to word its message, so for any one line, line must be called before skipped. Events
 * without a message have empty bodies in the class.
 */
#include "vorplex/verbose_log.h"

#include "common/console.h"
#include "common/decimal.h"

namespace vorplex {

void VerboseLog::header(bool isV2) {
  vp::printOut(isV2 ? "Detected VPFILE VERSION 2\n"
                    : "Detected VORPLEX FILE FORMAT V1\n");
}

void VerboseLog::line(int64_t number, std::string_view /*raw*/,
                      std::string_view trimmed, LineKind kind) {
  // Kept for skipped, which receives no line kind of its own.
  kind_ = kind;
  message_ = "Processing line ";
  vp::appendDecimal(message_, number);
  message_ += ": ";
  message_.append(trimmed);
  message_ += '\n';
  vp::printOut(message_);
  // The end marker gets an extra line after its usual Processing message.
  if (kind == LineKind::kEndMarker)
    vp::printOut("Found VPEXIT, stopping parse.\n");
}

void VerboseLog::setting(Setting which, int64_t value) {
  switch (which) {
    case Setting::kWidth:
      message_ = "Set width to ";
      break;
    case Setting::kHeight:
      message_ = "Set height to ";
      break;
    case Setting::kMarginTop:
      message_ = "Set marginTop to ";
      break;
    case Setting::kMarginBottom:
      message_ = "Set marginBottom to ";
      break;
    case Setting::kFontSize:
      message_ = "Set fontSize to ";
      break;
    case Setting::kCurveStrength:
      message_ = "Set curveStrength to ";
      break;
  }
  vp::appendDecimal(message_, value);
  message_ += '\n';
  vp::printOut(message_);
}

void VerboseLog::caption(bool top, std::string_view text, bool /*quoted*/) {
  // Only the text is printed; whether it was quoted is not shown.
  message_ = top ? "Set topText: " : "Set bottomText: ";
  message_.append(text);
  message_ += '\n';
  vp::printOut(message_);
}

void VerboseLog::fill(bool on) {
  vp::printOut(on ? "Fill mode enabled\n" : "Fill mode disabled\n");
}

void VerboseLog::skipped(Skip why, std::string_view text, size_t /*count*/) {
  // Any kind other than a circle is worded as a square in the messages below.
  const bool circle = kind_ == LineKind::kCircle;
  switch (why) {
    case Skip::kFieldCount:
    case Skip::kFillValue:
      return;  // directives pass over in silence
    // A missing blank is reported by shape alone, without the line's text.
    case Skip::kNoBlank:
      vp::printOut(circle ? "Skipping malformed VPCIRCLE line\n"
                          : "Skipping malformed VPSQUARE line\n");
      return;
    case Skip::kValueCount:
      // Segment lines print the offending text; shape lines print a fixed message chosen by their
      // kind.
      if (kind_ == LineKind::kSegment) {
        message_ = "Skipping malformed line: ";
        message_.append(text);
        message_ += '\n';
        vp::printOut(message_);
      } else {
        vp::printOut(circle ? "Skipping malformed VPCIRCLE parameters\n"
                            : "Skipping malformed VPSQUARE parameters\n");
      }
      return;
  }
}

void VerboseLog::shape(bool circle, int64_t x, int64_t flippedY, int64_t size,
                       Rgb color, bool filled) {
  // For example, a filled circle at x 1, flipped y 2, radius 3 and colour 4,5,6 prints "Added
  // circle at (1,2) radius 3 color rgb(4,5,6) fillMode true".
  message_ = circle ? "Added circle at (" : "Added square at (";
  vp::appendDecimal(message_, x);
  message_ += ',';
  vp::appendDecimal(message_, flippedY);
  message_ += circle ? ") radius " : ") size ";
  vp::appendDecimal(message_, size);
  message_ += " color rgb(";
  vp::appendDecimal(message_, color.R);
  message_ += ',';
  vp::appendDecimal(message_, color.G);
  message_ += ',';
  vp::appendDecimal(message_, color.B);
  message_ += filled ? ") fillMode true\n" : ") fillMode false\n";
  vp::printOut(message_);
}

}  // namespace vorplex
