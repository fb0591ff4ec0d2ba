// Writes a drawing of `lines` segments, each in a colour of its own, for
// the benchmarks of colour grouping:
//   collide bytes <lines> <out>        colours of three bytes, in order
//   collide bytes-aimed <lines> <out>  colours of three bytes aimed at the
//                                      old colour table
//   collide wide <lines> <out>         64-bit colours at random
//   collide wide-aimed <lines> <out>   64-bit colours aimed at the old table
//   collide triangles <lines> <out>    closed triangles only, each in a
//                                      colour of its own (three lines each)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/colliding_colors.h"
#include "bench/fixed_random.h"

using vpbench::next;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: collide bytes|bytes-aimed|wide|wide-aimed|"
                 "triangles <lines> <out.vorplex>\n");
    return 2;
  }
  const char* kind = argv[1];
  const auto lines = static_cast<size_t>(std::atoll(argv[2]));
  std::vector<vorplex::Rgb> colors;
  if (std::strcmp(kind, "triangles") == 0) {
    // Every colour group three segments that close a triangle: the most
    // notes a drawing of this size can earn, one for every three lines.
    FILE* out = std::fopen(argv[3], "wb");
    if (out == nullptr) return 1;
    std::fputs("VPFILE VERSION 2\n", out);
    for (size_t t = 0; t < lines / 3; ++t) {
      const auto key = static_cast<long long>(t & 0xFFFFFF);
      const long long r = key & 255, g = key >> 8 & 255, b = key >> 16;
      const long long x = static_cast<long long>(next() % 900);
      const long long y = static_cast<long long>(next() % 900);
      std::fprintf(out,
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n"
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n"
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n",
                   x, y, x + 50, y, r, g, b, x + 50, y, x + 25, y + 40, r, g, b,
                   x + 25, y + 40, x, y, r, g, b);
    }
    return std::fclose(out) == 0 ? 0 : 1;
  }
  if (std::strcmp(kind, "bytes") == 0) {
    for (size_t i = 0; i < lines; ++i) {
      const auto key = static_cast<int64_t>(i & 0xFFFFFF);
      colors.push_back({key & 255, key >> 8 & 255, key >> 16});
    }
  } else if (std::strcmp(kind, "bytes-aimed") == 0) {
    colors = vpbench::oldTableByteCollisions(lines);
  } else if (std::strcmp(kind, "wide") == 0) {
    // Shaped like the aimed ones: only the last component differs.
    for (size_t i = 0; i < lines; ++i)
      colors.push_back({1000, -5, static_cast<int64_t>(next())});
  } else if (std::strcmp(kind, "wide-aimed") == 0) {
    colors = vpbench::oldTableWideCollisions(lines);
  } else {
    std::fprintf(stderr, "collide: unknown kind %s\n", kind);
    return 2;
  }
  FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) return 1;
  std::fputs("VPFILE VERSION 2\n", out);
  for (const vorplex::Rgb& c : colors)
    std::fprintf(
        out, "%d,%d,%d,%d..%lld,%lld,%lld\n", static_cast<int>(next() % 1000),
        static_cast<int>(next() % 1000), static_cast<int>(next() % 1000),
        static_cast<int>(next() % 1000), static_cast<long long>(c.R),
        static_cast<long long>(c.G), static_cast<long long>(c.B));
  return std::fclose(out) == 0 ? 0 : 1;
}
