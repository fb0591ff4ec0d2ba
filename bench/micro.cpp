// Micro-benchmarks of the renderer's hot functions.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/colliding_colors.h"
#include "common/decimal.h"
#include "common/whitespace.h"
#include "svg2vorplex/translate.h"
#include "svg2vorplex/xml_tokens.h"
#include "vorplex/color_groups.h"
#include "vorplex/drawing_reader.h"
#include "vorplex/elements.h"
#include "vorplex/outline.h"
#include "vorplex/svg_writer.h"

namespace {

void SplitAndParseSegment(benchmark::State& state) {
  const std::string line = "1465,1268,2260,30..96,112,1";
  std::vector<std::string_view> pieces, colour;
  for (auto _ : state) {
    vp::splitAt(line, "..", &pieces);
    vp::splitAt(pieces[0], ",", &colour);
    int64_t sum = 0;
    for (auto p : colour) sum += vp::parseDecimal(p).value;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(SplitAndParseSegment);

void TrimLine(benchmark::State& state) {
  const std::string line = "  1465,1268,2260,30..96,112,1 \r";
  for (auto _ : state) benchmark::DoNotOptimize(vp::trim(line));
}
BENCHMARK(TrimLine);

void CurveLine(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(
        vorplex::curveLine({1465, 1268}, {2260, 30}, 5, 96, 112, 1));
}
BENCHMARK(CurveLine);

// Counts the outlines it is handed.
class CountingSink : public vorplex::OutlineSink {
 public:
  void polygon(const vorplex::Point (&)[4], vorplex::Rgb) override { ++count; }
  void curve(vorplex::Point, vorplex::Point, int64_t, vorplex::Rgb) override {
    ++count;
  }
  size_t count = 0;
};

// Grouping and walking `range(1)` segments in `range(0)` colours; with
// `range(2)`, every other run of four is a closed ring in a colour of its
// own, as drawings of many shapes have (so groups run to the hundreds of
// thousands).
void TraceOutlines(benchmark::State& state) {
  const auto count = static_cast<int>(state.range(1));
  std::vector<vorplex::ColoredLine> base;
  uint64_t s = 1;
  int64_t ring = 0;
  for (int i = 0; i < count; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    if (state.range(2) != 0 && i % 8 >= 4) {
      // Corners of a square from the ring's number; its own colour.
      const vorplex::Point p[4] = {{ring & 4095, 0},
                                   {ring & 4095, 9},
                                   {(ring & 4095) + 9, 9},
                                   {(ring & 4095) + 9, 0}};
      const int64_t c = 4096 + ring;
      base.push_back(vorplex::ColoredLine{p[i % 4], p[(i + 1) % 4], c & 255,
                                          c >> 8 & 255, c >> 16});
      if (i % 8 == 7) ++ring;
      continue;
    }
    const int64_t c = static_cast<int64_t>(s >> 40) % state.range(0);
    base.push_back(vorplex::ColoredLine{
        {static_cast<int64_t>(s >> 20 & 4095), static_cast<int64_t>(s & 4095)},
        {static_cast<int64_t>(s >> 32 & 4095), 7},
        c & 255,
        c >> 8,
        1});
  }
  vorplex::Drawing d;
  d.coloredLines = base;
  for (auto _ : state) {
    CountingSink sink;
    vorplex::traceOutlines(d, &sink);
    benchmark::DoNotOptimize(sink.count);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(TraceOutlines)
    ->Args({16, 100000, 0})
    ->Args({4096, 100000, 0})
    ->Args({4096, 1000000, 1})
    ->Args({4096, 8000000, 1})
    ->Unit(benchmark::kMillisecond);

// Colour grouping alone, `range(1)` segments each in a colour of its own:
//   0  colours of three bytes in order          (ordinary)
//   1  colours of three bytes aimed at the old colour table
//   2  random 64-bit colours                    (ordinary wide)
//   3  64-bit colours aimed at the old table
//   4  64-bit colours aimed at today's hash, its seed fixed for the purpose
// Items per second that stay the same from size to size are linear time.
void GroupColors(benchmark::State& state) {
  constexpr uint64_t kSeed = 12345;
  const auto count = static_cast<size_t>(state.range(1));
  std::vector<vorplex::Rgb> colors;
  uint64_t s = 1;
  switch (state.range(0)) {
    case 0:
      for (size_t i = 0; i < count; ++i) {
        const auto key = static_cast<int64_t>(i & 0xFFFFFF);
        colors.push_back({key & 255, key >> 8 & 255, key >> 16});
      }
      break;
    case 1:
      colors = vpbench::oldTableByteCollisions(count);
      break;
    case 2:
      for (size_t i = 0; i < count; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        colors.push_back({1000, -5, static_cast<int64_t>(s)});
      }
      break;
    case 3:
      colors = vpbench::oldTableWideCollisions(count);
      break;
    default:
      colors = vpbench::wideHashCollisions(count, kSeed);
      break;
  }
  vorplex::ColoredLines lines;
  for (size_t i = 0; i < count; ++i) {
    const auto x = static_cast<int64_t>(i & 1023);
    lines.push_back(vorplex::ColoredLine{
        {x, 7}, {9, x}, colors[i].R, colors[i].G, colors[i].B});
  }
  for (auto _ : state) {
    const vorplex::ColorGroups groups(lines, kSeed);
    size_t total = 0;
    for (const vorplex::ColorGroups::Group& g : groups) total += g.size();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(GroupColors)
    ->ArgNames({"kind", "segments"})
    ->ArgsProduct({{0, 1, 2, 3, 4}, {50000, 500000}})
    ->Unit(benchmark::kMillisecond);

// The segment store: packing segments in, reading them back in order.
void ColoredLinesPushAndRead(benchmark::State& state) {
  for (auto _ : state) {
    vorplex::ColoredLines lines;
    for (int64_t i = 0; i < 100000; ++i)
      lines.push_back(vorplex::ColoredLine{
          {i & 4095, i >> 3 & 4095}, {i >> 5 & 4095, 7}, i & 255, 1, 2});
    int64_t sum = 0;
    for (size_t i = 0; i < lines.size(); ++i) sum += lines[i].End.X;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(ColoredLinesPushAndRead);

// The whole document of 100000 segments in 4096 colours and 20000 shapes,
// written into memory: tracing and formatting together.
void WriteDocument(benchmark::State& state) {
  vorplex::Drawing d;
  uint64_t s = 1;
  for (int i = 0; i < 100000; ++i) {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    const int64_t c = static_cast<int64_t>(s >> 40) % 4096;
    d.coloredLines.push_back(vorplex::ColoredLine{
        {static_cast<int64_t>(s >> 20 & 4095), static_cast<int64_t>(s & 4095)},
        {static_cast<int64_t>(s >> 32 & 4095), 7},
        c & 255,
        c >> 8,
        1});
    if (i % 5 == 0)
      d.paths.addCircle(i & 4095, i >> 4 & 4095, 40, vorplex::Rgb{1, 2, 3},
                        i % 2 == 0);
  }
  std::string text;
  for (auto _ : state) {
    text.clear();
    vp::OutputFile out(&text);
    vorplex::writeDocument(d, &out);
    std::string err;
    benchmark::DoNotOptimize(out.finish(&err));
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(WriteDocument);

// The whole reader on a block of typical lines held in memory.
void ReadDrawing(benchmark::State& state) {
  std::string text = "VPFILE VERSION 2\n";
  for (int i = 0; i < 10000; ++i)
    text += "1465,1268,2260,30..96,112,1\nVPCIRCLE 3071,2260,137..117,13,210\n";
  for (auto _ : state) {
    vorplex::LineReader lines;
    lines.openMemory(text);
    vorplex::Drawing d;
    std::string err;
    benchmark::DoNotOptimize(vorplex::readDrawing(lines, nullptr, &d, &err));
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(ReadDrawing);

// One token loop of the importer over a renderer-shaped document.
void XmlTokenLoop(benchmark::State& state) {
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" "
      "height=\"480\">\n";
  for (int i = 0; i < 10000; ++i)
    svg +=
        "<path d=\"M 10 100 Q 15 70 21 50\" stroke=\"rgb(1,2,3)\" "
        "fill=\"none\" stroke-width=\"2\"/>\n<circle cx=\"100\" cy=\"380\" "
        "r=\"50\" fill=\"none\" stroke=\"rgb(255,0,0)\" "
        "stroke-width=\"2\"/>\n";
  svg += "</svg>\n";
  struct Counter : svg2vorplex::TokenSink {
    size_t count = 0;
    void onToken(const svg2vorplex::Token&) override { ++count; }
  };
  for (auto _ : state) {
    svg2vorplex::XmlTokens tokens;
    tokens.loadBytes(svg);
    Counter counter;
    std::string err;
    if (tokens.readAll(&counter, &err) != svg2vorplex::ReadEnd::kRead)
      state.SkipWithError(err.c_str());
    benchmark::DoNotOptimize(counter.count);
  }
  state.SetBytesProcessed(state.iterations() * svg.size());
}
BENCHMARK(XmlTokenLoop);

}  // namespace
