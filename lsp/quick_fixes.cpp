/*
 * Offers edits for one line of a drawing. The line is checked with the linter behind the given
 * header, and one candidate fix is built for each finding where possible: the keyword a finding
 * suggests, a number without its unit, percent sign or fraction, or commas in place of semicolons.
 * A fix is kept only if re-checking the edited line gives fewer findings of that rule than before.
 * Each fix replaces the bytes from `from` to `to` of the line with its text.
 */
#include "lsp/quick_fixes.h"

#include <algorithm>

#include "lint/checker.h"
#include "lint/number_reason.h"
#include "lint/rules.h"
#include "vorplex/drawing_reader.h"

namespace vplsp {
namespace {

// The findings on `lineText`, read as line 2 behind `header`; columns from 0.
std::vector<vplint::Diagnostic> lineFindings(std::string_view header,
                                             std::string_view lineText) {
  std::string text(header);
  text += '\n';
  text += lineText;
  text += '\n';
  std::vector<vplint::Diagnostic> out;
  for (vplint::Diagnostic& d : vplint::checkDrawing(text)) {
    if (d.line != 2) continue;
    // The checker's columns start at 1; a fix needs byte offsets from 0.
    --d.column;
    out.push_back(std::move(d));
  }
  return out;
}

// The name of the finding's rule, as the checker prints it.
std::string ruleName(const vplint::Diagnostic& d) {
  return std::string(vplint::rule(d.rule).name);
}

size_t countRule(const std::vector<vplint::Diagnostic>& findings,
                 std::string_view rule) {
  return static_cast<size_t>(std::count_if(
      findings.begin(), findings.end(),
      [&](const vplint::Diagnostic& d) { return ruleName(d) == rule; }));
}

// The keyword a "did you mean" finding names, if it is one.
std::string suggestedKeyword(std::string_view message) {
  const std::string_view ask = "did you mean `";
  const size_t at = message.find(ask);
  if (at == std::string_view::npos) return {};
  const size_t begin = at + ask.size();
  const size_t end = message.find('`', begin);
  if (end == std::string_view::npos) return {};
  const std::string_view word = message.substr(begin, end - begin);
  if (word == vorplex::kEndMarker) return std::string(word);
  for (const vorplex::Keyword& k : vorplex::kKeywords)
    if (word == k.text) return std::string(word);
  return {};
}

// The value that starts at `from`: up to a comma, "..", or white space.
size_t valueEnd(std::string_view line, size_t from) {
  // For "10,2x,30" starting at 3, the value ends at 5, before the comma.
  size_t end = from;
  while (end < line.size() && line[end] != ',' && line[end] != ' ' &&
         line[end] != '\t' && line.compare(end, 2, "..") != 0)
    ++end;
  return end;
}

// The sign and digits at the front of `text`.
std::string_view leadingNumber(std::string_view text) {
  // An optional sign, then digits; "16px" gives "16" and "-3.5" gives "-3", while "px" or a lone
  // "+" gives nothing.
  size_t end = text.substr(0, 1) == "+" || text.substr(0, 1) == "-" ? 1 : 0;
  const size_t digits = end;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end == digits ? std::string_view() : text.substr(0, end);
}

// The fix for one finding, or one with an empty title.
QuickFix fixFor(const vplint::Diagnostic& d, std::string_view line) {
  const size_t at = static_cast<size_t>(d.column);
  // A column beyond the line cannot be edited.
  if (at > line.size()) return {};
  const std::string keyword = suggestedKeyword(d.message);
  if (!keyword.empty()) {
    // The misspelt word runs to the next blank, tab or comma, or to the end of the line.
    const size_t end = line.find_first_of(" \t,", at);
    return {"Change to `" + keyword + "`",
            at,
            end == std::string_view::npos ? line.size() : end,
            keyword,
            ruleName(d),
            true};
  }
  if (ruleName(d) == "unit-suffix" || ruleName(d) == "read-as-zero" ||
      ruleName(d) == "setting-value") {
    const size_t end = valueEnd(line, at);
    const std::string_view value = line.substr(at, end - at);
    const std::string_view number = leadingNumber(value);
    // No leading number means there is nothing to keep, so no fix is offered.
    if (number.empty()) return {};
    switch (vplint::classifyNotANumber(value)) {
      case vplint::NotANumber::kUnit:
      case vplint::NotANumber::kPercent:
        return {"Remove the unit: `" + std::string(number) + "`",
                at,
                end,
                std::string(number),
                ruleName(d),
                true};
      case vplint::NotANumber::kFraction:
        return {"Drop the fraction: `" + std::string(number) + "`",
                at,
                end,
                std::string(number),
                ruleName(d),
                true};
      default:
        return {};
    }
  }
  if (ruleName(d) == "field-count") {
    // Everything from the first semicolon to the last is replaced, each semicolon becoming a
    // comma: "1;2;3" becomes "1,2,3".
    const size_t first = line.find(';');
    if (first == std::string_view::npos) return {};
    const size_t last = line.rfind(';');
    std::string text(line.substr(first, last + 1 - first));
    std::replace(text.begin(), text.end(), ';', ',');
    return {
        "Separate the values with commas", first, last + 1, text, ruleName(d), true};
  }
  return {};
}

}  // namespace

std::vector<QuickFix> quickFixes(std::string_view header,
                                 std::string_view lineText) {
  // The line is checked only behind one of the two known headers; any other header gives no fixes.
  if (header != vorplex::kHeaderV2 && header != vorplex::kHeaderV1) return {};
  const std::vector<vplint::Diagnostic> findings =
      lineFindings(header, lineText);
  std::vector<QuickFix> out;
  for (const vplint::Diagnostic& d : findings) {
    QuickFix fix = fixFor(d, lineText);
    if (fix.title.empty()) continue;
    // Kept only when the line, so edited, no longer has the finding.
    std::string fixed(lineText);
    fixed.replace(fix.from, fix.to - fix.from, fix.text);
    // Comparing counts of the same rule, and not the whole list, lets a fix through when it clears
    // its own finding even if other findings remain.
    if (countRule(lineFindings(header, fixed), ruleName(d)) >=
        countRule(findings, ruleName(d)))
      continue;
    out.push_back(std::move(fix));
  }
  return out;
}

}  // namespace vplsp
