// Writes a large mixed drawing for the benchmarks: segments in many
// colours, closed rings, circles, squares, fill switches and captions.
//   generate <lines> <out.vorplex>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/fixed_random.h"

namespace {

using vpbench::next;
// Draws from the one fixed sequence shared by the program, so a given `lines` always yields the
// same file; the result lies in [0, n).
int64_t below(int64_t n) { return static_cast<int64_t>(next() % n); }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: generate <lines> <out.vorplex>\n");
    return 2;
  }
  const int64_t lines = std::atoll(argv[1]);
  FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) return 1;
  std::fputs("VPFILE VERSION 2\nVPRESDEFINEX 4000\nVPRESDEFINEY 3000\n"
             "VPTXT.Top 'Benchmark drawing'\nVPTXT.Bottom 'generated'\n"
             "VPFILL ON\n",
             out);
  // Counts the six header lines already written. The loop stops once the count reaches `lines`, so
  // a ring can overshoot it by up to three, and the closing two lines are never counted.
  int64_t written = 6;
  int64_t ring = 0;
  while (written < lines) {
    // Of 20 outcomes, 12 give a segment, 3 a ring, 2 a circle, 2 a square and 1 a fill switch.
    const int64_t kind = below(20);
    if (kind < 12) {  // a segment in one of 4096 colours
      // Each 4-bit field of c becomes a component in steps of 16, with blue lifted by one; c =
      // 4095 gives 240,240,241.
      const int64_t c = below(4096);
      std::fprintf(out, "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n",
                   (long long)below(4000), (long long)below(3000),
                   (long long)below(4000), (long long)below(3000),
                   (long long)(c & 15) * 16, (long long)(c >> 4 & 15) * 16,
                   (long long)(c >> 8) * 16 + 1);
      written += 1;
    } else if (kind < 15) {  // a closed ring in a colour of its own
      // Keeps every corner inside 4000 by 3000: x + s is at most 3899 + 99.
      const long long x = below(3900), y = below(2900), s = 1 + below(99);
      // Spells the ring's number in base 251, green offset by two; ring 251 gives 0,3,0, and
      // colours repeat after 251^3 rings.
      const long long r = ring % 251, g = ring / 251 % 251 + 2,
                      b = ring / 63001 % 251;
      ++ring;
      // The four sides of an s-by-s square, each starting where the last ended and the fourth
      // returning to (x,y).
      std::fprintf(out,
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n"
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n"
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n"
                   "%lld,%lld,%lld,%lld..%lld,%lld,%lld\n",
                   x, y, x + s, y, r, g, b, x + s, y, x + s, y + s, r, g, b,
                   x + s, y + s, x, y + s, r, g, b, x, y + s, x, y, r, g, b);
      written += 4;
    } else if (kind < 17) {
      std::fprintf(out, "VPCIRCLE %lld,%lld,%lld..%lld,%lld,%lld\n",
                   (long long)below(4000), (long long)below(3000),
                   (long long)below(200), (long long)below(256),
                   (long long)below(256), (long long)below(256));
      written += 1;
    } else if (kind < 19) {
      std::fprintf(out, "VPSQUARE %lld,%lld,%lld..%lld,%lld,%lld\n",
                   (long long)below(4000), (long long)below(3000),
                   (long long)below(200), (long long)below(256),
                   (long long)below(256), (long long)below(256));
      written += 1;
    } else {
      std::fputs(below(2) ? "VPFILL ON\n" : "VPFILL OFF\n", out);
      written += 1;
    }
  }
  // Leaves fill on before the exit line, whatever the last switch chose.
  std::fputs("VPFILL ON\nVPEXIT\n", out);
  return std::fclose(out) == 0 ? 0 : 1;
}
