/*
 * Turns a drawing read in full into a Scene: a flat list of doubles, each operation's code
 * followed by its numbers, plus the captions' bytes in one string. buildScene puts the top
 * caption, then the bottom one, each after its rule line when that is on, then every shape, then
 * the traced outlines through SceneOutlines. SceneOutlines adds each polygon and curve and passes
 * it on to `alsoTo` when one is given. The counts in Scene grow as each operation is added.
 */
#include "web/scene.h"

#include <initializer_list>

#include "common/decimal.h"
#include "vorplex/elements.h"
#include "vorplex/svg_writer.h"

namespace vpweb {
namespace {

void put(Scene* scene, Op op, std::initializer_list<int64_t> numbers) {
  scene->ops.push_back(static_cast<double>(op));
  for (const int64_t n : numbers) scene->ops.push_back(static_cast<double>(n));
}

void putCaption(Scene* scene, int64_t y, int64_t fontSize,
                const std::string& text) {
  // The first byte is the size of `texts` before this caption is appended, so it must be read
  // before the append below. Example: with 5 bytes held, "Hi" is stored as first byte 5, count 2.
  put(scene, Op::kCaption,
      {10, y, fontSize, static_cast<int64_t>(scene->texts.size()),
       static_cast<int64_t>(text.size())});
  scene->texts += text;
}

// The outlines as they are traced, with the writer's own control point.
class SceneOutlines : public vorplex::OutlineSink {
 public:
  SceneOutlines(Scene* scene, vorplex::OutlineSink* alsoTo)
      : scene_(scene), alsoTo_(alsoTo) {}
  void polygon(const vorplex::Point (&c)[4], vorplex::Rgb color) override {
    put(scene_, Op::kPolygon,
        {c[0].X, c[0].Y, c[1].X, c[1].Y, c[2].X, c[2].Y, c[3].X, c[3].Y,
         color.R, color.G, color.B});
    ++scene_->polygons;
    if (alsoTo_) alsoTo_->polygon(c, color);
  }
  void curve(vorplex::Point start, vorplex::Point end, int64_t strength,
             vorplex::Rgb color) override {
    // The control point lies at the midpoint of the two ends, moved up by `strength`, subtracted
    // with vp::wrapSub.
    put(scene_, Op::kCurve,
        {start.X, start.Y, vorplex::midpoint(start.X, end.X),
         vp::wrapSub(vorplex::midpoint(start.Y, end.Y), strength), end.X, end.Y,
         color.R, color.G, color.B});
    ++scene_->curves;
    if (alsoTo_) alsoTo_->curve(start, end, strength, color);
  }

 private:
  Scene* scene_;
  vorplex::OutlineSink* alsoTo_;
};

}  // namespace

void buildScene(const vorplex::Drawing& d, Scene* scene,
                vorplex::OutlineSink* alsoTo) {
  if (!d.topText.empty()) {
    const vorplex::CaptionPlace at = vorplex::topCaptionPlace(d);
    if (d.topLine) put(scene, Op::kRule, {at.ruleY, d.width});
    putCaption(scene, at.y, d.fontSize, d.topText);
  }
  if (!d.bottomText.empty()) {
    const vorplex::CaptionPlace at = vorplex::bottomCaptionPlace(d);
    if (d.bottomLine) put(scene, Op::kRule, {at.ruleY, d.width});
    putCaption(scene, at.y, d.fontSize, d.bottomText);
  }
  d.paths.forEach([scene](const vorplex::Shape& s) {
    put(scene, s.circle ? Op::kCircle : Op::kSquare,
        {s.x, s.y, s.size, s.color.R, s.color.G, s.color.B, s.filled ? 1 : 0});
    ++scene->shapes;
  });
  // Outlines come after the shapes, so the ops keep the SVG document's order.
  SceneOutlines outlines(scene, alsoTo);
  vorplex::traceOutlines(d, &outlines);
}

}  // namespace vpweb
