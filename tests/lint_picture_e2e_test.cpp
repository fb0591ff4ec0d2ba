// The checker held against the pictures themselves: small SVGs, each
// construct alone and in pairs, rasterised by the real rsvg-convert as
// written and after the round trip (svg2vorplex, then vorplex --nojpg);
// and drawings with a mistake beside the twin that was meant. Wherever two
// pictures differ, the checker must name the cause; wherever they agree,
// it must not warn.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lint/checker.h"
#include "tests/image_probe.h"
#include "tests/sandbox.h"

namespace {

using vptest::JpegImage;
using vptest::RunResult;
using vptest::Sandbox;

// Built executables for the round trip: the importer turns a.svg into a.vorplex, and the renderer
// turns a drawing back into an SVG.
const std::string kImporter = vptest::buildPath(SVG2VORPLEX_EXE);
const std::string kRenderer = vptest::buildPath(VORPLEX_EXE);

// One piece of an SVG: what it adds to the <svg> tag, what it adds inside,
// and the rules any one of which names what the round trip loses of it
// (none for a construct that comes back as it was).
struct Construct {
  // Printed in every failure message, so one failing construct can be told from another.
  const char* name;
  // Appended inside the opening <svg> tag, after the fixed width and height, by svgOf.
  const char* svgAttributes;
  // Placed inside the <svg> element on a line of its own. Coordinates are meant for the 200 x 150
  // canvas that svgOf declares.
  const char* body;
  // Empty means the round trip gives back the same picture. The first test checks that the rules
  // are empty exactly when the pictures agree.
  std::set<std::string> rules;
  // What may name its loss only beside another construct (one that comes
  // before it, which it then hides).
  std::set<std::string> besideOthers = {};
};

// The pair test walks this table by index and pairs each entry only with later ones. The order
// therefore decides which construct is drawn over the other, and so whose besideOthers rules are
// accepted.
const Construct kConstructs[] = {
    {"square",
     "",
     R"svg(<rect x="20" y="20" width="40" height="40" fill="none" stroke="rgb(200,0,0)" stroke-width="2"/>)svg",
     {}},
    {"filled circle",
     "",
     R"svg(<circle cx="150" cy="40" r="20" fill="rgb(0,0,200)" stroke="rgb(0,0,200)" stroke-width="2"/>)svg",
     {}},
    {"the renderer's curve",
     "",
     R"svg(<path d="M 20 120 Q 60 115 100 120" stroke="rgb(0,120,0)" fill="none" stroke-width="2"/>)svg",
     {}},
    {"white background",
     "",
     R"svg(<rect width="200" height="150" fill="white"/>)svg",
     {},
     {"hidden-content"}},
    {"viewBox",
     R"svg( viewBox="0 0 100 75")svg",
     R"svg(<rect x="60" y="40" width="20" height="20" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"viewbox"}},
    {"oblong rect",
     "",
     R"svg(<rect x="110" y="90" width="60" height="30" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"rect-not-square"}},
    {"fill other than stroke",
     "",
     R"svg(<rect x="70" y="20" width="30" height="30" fill="rgb(0,160,0)" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"fill-color"}},
    {"stroke from a group",
     "",
     R"svg(<g stroke="rgb(0,0,200)"><rect x="120" y="100" width="30" height="30" fill="none" stroke-width="2"/></g>)svg",
     {"inherited-style"}},
    {"fill from a group",
     "",
     R"svg(<g fill="rgb(0,0,200)"><circle cx="100" cy="120" r="10" stroke="rgb(0,0,200)" stroke-width="2"/></g>)svg",
     {"inherited-style"}},
    {"content in defs",
     "",
     R"svg(<defs><circle cx="60" cy="80" r="15" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/></defs>)svg",
     {"hidden-content"}},
    {"display none",
     "",
     R"svg(<rect x="20" y="80" width="25" height="25" fill="none" stroke="rgb(0,0,0)" stroke-width="2" display="none"/>)svg",
     {"hidden-content"}},
    {"use of defs",
     "",
     R"svg(<defs><rect id="u" width="20" height="20" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/></defs><use href="#u" x="170" y="5"/>)svg",
     {"hidden-content", "unread-element"}},
    {"polygon of five",
     "",
     R"svg(<polygon points="100,60 130,60 140,80 115,95 90,80" fill="rgb(200,200,0)" stroke="black" stroke-width="1"/>)svg",
     {"polygon-open"}},
    {"polygon of three",
     "",
     R"svg(<polygon points="150,140 190,140 170,110" fill="rgb(0,200,200)" stroke="black" stroke-width="1"/>)svg",
     {"polygon-open"}},
    {"the renderer's polygon",
     "",
     R"svg(<polygon points="20,20 20,60 60,60 60,20" fill="rgb(40,160,40)" stroke="black" stroke-width="1"/>)svg",
     {"polygon-ring"}},
    {"polyline",
     "",
     R"svg(<polyline points="10,140 50,100 90,140" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"unread-element"}},
    {"ellipse",
     "",
     R"svg(<ellipse cx="100" cy="30" rx="30" ry="10" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"unread-element"}},
    {"caption in the middle",
     "",
     R"svg(<text x="60" y="70" font-size="16">Mid</text>)svg",
     {"caption-place", "caption-rule"}},
    {"caption where the renderer puts it",
     "",
     R"svg(<text x="10" y="36" font-size="16" fill="black">Top</text>)svg",
     {"caption-rule"}},
    {"caption with a child",
     "",
     R"svg(<text x="10" y="130" font-size="16"><tspan>Low</tspan></text>)svg",
     {"text-child", "caption-place", "caption-rule"}},
    {"line",
     "",
     R"svg(<line x1="10" y1="140" x2="190" y2="140" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"line-as-curve"}},
    {"transform",
     "",
     R"svg(<g transform="translate(30,0)"><circle cx="40" cy="110" r="10" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/></g>)svg",
     {"nested-transform"}},
    {"style attribute",
     "",
     R"svg(<rect x="150" y="80" width="20" height="20" style="fill:none;stroke:rgb(200,0,0);stroke-width:2"/>)svg",
     {"color-format"}},
    {"style sheet",
     "",
     R"svg(<style>.r{stroke:rgb(200,0,0)}</style><rect class="r" x="150" y="110" width="20" height="20" fill="none" stroke-width="2"/>)svg",
     {"color-format"}},
    {"path of every other command",
     "",
     R"svg(<path d="M 20 20 L 80 60 H 120 V 100 C 130 110 140 120 150 130 S 160 140 170 130 T 180 120 A 5 5 0 0 1 190 110 Z" stroke="rgb(0,0,0)" fill="none" stroke-width="2"/>)svg",
     {"path-command"}},
    {"relative path",
     "",
     R"svg(<path d="m 10 10 q 5 5 10 0" stroke="rgb(0,0,0)" fill="none" stroke-width="2"/>)svg",
     {"path-command"}},
    {"curve of another bow",
     "",
     R"svg(<path d="M 20 60 Q 60 20 100 60" stroke="rgb(0,0,0)" fill="none" stroke-width="2"/>)svg",
     {"curve-shape"}},
    {"path filled by default",
     "",
     R"svg(<path d="M 120 60 Q 150 55 180 60" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"path-fill"}},
    {"opacity",
     "",
     R"svg(<circle cx="100" cy="75" r="25" fill="none" stroke="rgb(0,0,0)" stroke-width="2" opacity="0.3"/>)svg",
     {"opacity"}},
    {"stroke width",
     "",
     R"svg(<circle cx="40" cy="40" r="15" fill="none" stroke="rgb(0,0,0)" stroke-width="6"/>)svg",
     {"stroke-width"}},
    {"colour name",
     "",
     R"svg(<circle cx="170" cy="120" r="10" fill="none" stroke="red" stroke-width="2"/>)svg",
     {"color-format"}},
    {"no paint",
     "",
     R"svg(<rect x="5" y="5" width="10" height="10"/>)svg",
     {"no-stroke"}},
    {"rounded rect",
     "",
     R"svg(<rect x="120" y="20" width="40" height="40" rx="12" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"rounded-corners"}},
    {"dashed stroke",
     "",
     R"svg(<circle cx="60" cy="100" r="20" fill="none" stroke="rgb(0,0,0)" stroke-width="2" stroke-dasharray="4 4"/>)svg",
     {"stroke-style"}},
    {"coloured caption",
     "",
     R"svg(<text x="10" y="36" font-size="16" fill="rgb(200,0,0)">Red</text>)svg",
     {"caption-place", "caption-rule"}},
    {"own transform",
     "",
     R"svg(<rect x="10" y="10" width="20" height="20" fill="none" stroke="rgb(0,0,0)" stroke-width="2" transform="rotate(20)"/>)svg",
     {"nested-transform"}},
    {"unit",
     "",
     R"svg(<circle cx="100px" cy="30" r="10" fill="none" stroke="rgb(0,0,0)" stroke-width="2"/>)svg",
     {"unit-suffix"}},
};

// Whether two renderings differ beyond anti-aliasing: more than a few
// pixels apart by more than a small step in some component. A picture
// that could not be made differs from every other.
bool differ(const std::string& a, const std::string& b) {
  // The decoded pixels land here. err collects a failure reason that nothing reads.
  JpegImage x, y;
  std::string err;
  // Any empty input returns true, even when both are empty: a failed rasterisation never agrees
  // with anything. Both empty gives false || true.
  if (a.empty() || b.empty()) return a.empty() != b.empty() || a.empty();
  // An undecodable PNG counts as a difference rather than a test error.
  if (!vptest::decodePng(a, &x, &err) || !vptest::decodePng(b, &y, &err))
    return true;
  // A change of canvas size is a difference on its own; the pixels are then never compared.
  if (x.width != y.width || x.height != y.height) return true;
  int apart = 0;
  // rgb holds three bytes per pixel, so i steps from pixel to pixel. It relies on both images
  // having the same size, which the check above ensures.
  for (size_t i = 0; i < x.rgb.size(); i += 3) {
    bool far = false;
    for (size_t k = 0; k < 3; ++k)
      far = far || std::abs(int{x.rgb[i + k]} - int{y.rgb[i + k]}) > 48;
    apart += far;
  }
  // Up to four far pixels are tolerated as anti-aliasing noise; the fifth makes the pictures
  // differ.
  return apart > 4;
}

// The PNG rsvg-convert makes of the SVG `name` in the sandbox, on white;
// empty when it fails.
std::string rasterise(const Sandbox& box, const std::string& name) {
  const std::string png = name + ".png";
  // -b white paints the transparent areas white, so both rasterisations compare on the same
  // background. This is also why a white background rect alone changes nothing.
  const RunResult r = box.run("/usr/bin/rsvg-convert",
                              {"-b", "white", "-f", "png", "-o", png, name});
  // A nonzero exit or a missing PNG both give the empty string, which differ then treats as a
  // difference.
  return r.status == 0 && box.exists(png) ? box.read(png) : std::string();
}

struct Counts {
  // named counts only differing cases whose loss the checker named. cases minus differing is the
  // number that agreed.
  int cases = 0, differing = 0, named = 0;
};

struct Outcome {
  // True when the pictures differ or when any step of the round trip failed.
  bool differs;
  std::vector<vplint::Diagnostic> findings;
};

// The SVG `svg` rasterised as written and after the round trip, and the
// checker's findings on it.
Outcome roundTrip(const std::string& svg) {
  Sandbox box;
  // Only the system directories are searched, so the run finds the real rsvg-convert.
  box.setPath("/usr/bin:/bin");
  box.write("a.svg", svg);
  Outcome out;
  // The findings come from the SVG text alone, before any process runs. A case whose importer
  // fails still keeps them.
  out.findings = vplint::checkSvg(svg);
  const std::string before = rasterise(box, "a.svg");
  // If the importer fails there is no drawing to render. The case counts as differing, and the
  // test then demands a named rule.
  if (box.run(kImporter, {"--file", "a.svg"}).status != 0) {
    out.differs = true;
    return out;
  }
  // The drawing is copied under another name so the renderer writes b.svg instead of overwriting
  // a.svg. The renderer names its SVG after its input file.
  box.write("b.vorplex", box.read("a.vorplex"));
  // The renderer's status is not checked. If it fails, b.svg is missing, rasterise returns empty,
  // and differ reports a difference.
  box.run(kRenderer, {"--file", "b.vorplex", "--nojpg"});
  out.differs = differ(before, rasterise(box, "b.svg"));
  return out;
}

// Parts are joined in the order given, so later bodies are drawn over earlier ones. The viewBox
// construct, for example, yields `height="150" viewBox="0 0 100 75">`.
std::string svgOf(const std::vector<const Construct*>& parts) {
  std::string attributes, body;
  for (const Construct* c : parts) {
    attributes += c->svgAttributes;
    body += std::string(c->body) + "\n";
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" "
         "height=\"150\"" +
         attributes + ">\n" + body + "</svg>\n";
}

// Findings are labelled with a fixed file name, since the SVG under test is never named.
std::string shown(const std::vector<vplint::Diagnostic>& findings) {
  std::string text;
  for (const auto& d : findings)
    text += vplint::formatDiagnostic("case.svg", d) + "\n";
  return text;
}

// Only notes are ignored; every other severity counts as a warning.
bool anyWarning(const std::vector<vplint::Diagnostic>& findings) {
  for (const auto& d : findings)
    if (d.severity != vplint::Severity::kNote) return true;
  return false;
}

// True as soon as one finding carries a listed rule. An empty set is never named.
bool names(const std::vector<vplint::Diagnostic>& findings,
           const std::set<std::string>& rules) {
  for (const auto& d : findings)
    if (rules.count(std::string(vplint::rule(d.rule).name)) > 0) return true;
  return false;
}

void say(const char* what, const Counts& n) {
  std::printf("%s: %d cases, %d differing, %d named\n", what, n.cases,
              n.differing, n.named);
}

// Number of table entries, used by the pair test to index kConstructs.
constexpr size_t kCount = sizeof kConstructs / sizeof kConstructs[0];

// Each construct alone: what it was said to lose is what the pictures show.
TEST(LintAgainstPictures, NamesTheLossOfEachSvgConstructAlone) {
  Counts n;
  for (const Construct& c : kConstructs) {
    const std::string svg = svgOf({&c});
    const Outcome o = roundTrip(svg);
    ++n.cases;
    if (o.differs) {
      ++n.differing;
      // The bool adds as 0 or 1.
      n.named += names(o.findings, c.rules);
      EXPECT_TRUE(names(o.findings, c.rules))
          << c.name << ": the pictures differ, unnamed\n"
          << svg << shown(o.findings);
    } else {
      EXPECT_FALSE(anyWarning(o.findings))
          << c.name << ": the pictures agree, yet\n"
          << svg << shown(o.findings);
    }
    // The table itself is held to the pictures: a construct listed as
    // lossless comes back as it was, and a lossy one does not.
    EXPECT_EQ(!c.rules.empty(), o.differs) << c.name << "\n" << svg;
  }
  say("SVG constructs alone", n);
}

// Each pair: the loss of every member that loses something alone is still
// named beside the other; a pair that comes back whole gets no warning.
TEST(LintAgainstPictures, NamesTheLossOfEachPairOfSvgConstructs) {
  // Unordered pairs with i < j, each taken once. The 37 constructs give 666 pairs, and in each the
  // earlier table entry is drawn first.
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < kCount; ++i)
    for (size_t j = i + 1; j < kCount; ++j) pairs.emplace_back(i, j);
  // The round trips run a few at a time: each is four processes.
  std::vector<Outcome> outcomes(pairs.size());
  // Each worker claims the next index with an atomic increment. Every slot of outcomes is written
  // by one thread only, and the vector is sized beforehand so it never reallocates.
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  // Four workers run the round trips side by side. Each has its own Sandbox, so their files do not
  // collide.
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      // k is assigned in the loop condition before any use, and the loop stops once the counter
      // passes the last pair.
      for (size_t k; (k = next++) < pairs.size();)
        outcomes[k] = roundTrip(svgOf(
            {&kConstructs[pairs[k].first], &kConstructs[pairs[k].second]}));
    });
  // All threads are joined before outcomes is read; reading earlier would race with the writers.
  for (std::thread& t : workers) t.join();
  Counts n;
  for (size_t k = 0; k < pairs.size(); ++k) {
    {
      const Construct& a = kConstructs[pairs[k].first];
      const Construct& b = kConstructs[pairs[k].second];
      // svgOf is deterministic, so this rebuilds the exact SVG the worker ran. It is used only for
      // the message.
      const std::string svg = svgOf({&a, &b});
      const Outcome& o = outcomes[k];
      ++n.cases;
      const std::string pair = std::string(a.name) + " + " + b.name;
      // A pair whose pictures agree must carry no warning, even if one member would be lossy
      // alone.
      if (!o.differs) {
        EXPECT_FALSE(anyWarning(o.findings))
            << pair << ": the pictures agree, yet\n"
            << svg << shown(o.findings);
        continue;
      }
      ++n.differing;
      // Only b's besideOthers rules are added, because b is the later entry and is drawn over a.
      // For example, the square paired with the white background gives either = {hidden-content}.
      std::set<std::string> either = a.rules;
      either.insert(b.rules.begin(), b.rules.end());
      either.insert(b.besideOthers.begin(), b.besideOthers.end());
      // Some listed rule must be named, and each member that has its own rules must have one of
      // them named. In the square and white background pair, both rule sets are empty, so
      // hidden-content alone passes.
      const bool named = names(o.findings, either) &&
                         (a.rules.empty() || names(o.findings, a.rules)) &&
                         (b.rules.empty() || names(o.findings, b.rules));
      n.named += named;
      EXPECT_TRUE(named) << pair << ": the pictures differ, not all named\n"
                         << svg << shown(o.findings);
    }
  }
  say("SVG constructs in pairs", n);
}

// A drawing's mistake beside the twin that was meant.
struct Mistake {
  const char* name;
  // Each is compared by rendering; the checker sees only wrong.
  std::string wrong, meant;  // bodies, behind the header and the canvas
  // Empty marks a pair written differently but drawn alike; no warning is then allowed.
  std::set<std::string> rules;
};

// The PNG of the drawing `body` rendered and rasterised; empty when a step
// fails (a canvas of no size, an SVG that is not UTF-8).
std::string pictureOf(const std::string& body) {
  Sandbox box;
  box.setPath("/usr/bin:/bin");
  // The header fixes a 200 x 150 canvas. Body lines may override it, as in the width 0 case, which
  // repeats VPRESDEFINEX.
  box.write("d.vorplex",
            "VPFILE VERSION 2\nVPRESDEFINEX 200\nVPRESDEFINEY 150\n" + body);
  // A renderer failure yields an empty picture, which differ counts as differing from the meant
  // one.
  if (box.run(kRenderer, {"--file", "d.vorplex", "--nojpg"}).status != 0)
    return "";
  return rasterise(box, "d.svg");
}

TEST(LintAgainstPictures, NamesEachMistakeInADrawingThatChangesThePicture) {
  // Four segments in the same colour, each ending where the next begins, closing a square outline
  // from 20 to 80. The meant twin adds VPFILL ON before it.
  const std::string ring =
      "20,20,80,20..0,0,200\n80,20,80,80..0,0,200\n"
      "80,80,20,80..0,0,200\n20,80,20,20..0,0,200\n";
  // The entries after the last comment must render identically to their twins. The EXPECT_EQ below
  // enforces that.
  const Mistake cases[] = {
      {"caption in Latin-1",
       "VPTXT.Top 'Gr\xFC\xDF"
       "e'\n",
       "VPTXT.Top 'Gr\xC3\xBC\xC3\x9F"
       "e'\n",
       {"caption-encoding"}},
      {"second top caption",
       "VPTXT.Top 'One'\nVPTXT.Top 'Two'\n",
       "VPTXT.Top 'One'\nVPTXT.Bottom 'Two'\n",
       {"caption-replaced"}},
      {"width 0",
       "VPRESDEFINEX 0\nVPCIRCLE 50,50,20\n",
       "VPRESDEFINEX 200\nVPCIRCLE 50,50,20\n",
       {"canvas-size"}},
      {"height -5",
       "VPRESDEFINEY -5\nVPCIRCLE 50,50,20\n",
       "VPRESDEFINEY 150\nVPCIRCLE 50,50,20\n",
       {"canvas-size"}},
      {"negative radius",
       "VPCIRCLE 100,75,-40\n",
       "VPCIRCLE 100,75,40\n",
       {"negative-size"}},
      {"colour over 255",
       "10,10,190,140..300,0,0\n",
       "10,10,190,140..30,0,0\n",
       {"color-range"}},
      {"pieces after a second ..",
       "10,10,100,100..200,0,0..50,50,150,50\n",
       "10,10,100,100..200,0,0\n50,50,150,50\n",
       {"extra-suffix"}},
      {"; before the colour",
       "10,10,100,100;255,0,0\n",
       "10,10,100,100..255,0,0\n",
       {"field-count"}},
      {"; between values",
       "VPCIRCLE 100;100;40\n",
       "VPCIRCLE 100,100,40\n",
       {"field-count"}},
      {"tabs between values",
       "10\t10\t100\t100\n",
       "10,10,100,100\n",
       {"field-count"}},
      {"double quotes",
       "VPTXT.Top \"Nord\"\n",
       "VPTXT.Top 'Nord'\n",
       {"caption-quotes"}},
      {"curly quotes",
       "VPTXT.Top \xE2\x80\x98Nord\xE2\x80\x99\n",
       "VPTXT.Top 'Nord'\n",
       {"caption-quotes"}},
      {"blanks after commas",
       "VPCIRCLE 100, 100, 40\n",
       "VPCIRCLE 100,100,40\n",
       {"read-as-zero"}},
      {"misspelt keyword",
       "VPSQAURE 10,10,50\n",
       "VPSQUARE 10,10,50\n",
       {"unknown-keyword"}},
      {"number beyond the range",
       "10,10,99999999999999999999,100\n",
       "10,10,100,100\n",
       {"out-of-range"}},
      {"height after shapes",
       "VPCIRCLE 50,50,20\nVPRESDEFINEY 300\n",
       "VPRESDEFINEY 300\nVPCIRCLE 50,50,20\n",
       {"before-height"}},
      {"ring without fill mode",
       ring,
       "VPFILL ON\n" + ring,
       {"ring-not-filled"}},
      {"fill value",
       "VPFILL yes\nVPCIRCLE 100,75,30..0,0,200\n",
       "VPFILL ON\nVPCIRCLE 100,75,30..0,0,200\n",
       {"fill-value"}},
      {"unit on the font size",
       "VPFONTSIZE 30px\nVPTXT.Top 'Big'\n",
       "VPFONTSIZE 30\nVPTXT.Top 'Big'\n",
       {"unit-suffix"}},
      // Written otherwise, drawn alike: nothing to warn of.
      {"fill value in small letters",
       "VPFILL on\nVPCIRCLE 100,75,30\n",
       "VPFILL ON\nVPCIRCLE 100,75,30\n",
       {}},
      {"a plus sign", "VPCIRCLE +100,75,30\n", "VPCIRCLE 100,75,30\n", {}},
      {"line ends CR LF",
       "VPCIRCLE 100,75,30\r\n1,2,3,4\r\n",
       "VPCIRCLE 100,75,30\n1,2,3,4\n",
       {}},
  };
  Counts n;
  for (const Mistake& c : cases) {
    // The checker is given the same header and body that pictureOf renders for the wrong drawing.
    const std::vector<vplint::Diagnostic> findings = vplint::checkDrawing(
        "VPFILE VERSION 2\nVPRESDEFINEX 200\nVPRESDEFINEY 150\n" + c.wrong);
    // If either rendering fails, the pair differs, so a rule must be named.
    const bool differs = differ(pictureOf(c.wrong), pictureOf(c.meant));
    ++n.cases;
    // As in the construct tests, the table is held to the pictures: rules are listed exactly when
    // the renderings differ.
    EXPECT_EQ(!c.rules.empty(), differs) << c.name;
    if (!differs) {
      EXPECT_FALSE(anyWarning(findings))
          << c.name << ": the pictures agree, yet\n"
          << shown(findings);
      continue;
    }
    ++n.differing;
    // Counts only the named cases; the EXPECT_TRUE below reports the ones left unnamed.
    n.named += names(findings, c.rules);
    EXPECT_TRUE(names(findings, c.rules))
        << c.name << ": the pictures differ, unnamed\n"
        << shown(findings);
  }
  // Summary line on stdout; it does not affect the outcome of the test.
  say("drawing mistakes", n);
}

}  // namespace
