/*
 * Checks classifyNotANumber against sample texts for each kind, several for some, and quoteText's
 * escapes and 40-byte cut.
 */
#include "lint/number_reason.h"

#include <gtest/gtest.h>

namespace vplint {
namespace {

TEST(ClassifyNotANumber, NamesTheUsualFault) {
  const struct {
    const char* text;
    NotANumber want;
  } cases[] = {
      {"", NotANumber::kEmpty},
      {"  ", NotANumber::kEmpty},
      {" 240", NotANumber::kLeadingBlank},
      {"240 ", NotANumber::kTrailingBlank},
      {"\t-5", NotANumber::kLeadingBlank},
      {"150.5", NotANumber::kFraction},
      {".5", NotANumber::kFraction},
      {"-2.", NotANumber::kFraction},
      {"16px", NotANumber::kUnit},
      {"50%", NotANumber::kPercent},
      {"120mm", NotANumber::kUnit},
      {"1e3", NotANumber::kExponent},
      {"2.5E-2", NotANumber::kExponent},
      {"0x1F", NotANumber::kHex},
      {"#ccddff", NotANumber::kHex},
      {"99999999999999999999", NotANumber::kOutOfRange},
      {"-99999999999999999999", NotANumber::kOutOfRange},
      {"VPCIRCLE 1", NotANumber::kOther},
      {"1,5", NotANumber::kOther},
      {"x", NotANumber::kOther},
  };
  // Compared as int, since the enum has no printer; the streamed text names the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(static_cast<int>(c.want),
              static_cast<int>(classifyNotANumber(c.text)))
        << '"' << c.text << '"';
}

TEST(QuoteText, ShowsControlBytesAndCutsLongTexts) {
  EXPECT_EQ("` 240`", quoteText(" 240"));
  // Tab and carriage return get their letter escapes, while byte 1 shows in the two-digit
  // lowercase hex form.
  EXPECT_EQ("`a\\tb\\r\\x01`", quoteText("a\tb\r\x01"));
  EXPECT_EQ("`" + std::string(40, 'x') + "...`",
            quoteText(std::string(41, 'x')));
}

}  // namespace
}  // namespace vplint
