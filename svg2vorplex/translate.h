// One SVG start element into drawing lines: the canvas, squares, circles,
// segments and captions that the renderer writes, read back with the Y axis
// flipped and a fill line wherever the fill state changes.
#ifndef VORPLEX_SVG2VORPLEX_TRANSLATE_H_
#define VORPLEX_SVG2VORPLEX_TRANSLATE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "svg2vorplex/xml_tokens.h"

namespace svg2vorplex {

struct Color {
  int64_t R, G, B;
};

// Reads a colour written "rgb(r,g,b)" or "r,g,b"; never fails. Without
// exactly three comma-separated parts it gives 0, 0, 0; a part that is no
// number after trimming gives 0 for that component alone.
//   parseRGB("rgb(255, 0, 10)") is {255, 0, 10}; parseRGB("none") is {0,0,0};
//   parseRGB("RGB(1,2,3)") is {0, 2, 3}: the prefix is lower case only
Color parseRGB(std::string_view rgb);

// What the translation reads and changes from element to element, over one
// whole document.
struct RunState {
  int64_t width = 640;        // canvas width, set by "svg"
  int64_t height = 480;       // canvas height, set by "svg"; flips every Y
  std::string_view lastFill;  // the last fill line's "ON" or "OFF"; "" first
  std::string output;         // the drawing lines so far, joined by "\n"
  bool verbose = false;       // print the path and text messages
  bool captionNext = false;   // the next token is a "text" element's caption
  int64_t captionY = 0;       // that element's y

  // Scratch space for splitting attribute values, reused by every element.
  std::vector<std::string_view> fields, pieces, otherPieces;
};

// Translates the start element `elem` by its local name ("svg", "rect",
// "circle", "line", "path", "polygon", "text"; any other name does
// nothing), appending lines to `state->output`, each behind a line feed
// unless the output is empty. A "text" element takes one more token from
// `decoder` for its caption (character data, else an empty caption), which
// ends the life of `elem`. Never fails: values that are no numbers read as
// 0, and elements that cannot be drawn are passed over.
//   <circle cx="10" cy="20" r="5"/> with height 480 appends "VPFILL OFF"
//   (unless that was the last fill line) and "VPCIRCLE 10,460,5..0,0,0"
void translateElement(const Token& elem, XmlTokens* decoder, RunState* state);

// The same translation for a document handed out one token at a time:
// each token of the document in order, start elements translated as by
// translateElement and the token behind a "text" start taken as its
// caption. finishTranslation() ends the document, so that a caption still
// awaited reads empty.
void translateToken(const Token& tok, RunState* state);
void finishTranslation(RunState* state);

// The whole drawing for the document in `decoder`'s room (its first `size`
// bytes) into `*drawing`: the four fixed lines, the lines of every element
// up to the end or the first XML error, and "VPEXIT", joined by line
// feeds. With `verbose`, the messages of the path and text elements are
// printed. False, with `*err` saying why and no drawing, when the reader
// could not read the document to its end or first error (out of memory).
bool importDocument(XmlTokens* decoder, size_t size, bool verbose,
                    std::string* drawing, std::string* err);

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_TRANSLATE_H_
