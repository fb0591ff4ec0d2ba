#include "lsp/colors.h"

#include <cmath>

#include "lsp/quiet_observer.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/line_reader.h"

namespace vplsp {
namespace {

// Where each drawn line's colour part stands. The reader decides what a
// line draws and in which colour; the part is found as the reader cuts it,
// behind the first "..", up to the next.
class ColorObserver final : public QuietObserver {
 public:
  explicit ColorObserver(std::vector<ColorPlace>* out) : out_(out) {}

  void line(int64_t number, std::string_view raw, std::string_view trimmed,
            vorplex::LineKind) override {
    number_ = number;
    raw_ = raw;
    trimmed_ = trimmed;
    colorIgnored_ = false;
  }
  void colorIgnored(std::string_view, size_t) override { colorIgnored_ = true; }
  void shape(bool, int64_t, int64_t, int64_t, vorplex::Rgb color,
             bool) override {
    add(color);
  }
  void segment(const vorplex::ColoredLine& s) override { add({s.R, s.G, s.B}); }

 private:
  void add(vorplex::Rgb color) {
    if (colorIgnored_) return;
    const size_t dots = trimmed_.find("..");
    if (dots == std::string_view::npos) return;
    std::string_view part = trimmed_.substr(dots + 2);
    part = part.substr(0, part.find(".."));
    const size_t from = static_cast<size_t>(part.data() - raw_.data());
    out_->push_back({number_ - 1, from, from + part.size(), color});
  }

  std::vector<ColorPlace>* out_;
  int64_t number_ = 0;
  std::string_view raw_, trimmed_;
  bool colorIgnored_ = false;
};

int64_t component(double v) {
  if (!(v > 0)) return 0;  // NaN too
  if (v >= 1) return 255;
  return static_cast<int64_t>(std::lround(v * 255));
}

}  // namespace

std::vector<ColorPlace> findColors(std::string_view text) {
  std::vector<ColorPlace> out;
  vorplex::LineReader lines;
  lines.openMemory(text);
  ColorObserver observer(&out);
  vorplex::Drawing drawing;
  std::string err;
  vorplex::readDrawing(lines, &observer, &drawing, &err);
  return out;
}

std::string colorText(double red, double green, double blue) {
  return std::to_string(component(red)) + "," +
         std::to_string(component(green)) + "," +
         std::to_string(component(blue));
}

}  // namespace vplsp
