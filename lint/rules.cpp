/*
 * Holds the checker's rule table, one constant row per RuleId, and three small lookups over it.
 * The rows are listed in RuleId order, so the row of an id is found by using the id's numeric
 * value as the index, while a name is found by comparing it with each row's name in turn.
 * severityName turns a row's Severity into the lowercase word that the rules test matches against
 * the manual page's headings. Nothing here changes once the program runs: the lookups only read
 * the table and severityName returns string literals, so the references, pointers and views they
 * hand out stay valid for the whole run.
 */
#include "lint/rules.h"

namespace vplint {

std::string_view severityName(Severity severity) {
  // One case per enumerator and no default: a Severity added later gets no case of its own here,
  // falls through to the return below and is named "note" until a case is written for it.
  switch (severity) {
    case Severity::kError:
      return "error";
    case Severity::kWarning:
      return "warning";
    case Severity::kNote:
      return "note";
  }
  // Reached only when `severity` holds no enumerator's value, for example one made by casting an
  // integer; returning a name here keeps every path returning a view, since running off the end of
  // a function that returns a value is undefined behaviour.
  return "note";
}

namespace {
// One-letter aliases so that each row below names its severity in a single character; the unnamed
// namespace keeps them private to this file, so they cannot collide at link time with an E, W or N
// defined elsewhere.
constexpr Severity E = Severity::kError;
constexpr Severity W = Severity::kWarning;
constexpr Severity N = Severity::kNote;
}  // namespace

// The manual page's RULES section lists these rows in this order, each with
// this text (a test holds the two together).
const Rule kRules[kRuleCount] = {
    {RuleId::kEmptyFile, "empty-file", E, "the drawing holds no byte",
     "The drawing holds no byte: vorplex stops with \"File is empty!\"."},
    {RuleId::kHeader, "header", E,
     "the first line is not one of the two headers, byte for byte",
     "The first line is neither \"VPFILE VERSION 2\" nor \"VORPLEX FILE FORMAT "
     "V1\", byte for byte (a byte-order mark, a blank or another letter case "
     "is named): vorplex stops with \"Invalid file header!\"."},
    {RuleId::kLineLength, "line-length", E,
     "a line over 64 KiB, where vorplex stops",
     "A line over 64 KiB before VPEXIT: vorplex stops with \"Error reading "
     "file\" and writes nothing."},
    {RuleId::kXmlError, "xml-error", E,
     "the place where svg2vorplex stops reading the document",
     "The place where svg2vorplex stops reading an SVG document, with expat's "
     "reason (or the reader's own: another encoding than UTF-8, a declared "
     "entity); everything behind it is lost."},
    {RuleId::kReadFailed, "read-failed", E,
     "the document cannot be read to its end (no memory)",
     "An SVG document that the reader cannot read to its end for a reason "
     "that is not the document's (no memory): svg2vorplex fails with \"Failed "
     "to read SVG file\"."},
    {RuleId::kFieldCount, "field-count", W,
     "a line without its number of fields, passed over",
     "A directive without its number of fields (VPMARGIN 5), a shape without "
     "three values or a segment without four (1,2,3): the line is passed "
     "over. Blank lines are passed over too, and say nothing."},
    {RuleId::kShapeForm, "shape-form", W,
     "a shape keyword without a blank before its values",
     "VPCIRCLE or VPSQUARE without a blank before its values (a tab instead): "
     "passed over."},
    {RuleId::kFillValue, "fill-value", W, "VPFILL with neither ON nor OFF",
     "VPFILL with a value neither ON nor OFF: passed over."},
    {RuleId::kCaptionQuotes, "caption-quotes", W,
     "a caption line without two apostrophes",
     "A caption line without two apostrophes: the caption becomes empty."},
    {RuleId::kSettingValue, "setting-value", W,
     "a directive's value that is no number",
     "A directive's value that is no number (VPRESDEFINEX 80x): the setting "
     "keeps its value; of VPMARGIN the other value still counts."},
    {RuleId::kReadAsZero, "read-as-zero", W, "a value that reads as 0",
     "A value of a shape, segment or colour that is no number, with the reason "
     "(VPCIRCLE 330, 240, 30: \"` 240`: a blank before the digits; y reads as "
     "0\"); in an SVG, an attribute or a number of d or points that reads as "
     "0 (a fraction, an exponent, a blank)."},
    {RuleId::kUnitSuffix, "unit-suffix", W,
     "a number with a unit or a percentage",
     "A number with a unit or a percentage (16px, 120mm, 50%): in a drawing "
     "the setting keeps its value, in an SVG it reads as 0 (an svg element's "
     "width then makes a canvas 0 wide)."},
    {RuleId::kOutOfRange, "out-of-range", W,
     "a number beyond the signed 64-bit range",
     "A number beyond the signed 64-bit range: read as the nearest end."},
    {RuleId::kColorSuffix, "color-suffix", W,
     "a colour suffix without three values",
     "A colour suffix without three values (..255,0): drawn black."},
    {RuleId::kUnknownKeyword, "unknown-keyword", W,
     "a misspelt keyword, read as a segment line",
     "A line whose first word is one edit from a keyword (VPSQAURE, "
     "vpcircle), or VPEXIT with more on its line: read as a segment line."},
    {RuleId::kV2Keyword, "v2-keyword", W,
     "a VERSION 2 keyword in a VERSION 1 file",
     "VPFILL, VPCIRCLE or VPSQUARE in a VERSION 1 file, where they are no "
     "keywords: read as a segment line."},
    {RuleId::kColorFormat, "color-format", W,
     "a colour that svg2vorplex cannot read",
     "A colour that svg2vorplex cannot read: a name other than black, #hex, "
     "percentages, colours in a style attribute or a <style> sheet: imported "
     "as black."},
    {RuleId::kNoStroke, "no-stroke", W,
     "a rect or circle with a fill but no stroke",
     "A rect or circle with a fill colour but no stroke, which is where its "
     "colour comes from: imported in black."},
    {RuleId::kNoSize, "no-size", W, "a rect or circle of size 0 or less",
     "A rect or circle whose size reads as 0 or less: nothing is written for "
     "it."},
    {RuleId::kPathCommand, "path-command", W, "path data that gives no segment",
     "Path data that gives no segment: cubic, relative, arc and line "
     "commands, and a command letter written together with its number "
     "(M10,20)."},
    {RuleId::kPolygonPoints, "polygon-points", W,
     "a polygon point without a comma between x and y",
     "A polygon point without a comma between x and y: the edges to and from "
     "it are not imported."},
    {RuleId::kTextChild, "text-child", W, "a text whose first child is no text",
     "A text element whose first child is an element (a tspan) or a comment: "
     "the caption is empty; the text of later tspan children is lost too."},
    {RuleId::kCaptionReplaced, "caption-replaced", W,
     "a caption that a later one replaces",
     "A caption that a later one of the same place (top or bottom) replaces: "
     "in an SVG at the earlier one, in a drawing at the later line."},
    {RuleId::kNestedTransform, "nested-transform", W,
     "a transform around imported elements",
     "A transform around (or on) elements that are imported: they come out "
     "where they stand untransformed, not where the picture shows them."},
    {RuleId::kUnreadElement, "unread-element", W,
     "an element that draws but is not imported",
     "An element that draws in SVG but is not imported (ellipse, polyline, "
     "image, use, ...)."},
    {RuleId::kCaptionEncoding, "caption-encoding", W,
     "a caption that is not UTF-8",
     "A caption whose bytes are not UTF-8 (a Latin-1 umlaut): the SVG it "
     "goes into is read as UTF-8, so the caption shows replacement "
     "characters or the SVG is refused."},
    {RuleId::kCanvasSize, "canvas-size", W, "a width or height of 0 or less",
     "VPRESDEFINEX or VPRESDEFINEY with 0 or less (VPRESDEFINEY -5): an SVG "
     "canvas of no size is not drawn, so the picture is empty."},
    {RuleId::kNegativeSize, "negative-size", W,
     "a circle or square of size 0 or less",
     "A circle whose radius or a square whose side is 0 or less (VPCIRCLE "
     "100,100,-40): SVG draws nothing of it, and refuses a negative size."},
    {RuleId::kColorRange, "color-range", W, "a colour component outside 0-255",
     "A colour component outside 0-255 (..300,0,0): SVG draws it as the "
     "nearest end of that range."},
    {RuleId::kExtraSuffix, "extra-suffix", W,
     "text after a second .. in a line",
     "Text after a second .. in a shape or segment line "
     "(1,2,3,4..5,6,7..8,9,9): it is not read, and the line is drawn without"
     " it."},
    {RuleId::kViewbox, "viewbox", W, "a viewBox, which is not read",
     "A viewBox on the svg element: it is not read, so the picture comes "
     "back unscaled and unmoved."},
    {RuleId::kRectNotSquare, "rect-not-square", W,
     "a rect whose height differs from its width",
     "A rect whose height differs from its width: imported as a square whose"
     " side is its width."},
    {RuleId::kFillColor, "fill-color", W,
     "a rect or circle filled in another colour than its stroke",
     "A rect or circle whose fill colour differs from its stroke: it comes "
     "back filled in the stroke's colour."},
    {RuleId::kInheritedStyle, "inherited-style", W,
     "stroke, fill or stroke-width given by a group",
     "A stroke, fill or stroke-width that a g (or another container) gives "
     "the elements inside it: only each element's own attributes are read, "
     "so they come back without it."},
    {RuleId::kHiddenContent, "hidden-content", W,
     "content the picture does not show, imported and drawn",
     "An element inside defs, symbol, clipPath, mask, pattern or marker, or "
     "under display=\"none\" or visibility=\"hidden\", or one that a later "
     "white rectangle over the whole canvas covers: the picture does not "
     "show it, but svg2vorplex imports it and the drawing shows it."},
    {RuleId::kOpacity, "opacity", W, "an opacity other than 1",
     "An opacity, fill-opacity or stroke-opacity other than 1: not imported,"
     " so the element comes back fully opaque."},
    {RuleId::kStrokeWidth, "stroke-width", W, "a stroke width other than 2",
     "A stroke-width other than 2 on a rect, circle or path: not imported; "
     "the renderer draws 2 wide."},
    {RuleId::kCurveShape, "curve-shape", W,
     "a curve whose control point is not the renderer's",
     "A Q curve whose control point is not the one the renderer gives it "
     "again (the middle of the chord, 5 up): control points are not "
     "imported, so the curve comes back with another bow."},
    {RuleId::kPathFill, "path-fill", W,
     "a path that SVG fills, imported without a fill",
     "A path with a fill, or without fill=\"none\", which SVG then fills "
     "black: it comes back as curves without a fill."},
    {RuleId::kPolygonOpen, "polygon-open", W,
     "a polygon of other than four points, imported open",
     "A polygon of other than four points: it comes back as its edges but "
     "the closing one, drawn as curves, without its fill."},
    {RuleId::kCaptionPlace, "caption-place", W,
     "a text that comes back elsewhere as a caption",
     "A text element that comes back as the top or bottom caption at another"
     " place, size or colour: at x 10 by the default margins, 16 units high,"
     " in black."},
    {RuleId::kRoundedCorners, "rounded-corners", W,
     "a rect with rounded corners",
     "A rect with rx or ry above 0: it comes back as a square with sharp "
     "corners."},
    {RuleId::kStrokeStyle, "stroke-style", W,
     "dashes, line caps or joins, which are not imported",
     "A stroke-dasharray, a stroke-linecap other than butt or a "
     "stroke-linejoin other than miter: not imported, so the outline comes "
     "back solid, with the renderer's plain ends and corners."},
    {RuleId::kMostlyUnread, "mostly-unread", W,
     "most of the document's elements are not imported",
     "An SVG document of which svg2vorplex keeps fewer than half of the "
     "elements that draw (and loses three or more), said once before all "
     "else, at 1:1, with the counts and why the others are lost: their own "
     "findings' rules (\"keeps 12 of 3,700 elements: 3,683 <path> "
     "(path-command: path data that gives no segment), ...\")."},
    {RuleId::kBeforeHeight, "before-height", N,
     "the height changes after shapes were flipped with the old one",
     "A VPRESDEFINEY that changes the height after shapes or segments were "
     "read: they were flipped with the old height."},
    {RuleId::kAfterExit, "after-exit", N, "lines behind VPEXIT",
     "Lines behind VPEXIT, which are not read."},
    {RuleId::kRingNotFilled, "ring-not-filled", N,
     "a ring of four points drawn as curves, fill mode off",
     "Segments of one colour that close a ring of four points, drawn as "
     "curves because fill mode is off at the end of a VERSION 2 file."},
    {RuleId::kGroupOfThree, "group-of-three", N,
     "a triangle of one colour, drawn as curves",
     "Three segments of one colour that close a triangle: only groups of four "
     "or more become a filled polygon."},
    {RuleId::kPolygonEdges, "polygon-edges", N,
     "a segment not drawn: its group became a polygon",
     "A segment that is not drawn, because its colour group became a polygon "
     "of which it is no edge."},
    {RuleId::kLineAsCurve, "line-as-curve", N,
     "each line comes back as a bowed curve",
     "Each line element comes back as a segment, which the renderer draws as"
     " a curve bowed by the curve strength, 2 wide; said once a document."},
    {RuleId::kPolygonRing, "polygon-ring", N,
     "a four-point polygon comes back open",
     "A four-point polygon, as the renderer writes each filled ring, comes "
     "back as three of its edges drawn as curves: its fill and closing edge "
     "are lost; said once a document."},
    {RuleId::kCaptionRule, "caption-rule", N,
     "each caption comes back with a rule line",
     "Each caption comes back with a rule line across the picture, and a "
     "rule line that was there comes back as a segment too; said once a "
     "document."},
};

// Compares only the number of rows with kRuleCount, which is one past kCaptionRule. That row i
// holds RuleId i, that each name finds its own row, and that names use only lowercase letters,
// digits and hyphens are checked by the rules test RowsStandInTheirIdsOrderWithNamesOfTheirOwn;
// rule() below depends on that order.
static_assert(sizeof kRules / sizeof kRules[0] == kRuleCount,
              "a row for each rule id");

// Indexes the table directly with the id's underlying value, so it takes constant time and needs
// no search, but it is right only while row i carries RuleId i. For example rule(RuleId::kHeader)
// reads kRules[1], whose name is "header" and whose severity is error. `id` must be one of the
// enumerators: a value cast from a larger integer would index past the table's end.
const Rule& rule(RuleId id) { return kRules[static_cast<size_t>(id)]; }

// Compares `name` with each row's name byte for byte, with no case folding and no trimming, so
// "Field-count" and "field-count " both give nullptr, and so does "", since no row has an empty
// name. The cost grows linearly with the table.
const Rule* findRule(std::string_view name) {
  // Rows are tried in table order and the first match is returned; the rules test checks that each
  // name leads back to its own row, so no two rows share a name and the order never decides which
  // row comes back.
  for (const Rule& row : kRules)
    if (row.name == name) return &row;
  // The only sign that no rule has this name; a caller must check for it before reading the row,
  // as findRule("fatal") gives nullptr.
  return nullptr;
}

}  // namespace vplint
