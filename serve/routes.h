// What the preview server answers: a fixed table of paths, nothing taken
// from the file system by the name a request gives. The page and its
// module from the playground's folder, the one drawing, the stream of its
// changes; every other target, an encoded one or one that climbs out
// with "..", is not found.
#ifndef VORPLEX_SERVE_ROUTES_H_
#define VORPLEX_SERVE_ROUTES_H_

#include <string>
#include <string_view>

namespace vpserve {

enum class Route {
  kPage,      // "/" or "/index.html": the playground page
  kModule,    // "/vorplex.mjs": its WebAssembly module on its own
  kDrawing,   // "/drawing": the file being shown, as it is now
  kEvents,    // "/events": server-sent events, one per change of the file
  kNotFound,  // everything else
};

// The route of a request target. A query ("?...") is allowed and ignored;
// the path must be one of the table's, byte for byte.
//   routeOf("/drawing?t=5") is kDrawing; routeOf("/%64rawing") kNotFound
Route routeOf(std::string_view target);

// The page as the server hands it out: its policy's connect-src lets it
// reach its own origin (for the drawing and the events), where the page
// as built reaches nothing. Every other byte is the built page's.
//   "...; connect-src 'none'; ..." becomes "...; connect-src 'self'; ..."
std::string livePage(std::string_view html);

}  // namespace vpserve

#endif  // VORPLEX_SERVE_ROUTES_H_
