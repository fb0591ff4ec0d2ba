#include "svg2vorplex/xml_rules.h"

#include <gtest/gtest.h>

namespace svg2vorplex {
namespace {

TEST(LocalName, CutsAtTheOneColonWithSomethingOnBothSides) {
  const struct {
    const char* name;
    const char* local;
  } cases[] = {
      {"href", "href"},   {"xlink:href", "href"},
      {"xmlns:cy", "cy"}, {"xmlns", "xmlns"},
      {"a:b:c", "a:b:c"}, {":x", ":x"},
      {"x:", "x:"},       {":", ":"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.local, localName(c.name)) << c.name;
}

TEST(HasOnlyPlainReferences, AllowsCharacterReferencesAndThePredefinedFive) {
  const struct {
    const char* tag;
    bool plain;
  } cases[] = {
      {"<a b=\"x\">", true},
      {"<a b=\"&amp;&lt;&gt;\">", true},
      {"<a b=\"&quot;&apos;\">", true},
      {"<a b=\"&#38;&#x26;\">", true},
      {"<a b=\"&e;\">", false},
      {"<a b=\"&amp;&ampx;\">", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.plain, hasOnlyPlainReferences(c.tag)) << c.tag;
}

}  // namespace
}  // namespace svg2vorplex
