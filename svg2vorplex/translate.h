// An SVG document into drawing lines: the canvas, squares, circles,
// segments and captions that the renderer writes, read back with the Y axis
// flipped and a fill line wherever the fill state changes.
#ifndef VORPLEX_SVG2VORPLEX_TRANSLATE_H_
#define VORPLEX_SVG2VORPLEX_TRANSLATE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "svg2vorplex/import_events.h"
#include "svg2vorplex/xml_tokens.h"

namespace svg2vorplex {

// The elements translated, by local name; every other element is passed
// over (ImportObserver::elementPassedOver). "svg" gives the canvas, the
// others drawing lines.
inline constexpr std::string_view kImportedElements[] = {
    "svg", "rect", "circle", "line", "path", "polygon", "text"};

// True when `name` is one of kImportedElements.
bool isImportedElement(std::string_view name);

// The importer's fatal message when the document cannot be read, followed
// by the reader's reason.
inline constexpr char kReadFailedMessage[] = "Failed to read SVG file: ";

// Reads a colour written "rgb(r,g,b)" or "r,g,b"; never fails. Without
// exactly three comma-separated parts it gives 0, 0, 0; a part that is no
// number after trimming gives 0 for that component alone.
//   parseRGB("rgb(255, 0, 10)") is {255, 0, 10}; parseRGB("none") is {0,0,0};
//   parseRGB("RGB(1,2,3)") is {0, 2, 3}: the prefix is lower case only
Color parseRGB(std::string_view rgb);

// The whole drawing for the document loaded into `decoder` into
// `*drawing`: the four fixed lines, the lines of every element up to the
// end or the first XML error, and "VPEXIT", joined by line feeds.
// `observer`, when given, is told what the translation does (ImportLog
// prints the --verbose lines). Anything but kRead, with `*err` saying why
// and no drawing, when the reader could not read the document to its end
// or first error (out of memory).
//   <svg><circle cx="10" cy="20" r="5"/></svg> gives the fixed lines,
//   "VPFILL OFF", "VPCIRCLE 10,460,5..0,0,0" and "VPEXIT"
ReadEnd importDocument(XmlTokens* decoder, ImportObserver* observer,
                       std::string* drawing, std::string* err);

// importDocument() for the file at `path`, read whole into the token
// reader's own buffer. kFailed, with `*err` saying why ("open a.svg: No
// such file or directory"), when the file cannot be read; else as
// importDocument().
ReadEnd importFile(const std::string& path, ImportObserver* observer,
                   std::string* drawing, std::string* err);

// What importDocument feeds the tokens into, open to be fed by hand and
// watched between tokens. Each start element is translated by its local
// name ("svg", "rect", "circle", "line", "path", "polygon", "text"; any
// other name does nothing); the token right behind a "text" start is its
// caption when it is character data, and is used up whatever it is. Never
// fails: values that are no numbers read as 0, and elements that cannot be
// drawn are passed over.
class Translation final : public TokenSink {
 public:
  // `sizeHint`: the document's size, to reserve room for the drawing.
  // `observer`, when given, is told what each token comes to.
  Translation(ImportObserver* observer, size_t sizeHint);
  ~Translation();
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  void onToken(const Token& token) override;

  // The drawing so far, without "VPEXIT": the fixed lines, then each
  // element's lines behind a line feed.
  std::string_view lines() const;

  // Ends the document, so that a caption still awaited reads empty, and
  // gives the whole drawing. Call once, last.
  std::string finish();

  struct RunState;

 private:
  std::unique_ptr<RunState> state_;
};

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_TRANSLATE_H_
