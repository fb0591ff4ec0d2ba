// The checker's observer of the SVG translation: each event that shows an
// element, attribute, colour or path command that is not read, a value
// read as 0 or the place where the token reader stops becomes a finding,
// placed by line and byte column in the document.
#ifndef VORPLEX_LINT_SVG_FINDINGS_H_
#define VORPLEX_LINT_SVG_FINDINGS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lint/diagnostic.h"
#include "lint/picture.h"
#include "lint/place_order.h"
#include "svg2vorplex/import_events.h"

namespace vplint {

class SvgFindings final : public svg2vorplex::ImportObserver {
 public:
  // Findings go to `*out` (in the order met); with `picture`, what the
  // importer writes is gathered there too.
  SvgFindings(PlaceOrder* out, Picture* picture);

  void document(std::string_view bytes) override;
  void stopped(const svg2vorplex::XmlStop& stop) override;
  void token(const svg2vorplex::Token& token) override;
  void elementPassedOver(const svg2vorplex::Token& elem) override;
  void attributeUnread(const svg2vorplex::Attribute& attribute) override;
  void readAsZero(const svg2vorplex::Attribute& attribute,
                  std::string_view text, int64_t value) override;
  void colorUnread(const svg2vorplex::Attribute& attribute,
                   svg2vorplex::Color color) override;
  void dropped(const svg2vorplex::Token& elem, svg2vorplex::Drop why) override;
  void pathTokenUnread(const svg2vorplex::Attribute& d,
                       std::string_view token) override;
  void pointUnread(const svg2vorplex::Attribute& points,
                   std::string_view item) override;
  void canvas(bool width, int64_t value) override;
  void shape(bool circle, int64_t x, int64_t y, int64_t size,
             svg2vorplex::Color color, bool filled) override;
  void segment(int64_t x1, int64_t y1, int64_t x2, int64_t y2,
               svg2vorplex::Color color, bool fromPath) override;
  void caption(bool top, std::string_view content, std::string_view written,
               int64_t y, const svg2vorplex::Token* used) override;

  // Once the document is read: what is still pending is said.
  void finish();

 private:
  struct Place {
    int64_t line, column;
  };
  Place placeOf(size_t offset);
  // Where `attribute` of the element being read stands: its name in the
  // tag, or the tag when it cannot be found.
  size_t offsetOf(const svg2vorplex::Attribute& attribute) const;
  void add(RuleId id, size_t offset, std::string message);
  void flushPath();
  // What an imported element loses beside what its translation tells:
  // hidden or inherited paint, shape, fill, widths, opacity.
  void checkPicture(const svg2vorplex::Token& elem);
  void checkPaint(const svg2vorplex::Token& elem);
  void checkPath(const svg2vorplex::Token& elem);
  void checkPolygon(const svg2vorplex::Token& elem);
  void checkText(const svg2vorplex::Token& elem);
  // A note said once per document, at its first cause.
  void noteOnce(int which, RuleId id, size_t offset, std::string message);
  // The element that draws, last opened, is done: counted as kept when it
  // wrote a line, else as lost for the rule of its first finding.
  void closeElement();
  // Once read: when most of the elements that draw are lost, one finding
  // before all others that says so with the counts.
  void sayCoverage();

  // An open element that carries a transform.
  struct Transformed {
    size_t depth;        // how many elements are open around it
    size_t offset;       // of its transform attribute
    std::string name;    // its local name
    int64_t inside = 0;  // elements of the imported kinds in it
    size_t firstInside = 0;
    std::string firstName = {};
  };

  PlaceOrder* out_;
  Picture* picture_;
  std::string_view document_;
  // Line and column counting, forward; the line starts kept for places
  // behind what is counted.
  size_t countedTo_ = 0;
  int64_t line_ = 1;
  size_t lineStart_ = 0;
  std::vector<size_t> lineStarts_;  // of lines 2, 3, ... counted so far

  size_t elemOffset_ = 0;  // the start tag being translated
  std::string_view elemMarkup_;
  std::string elemName_;
  size_t depth_ = 0;  // open elements
  std::vector<Transformed> transforms_;

  // What each open element passes on to those inside it: offset + 1 of
  // the attribute (or the tag) that gives it, 0 for none.
  struct Inherited {
    size_t stroke = 0, fill = 0, strokeWidth = 0, opacity = 0;
    size_t hidden = 0;          // defs and the like, or display="none"
    std::string hiddenBy = {};  // what hides it, for a message
    bool said = false;          // this element's passing-on is said
  };
  std::vector<Inherited> inherited_;
  int64_t width_ = 640, height_ = 480;  // the canvas as the importer reads
  bool noted_[4] = {false, false, false, false};
  size_t firstDrawn_ = 0;   // offset + 1 of the first element drawn
  size_t opacitySaid_ = 0;  // offset + 1 of the opacity said last

  std::vector<std::string> pathCommands_;  // of the path being read
  size_t pathOffset_ = 0;

  size_t pointsAt_ = 0;            // offset + 1 of the polygon last told of
  size_t textOffset_ = 0;          // the last "text" start tag
  size_t textDepth_ = 0;           // of the open "text", 0 outside one
  int64_t captionAt_[2] = {0, 0};  // offset + 1 of the last top, bottom

  // How much of the picture the import keeps.
  int64_t drawing_ = 0;  // elements that draw in SVG
  int64_t kept_ = 0;     // of them, those that wrote a drawing line
  bool open_ = false;    // such an element is being read
  bool wrote_ = false;   // it wrote a line
  int firstRule_ = -1;   // the RuleId of its first finding, or -1
  std::string openName_;
  // Lost elements by name and first finding's rule (-1: none), counted.
  struct Lost {
    std::string name;
    int rule;
    int64_t count;
  };
  std::vector<Lost> lost_;
};

// Appends the findings for the document `bytes` to `*out` (in the order
// met); with `picture`, gathers what the importer writes there too.
void findSvgFindings(std::string_view bytes, PlaceOrder* out, Picture* picture);

// The same for the file at `path`, read through the importer's own
// importFile(). False, with `*err` saying why, when it cannot be read.
bool findSvgFileFindings(const std::string& path, PlaceOrder* out,
                         std::string* err);

}  // namespace vplint

#endif  // VORPLEX_LINT_SVG_FINDINGS_H_
