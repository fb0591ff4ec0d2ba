// Edits that do what the checker advises on a line: the keyword it
// suggests for a misspelt one, a unit or a fraction dropped from a number,
// semicolons between values turned into commas. Each is offered only when
// the checker, reading the line again with the edit made, no longer finds
// what it answers.
#ifndef VORPLEX_LSP_QUICK_FIXES_H_
#define VORPLEX_LSP_QUICK_FIXES_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vplsp {

struct QuickFix {
  std::string title;  // what the edit does, for the editor's menu
  size_t from, to;    // the bytes of the line it replaces
  std::string text;   // what it puts there
  std::string rule;   // the checker's rule it answers
  bool preferred;     // the one obvious fix of its finding
};

// The fixes for the body line `lineText` of a drawing whose first line is
// `header`. A line is checked on its own, behind the header: findings
// that depend on other lines get no fix.
//   quickFixes("VPFILE VERSION 2", "VPSQAURE 1,2,3") replaces bytes 0-8
//   with "VPSQUARE"
std::vector<QuickFix> quickFixes(std::string_view header,
                                 std::string_view lineText);

}  // namespace vplsp

#endif  // VORPLEX_LSP_QUICK_FIXES_H_
