// A ReadingObserver that hears every event and does nothing, for the
// server's observers that each care about a few of them.
#ifndef VORPLEX_LSP_QUIET_OBSERVER_H_
#define VORPLEX_LSP_QUIET_OBSERVER_H_

#include "vorplex/reading_events.h"

namespace vplsp {

class QuietObserver : public vorplex::ReadingObserver {
 public:
  void header(bool) override {}
  void badHeader(std::string_view) override {}
  void line(int64_t, std::string_view, std::string_view,
            vorplex::LineKind) override {}
  void setting(vorplex::Setting, int64_t) override {}
  void settingIgnored(vorplex::Setting, std::string_view) override {}
  void caption(bool, std::string_view, bool) override {}
  void fill(bool) override {}
  void skipped(vorplex::Skip, std::string_view, size_t) override {}
  void colorIgnored(std::string_view, size_t) override {}
  void readAsZero(vorplex::Piece, std::string_view, int64_t) override {}
  void shape(bool, int64_t, int64_t, int64_t, vorplex::Rgb, bool) override {}
  void segment(const vorplex::ColoredLine&) override {}
};

}  // namespace vplsp

#endif  // VORPLEX_LSP_QUIET_OBSERVER_H_
