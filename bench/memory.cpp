// Writes the inputs that cost the most memory for their size, for the
// benchmarks of peak memory against input size:
//   memory wide-one <segments> <out.vorplex>   one colour past a byte
//                                              (1000,20,30) on every segment
//   memory wide-each <segments> <out.vorplex>  every segment its own colour
//                                              past a byte (1000,20,i)
//   memory byte-each <segments> <out.vorplex>  every segment its own colour
//                                              of three bytes, in order
//   memory nested <depth> <out.svg>            one line inside <depth>
//                                              nested <g transform>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/fixed_random.h"

namespace {

using vpbench::next;

int corner() { return static_cast<int>(next() % 1000); }

bool writeDrawing(const char* kind, long long segments, FILE* out) {
  std::fputs("VPFILE VERSION 2\n", out);
  for (long long i = 0; i < segments; ++i) {
    const int x1 = corner(), y1 = corner(), x2 = corner(), y2 = corner();
    if (std::strcmp(kind, "wide-one") == 0) {
      std::fprintf(out, "%d,%d,%d,%d..1000,20,30\n", x1, y1, x2, y2);
    } else if (std::strcmp(kind, "wide-each") == 0) {
      std::fprintf(out, "%d,%d,%d,%d..1000,20,%lld\n", x1, y1, x2, y2, i);
    } else if (std::strcmp(kind, "byte-each") == 0) {
      std::fprintf(out, "%d,%d,%d,%d..%lld,%lld,%lld\n", x1, y1, x2, y2,
                   i & 255, i >> 8 & 255, i >> 16 & 255);
    } else {
      return false;
    }
  }
  return true;
}

void writeNested(long long depth, FILE* out) {
  std::fputs("<svg xmlns=\"http://www.w3.org/2000/svg\">", out);
  for (long long i = 0; i < depth; ++i)
    std::fputs("<g transform=\"translate(1,1)\">", out);
  std::fputs("<line x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" stroke=\"rgb(1,2,3)\"/>",
             out);
  for (long long i = 0; i < depth; ++i) std::fputs("</g>", out);
  std::fputs("</svg>\n", out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: memory wide-one|wide-each|byte-each|nested <count> "
                 "<out>\n");
    return 2;
  }
  const char* kind = argv[1];
  const long long count = std::atoll(argv[2]);
  FILE* out = std::fopen(argv[3], "wb");
  if (out == nullptr) return 1;
  bool known = true;
  if (std::strcmp(kind, "nested") == 0) {
    writeNested(count, out);
  } else {
    known = writeDrawing(kind, count, out);
  }
  if (!known) std::fprintf(stderr, "memory: unknown kind %s\n", kind);
  return std::fclose(out) == 0 && known ? 0 : known ? 1 : 2;
}
