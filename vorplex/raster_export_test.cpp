#include "vorplex/raster_export.h"

#include <gtest/gtest.h>

#include <set>

namespace vorplex {
namespace {

using Args = std::vector<std::string>;

TEST(FileArgument, PrefixesEveryNameThatIsNotPlain) {
  const struct {
    const char* name;
    const char* argument;
  } cases[] = {
      {"plan.svg", "plan.svg"},
      {"my plan (2).jpg", "my plan (2).jpg"},
      {"a_b-c.d.svg", "a_b-c.d.svg"},
      {" lead.svg", " lead.svg"},
      {"-o.svg", "./-o.svg"},
      {"+x.svg", "./+x.svg"},
      {".svg", "./.svg"},
      {"_a.svg", "./_a.svg"},
      {"(a).svg", "./(a).svg"},
      {"png:x.jpg", "./png:x.jpg"},
      {"x%d.jpg", "./x%d.jpg"},
      {"@list.svg", "./@list.svg"},
      {"a*.svg", "./a*.svg"},
      {"it's.svg", "./it's.svg"},
      {"~home.svg", "./~home.svg"},
      {"a[1].svg", "./a[1].svg"},
      {"caf\xC3\xA9.svg", "./caf\xC3\xA9.svg"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.argument, fileArgument(c.name));
}

TEST(ConverterArguments, FollowsEachConvertersOrder) {
  const struct {
    Converter converter;
    const char* base;
    Args args;
  } cases[] = {
      {Converter::kRsvgConvert, "plan", {"-o", "plan.jpg", "plan.svg"}},
      {Converter::kConvert, "plan", {"plan.svg", "plan.jpg"}},
      {Converter::kRsvgConvert,
       "my plan",
       {"-o", "my plan.jpg", "my plan.svg"}},
      {Converter::kRsvgConvert, "-x", {"-o", "./-x.jpg", "./-x.svg"}},
      {Converter::kConvert, "-x", {"./-x.svg", "./-x.jpg"}},
      // Only convert's output name reads "%" as a template.
      {Converter::kRsvgConvert, "a%d%", {"-o", "./a%d%.jpg", "./a%d%.svg"}},
      {Converter::kConvert, "a%d%", {"./a%d%.svg", "./a%%d%%.jpg"}},
      {Converter::kNone, "plan", {}},
  };
  for (const auto& c : cases) {
    const std::string base = c.base;
    EXPECT_EQ(c.args,
              converterArguments(c.converter, base + ".svg", base + ".jpg"))
        << converterName(c.converter) << " " << base;
  }
}

TEST(ChooseConverter, PrefersRsvgConvertAndLooksUpNoMoreThanNeeded) {
  const struct {
    std::set<std::string> installed;
    Converter converter;
    Args lookups;
  } cases[] = {
      {{"rsvg-convert", "convert"}, Converter::kRsvgConvert, {"rsvg-convert"}},
      {{"rsvg-convert"}, Converter::kRsvgConvert, {"rsvg-convert"}},
      {{"convert"}, Converter::kConvert, {"rsvg-convert", "convert"}},
      {{}, Converter::kNone, {"rsvg-convert", "convert"}},
  };
  for (const auto& c : cases) {
    Args lookups;
    const Converter got = chooseConverter([&](const std::string& name) {
      lookups.push_back(name);
      return c.installed.count(name) > 0;
    });
    EXPECT_EQ(converterName(c.converter), converterName(got))
        << c.installed.size();
    EXPECT_EQ(c.lookups, lookups) << c.installed.size();
  }
}

}  // namespace
}  // namespace vorplex
