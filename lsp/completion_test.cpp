/*
 * Checks complete() against a table of headers, lines and cursor columns, comparing the labels and
 * their replace-from bytes as one string.
 */
#include "lsp/completion.h"

#include <gtest/gtest.h>

#include <string>

namespace vplsp {
namespace {

// The labels offered, each with the byte it replaces from: "VPCURVE@0 ...".
std::string offered(std::string_view header, std::string_view line,
                    int64_t number, size_t column) {
  std::string out;
  for (const Completion& c : complete(header, line, number, column))
    out += c.label + "@" + std::to_string(c.from) + " ";
  return out;
}

TEST(Complete, OffersWhatFitsThePlaceAndTheVersion) {
  const std::string v2 = "VPFILE VERSION 2";
  const std::string v1 = "VORPLEX FILE FORMAT V1";
  // Every keyword that version 2 allows, in kKeywords order with VPEXIT last, each replacing from
  // byte 0.
  const std::string allV2 =
      "VPRESDEFINEX@0 VPRESDEFINEY@0 VPMARGIN@0 VPFONTSIZE@0 VPCURVE@0 "
      "VPTXT.Top@0 VPTXT.Bottom@0 VPFILL@0 VPCIRCLE@0 VPSQUARE@0 VPEXIT@0 ";
  const struct {
    std::string header, line;
    int64_t number;
    size_t column;
    std::string labels;
  } cases[] = {
      {v2, "", 3, 0, allV2},
      {v2, "VPC", 3, 3, allV2},
      {v1, "VP", 3, 2,
       "VPRESDEFINEX@0 VPRESDEFINEY@0 VPMARGIN@0 VPFONTSIZE@0 VPCURVE@0 "
       "VPTXT.Top@0 VPTXT.Bottom@0 VPEXIT@0 "},
      {v2, "  VPS", 3, 5,
       "VPRESDEFINEX@2 VPRESDEFINEY@2 VPMARGIN@2 VPFONTSIZE@2 VPCURVE@2 "
       "VPTXT.Top@2 VPTXT.Bottom@2 VPFILL@2 VPCIRCLE@2 VPSQUARE@2 VPEXIT@2 "},
      {v2, "VPFILL ", 3, 7, "ON@7 OFF@7 "},
      {v2, "VPFILL  o", 3, 9, "ON@8 OFF@8 "},
      {v1, "VPFILL ", 3, 7, ""},  // no fill mode in VERSION 1
      {v2, "VPFILL ON x", 3, 11, ""},
      {v2, "VPCIRCLE 1,", 3, 11, ""},        // inside the values
      {v2, "10,20", 3, 5, ""},               // a segment's numbers
      {"VPFILE VERSION 3", "VP", 3, 2, ""},  // no VERSION, no keywords
      {"", "VP", 0, 2, "VPFILE VERSION 2@0 VORPLEX FILE FORMAT V1@0 "},
      {v2, "VPEXIT", 0, 0, "VPFILE VERSION 2@0 VORPLEX FILE FORMAT V1@0 "},
  };
  // The message names the header, the line and the column, so that a failing row can be found.
  for (const auto& c : cases)
    EXPECT_EQ(c.labels, offered(c.header, c.line, c.number, c.column))
        << c.header << " / " << c.line << " at " << c.column;
}

}  // namespace
}  // namespace vplsp
