/*
 * Checks routeOf and livePage against tables of inputs and the exact result expected, naming the
 * failing input in each message.
 */
#include "serve/routes.h"

#include <gtest/gtest.h>

namespace vpserve {
namespace {

TEST(RouteOf, AnswersOnlyTheTablesPaths) {
  // Traversal, percent-encoded, doubled-slash, trailing-slash, absolute-form and asterisk targets
  // sit beside the real paths. Each is expected to miss the table, since routeOf compares bytes
  // only.
  const struct {
    const char* target;
    Route route;
  } cases[] = {
      {"/", Route::kPage},
      {"/index.html", Route::kPage},
      {"/?x=1", Route::kPage},
      {"/vorplex.mjs", Route::kModule},
      {"/drawing", Route::kDrawing},
      {"/drawing?t=12", Route::kDrawing},
      {"/events", Route::kEvents},
      {"/../etc/passwd", Route::kNotFound},
      {"/drawing/../index.html", Route::kNotFound},
      {"/%2e%2e/%2e%2e/etc/passwd", Route::kNotFound},
      {"/%64rawing", Route::kNotFound},
      {"//drawing", Route::kNotFound},
      {"/drawing/", Route::kNotFound},
      {"/plan.vorplex", Route::kNotFound},
      {"/index.html%00", Route::kNotFound},
      {"http://127.0.0.1/drawing", Route::kNotFound},
      {"*", Route::kNotFound},
  };
  for (const auto& c : cases) EXPECT_EQ(c.route, routeOf(c.target)) << c.target;
}

TEST(LivePage, LetsThePageReachItsOwnOriginAndNothingElse) {
  // The cases cover 'none' replaced, a source kept with 'self' appended, 'self' already present
  // left alone, and text outside any policy untouched.
  const struct {
    const char* html;
    const char* live;
  } cases[] = {
      {R"(<meta http-equiv="Content-Security-Policy" content="default-src 'none'; connect-src 'none'; base-uri 'none'">)",
       R"(<meta http-equiv="Content-Security-Policy" content="default-src 'none'; connect-src 'self'; base-uri 'none'">)"},
      {R"(<meta http-equiv="Content-Security-Policy" content="connect-src data:">)",
       R"(<meta http-equiv="Content-Security-Policy" content="connect-src data: 'self'">)"},
      {R"(<meta http-equiv="Content-Security-Policy" content="connect-src 'self'; x">)",
       R"(<meta http-equiv="Content-Security-Policy" content="connect-src 'self'; x">)"},
      // No connect-src in the policy: the page is left as it is.
      {R"(<p>connect-src 'none'</p>)", R"(<p>connect-src 'none'</p>)"},
  };
  // Each result is compared whole, so a change to any other byte of the page fails.
  for (const auto& c : cases) EXPECT_EQ(c.live, livePage(c.html)) << c.html;
}

}  // namespace
}  // namespace vpserve
