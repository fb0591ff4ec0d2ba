#include "lint/rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vplint {
namespace {

// What the manual page says of one rule, in plain text.
struct PageRule {
  std::string name;
  std::string severity;
  std::string text;
  bool operator==(const PageRule& o) const {
    return name == o.name && severity == o.severity && text == o.text;
  }
};

std::ostream& operator<<(std::ostream& out, const PageRule& r) {
  return out << r.name << " (" << r.severity << "): " << r.text << "\n";
}

// The text of a roff line with its escapes undone; an escape the rules'
// paragraphs do not use is kept as "<?>" so that the comparison fails on it.
std::string unescape(std::string_view roff) {
  std::string out;
  for (size_t i = 0; i < roff.size(); ++i) {
    if (roff[i] != '\\') {
      out += roff[i];
      continue;
    }
    const std::string_view rest = roff.substr(i + 1);
    if (rest.substr(0, 1) == "-") {
      out += '-';
      i += 1;
    } else if (rest.substr(0, 1) == "&") {
      i += 1;
    } else if (rest.substr(0, 1) == "e") {
      out += '\\';
      i += 1;
    } else if (rest.substr(0, 3) == "(dq") {
      out += '"';
      i += 3;
    } else {
      out += "<?>";
    }
  }
  return out;
}

// A macro line's arguments: blank-separated, or between double quotes.
std::vector<std::string> arguments(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    if (line[i] == '"') {
      for (++i; i < line.size() && line[i] != '"'; ++i) arg += line[i];
      ++i;
    } else {
      for (; i < line.size() && line[i] != ' '; ++i) arg += line[i];
    }
    args.push_back(unescape(arg));
  }
  return args;
}

// A line of the page as text: font macros joined as groff sets them (.B
// and .I with blanks, the alternating ones without), plain lines as they
// are; any other macro as "<?>".
std::string lineText(const std::string& line) {
  if (line.empty() || line[0] != '.') return unescape(line);
  const size_t blank = line.find(' ');
  const std::string macro = line.substr(1, blank - 1);
  const std::vector<std::string> args =
      arguments(blank == std::string::npos ? "" : line.substr(blank + 1));
  std::string out;
  const bool spaced = macro == "B" || macro == "I";
  const bool alternating = macro == "BR" || macro == "RB" || macro == "IR" ||
                           macro == "RI" || macro == "BI" || macro == "IB";
  if (!spaced && !alternating) return "<?" + macro + ">";
  for (size_t k = 0; k < args.size(); ++k)
    out += (spaced && k > 0 ? " " : "") + args[k];
  return out;
}

// The rules the page's RULES section lists, in its order: each a ".TP"
// whose tag is the rule's name in bold, under a ".SS" that names the
// severity ("Errors: ...", "Warnings: ...", "Notes: ...").
std::vector<PageRule> pageRules(const std::string& page) {
  std::vector<PageRule> rules;
  std::istringstream lines(page);
  std::string line, severity;
  bool inRules = false, tagNext = false;
  while (std::getline(lines, line)) {
    if (line.rfind(".SH", 0) == 0) {
      inRules = line == ".SH RULES";
      continue;
    }
    if (!inRules) continue;
    if (line.rfind(".SS ", 0) == 0) {
      const std::string heading = line.substr(4);
      severity = heading.rfind("Errors", 0) == 0     ? "error"
                 : heading.rfind("Warnings", 0) == 0 ? "warning"
                 : heading.rfind("Notes", 0) == 0    ? "note"
                                                     : "<?" + heading + ">";
      continue;
    }
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (tagNext) {
      tagNext = false;
      rules.push_back(PageRule{
          line.rfind(".B ", 0) == 0 ? line.substr(3) : "<?" + line + ">",
          severity, ""});
      continue;
    }
    if (rules.empty()) continue;
    std::string& text = rules.back().text;
    text += (text.empty() ? "" : " ") + lineText(line);
  }
  return rules;
}

std::string readPage() {
  std::ifstream in(VP_LINT_MAN_PAGE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Rules, ManualPageListsEachRuleWithItsText) {
  const std::string page = readPage();
  ASSERT_FALSE(page.empty()) << "cannot read " << VP_LINT_MAN_PAGE;
  std::vector<PageRule> table;
  for (size_t i = 0; i < kRuleCount; ++i)
    table.push_back(PageRule{std::string(kRules[i].name),
                             std::string(severityName(kRules[i].severity)),
                             std::string(kRules[i].text)});
  EXPECT_EQ(table, pageRules(page));
}

TEST(Rules, RowsStandInTheirIdsOrderWithNamesOfTheirOwn) {
  for (size_t i = 0; i < kRuleCount; ++i) {
    const Rule& row = kRules[i];
    EXPECT_EQ(i, static_cast<size_t>(row.id)) << row.name;
    EXPECT_EQ(&row, &rule(row.id)) << row.name;
    EXPECT_EQ(&row, findRule(row.name)) << row.name;
    EXPECT_FALSE(row.summary.empty()) << row.name;
    EXPECT_EQ(std::string_view::npos, row.summary.find('\n')) << row.name;
    for (const char c : row.name)
      EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
          << row.name;
  }
  const char* unknown[] = {"", "Field-count", "field-count ", "fatal"};
  for (const char* name : unknown) EXPECT_EQ(nullptr, findRule(name)) << name;
}

}  // namespace
}  // namespace vplint
