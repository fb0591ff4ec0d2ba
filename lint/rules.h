// The checker's rules, one row each: the stable name a finding carries, how
// grave it is, a one-line summary and the text the manual page gives it.
// A new rule is a row here, its check and its test; the manual page, the
// option --disable, the playground and the completions all read this table.
#ifndef VORPLEX_LINT_RULES_H_
#define VORPLEX_LINT_RULES_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vplint {

enum class Severity {
  kError,    // the program fails or stops reading there
  kWarning,  // the file says something the result does not show
  kNote,     // legal, but a surprise to many
};

// "error", "warning" or "note".
std::string_view severityName(Severity severity);

// One per row of the table, in its order (the manual page's order).
enum class RuleId : uint8_t {
  kEmptyFile,
  kHeader,
  kLineLength,
  kXmlError,
  kReadFailed,
  kFieldCount,
  kShapeForm,
  kFillValue,
  kCaptionQuotes,
  kSettingValue,
  kReadAsZero,
  kUnitSuffix,
  kOutOfRange,
  kColorSuffix,
  kUnknownKeyword,
  kV2Keyword,
  kColorFormat,
  kNoStroke,
  kNoSize,
  kPathCommand,
  kPolygonPoints,
  kTextChild,
  kCaptionReplaced,
  kNestedTransform,
  kUnreadElement,
  kCaptionEncoding,
  kCanvasSize,
  kNegativeSize,
  kColorRange,
  kExtraSuffix,
  kViewbox,
  kRectNotSquare,
  kFillColor,
  kInheritedStyle,
  kHiddenContent,
  kOpacity,
  kStrokeWidth,
  kCurveShape,
  kPathFill,
  kPolygonOpen,
  kCaptionPlace,
  kRoundedCorners,
  kStrokeStyle,
  kMostlyUnread,
  kBeforeHeight,
  kAfterExit,
  kRingNotFilled,
  kGroupOfThree,
  kPolygonEdges,
  kLineAsCurve,
  kPolygonRing,
  kCaptionRule,
};

struct Rule {
  RuleId id;
  std::string_view name;     // "field-count": never changes once released
  Severity severity;         // of every finding of the rule
  std::string_view summary;  // one line, for lists and tool tips
  std::string_view text;     // the manual page's paragraph, as plain text
};

// How many rows the table has: one past the last RuleId.
inline constexpr size_t kRuleCount =
    static_cast<size_t>(RuleId::kCaptionRule) + 1;

// The whole table, in RuleId order.
extern const Rule kRules[kRuleCount];

// The row of `id`.
const Rule& rule(RuleId id);

// The row named `name`, or nullptr when no rule has that name.
//   findRule("field-count")->id is RuleId::kFieldCount
const Rule* findRule(std::string_view name);

}  // namespace vplint

#endif  // VORPLEX_LINT_RULES_H_
