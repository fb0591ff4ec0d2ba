// The checker's agreement with the programs: what vorplex-lint says a file
// draws (its Picture, made from the readers' events) against what the
// renderer read into its Drawing and what the importer wrote.
#ifndef VORPLEX_FUZZ_PICTURE_CHECK_H_
#define VORPLEX_FUZZ_PICTURE_CHECK_H_

#include <string>
#include <string_view>

#include "lint/picture.h"
#include "vorplex/drawing.h"

namespace vpfuzz {

// The picture as one text, a line per item, for comparing and showing.
std::string pictureText(const vplint::Picture& picture);

// What the renderer will draw from `drawing`, as a Picture.
vplint::Picture pictureOfDrawing(const vorplex::Drawing& drawing);

// What the drawing text `imported` that the importer wrote holds, as a
// Picture: canvas lines, captions, shapes under their fill lines,
// segments.
vplint::Picture pictureOfImport(std::string_view imported);

// Fails unless the checker's picture is `want`.
void checkPicture(const vplint::Picture& got, const vplint::Picture& want,
                  std::string_view input);

}  // namespace vpfuzz

#endif  // VORPLEX_FUZZ_PICTURE_CHECK_H_
