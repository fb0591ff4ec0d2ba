/*
 * Maps a request target to the fixed route table, and rewrites the built page's policy so that its
 * connect-src admits the page's own origin.
 */
#include "serve/routes.h"

#include <vector>

namespace vpserve {

Route routeOf(std::string_view target) {
  // Everything from the first '?' is cut; with none, find gives npos and the whole target stays.
  const std::string_view path = target.substr(0, target.find('?'));
  if (path == "/" || path == "/index.html") return Route::kPage;
  if (path == "/vorplex.mjs") return Route::kModule;
  if (path == "/drawing") return Route::kDrawing;
  if (path == "/events") return Route::kEvents;
  return Route::kNotFound;
}

std::string livePage(std::string_view html) {
  // Inside the policy's meta element only: the first "connect-src" behind
  // "Content-Security-Policy".
  const size_t meta = html.find("Content-Security-Policy");
  const size_t at =
      meta == std::string_view::npos ? meta : html.find("connect-src", meta);
  if (at == std::string_view::npos) return std::string(html);
  size_t end = at;
  while (end < html.size() && html[end] != ';' && html[end] != '"') ++end;
  // The directive's sources, 'none' dropped ('none' stands alone) and
  // 'self' added.
  std::string directive = "connect-src";
  // 11 is the length of "connect-src": the sources run from just behind it to the ';' or '"' that
  // ends the directive.
  const std::string_view sources = html.substr(at + 11, end - at - 11);
  size_t i = 0;
  bool self = false;
  // Sources are split at blanks, so a run of blanks between two of them is written back as one.
  while (i < sources.size()) {
    while (i < sources.size() && sources[i] == ' ') ++i;
    size_t j = i;
    while (j < sources.size() && sources[j] != ' ') ++j;
    const std::string_view source = sources.substr(i, j - i);
    if (!source.empty() && source != "'none'") {
      directive += " ";
      directive += source;
      self = self || source == "'self'";
    }
    i = j;
  }
  if (!self) directive += " 'self'";
  std::string out(html.substr(0, at));
  out += directive;
  out += html.substr(end);
  return out;
}

}  // namespace vpserve
