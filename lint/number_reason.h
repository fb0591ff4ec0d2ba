// Why a text is no number in the sense both programs read numbers ([+-]
// and digits, nothing else), worded for a finding.
#ifndef VORPLEX_LINT_NUMBER_REASON_H_
#define VORPLEX_LINT_NUMBER_REASON_H_

#include <string>
#include <string_view>

namespace vplint {

enum class NotANumber {
  kEmpty,          // ""
  kLeadingBlank,   // " 240"
  kTrailingBlank,  // "240 "
  kFraction,       // "150.5"
  kUnit,           // "16px": digits, then a unit
  kPercent,        // "50%"
  kExponent,       // "1e3"
  kHex,            // "0x1F", "#fff"
  kOutOfRange,     // a number beyond the signed 64-bit range
  kOther,          // anything else
};

// Which of the above `text` is; never kOutOfRange for a valid number, and
// only called for texts that are no valid number.
NotANumber classifyNotANumber(std::string_view text);

// "a blank before the digits", "a unit after the digits", ...
std::string_view describe(NotANumber why);

// `text` in backticks for a message, with a long text cut short, a tab,
// carriage return and line feed shown as \t, \r, \n and other control
// bytes as \xNN.
//   quoteText(" 240") is "` 240`"
std::string quoteText(std::string_view text);

// Where a separator other than the expected one stands in `text` (one of
// ; : | / a tab or a blank), or npos; `plainName` names it for a message.
//   findStraySeparator("10,10;5") is 5
size_t findStraySeparator(std::string_view text);
std::string plainName(char separator);

}  // namespace vplint

#endif  // VORPLEX_LINT_NUMBER_REASON_H_
