// Colours chosen to collide in a colour table, for the benchmarks that
// show colour grouping linear whatever the drawing: aimed at the table the
// renderer used until 59e2224 (a fixed hash, linear probing without a
// bound), and at the wide colours' hash of today under a seed fixed for
// the purpose. Header-only: the generator and the micro-benchmarks share it.
#ifndef VORPLEX_BENCH_COLLIDING_COLORS_H_
#define VORPLEX_BENCH_COLLIDING_COLORS_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vorplex/color_groups.h"
#include "vorplex/geometry.h"

namespace vpbench {

// The old table's hash of a colour key.
inline uint64_t oldTableHash(int64_t r, int64_t g, int64_t b) {
  uint64_t h = static_cast<uint64_t>(r) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 31) ^ static_cast<uint64_t>(g)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 29) ^ static_cast<uint64_t>(b)) * 0x94D049BB133111EBull;
  return h ^ (h >> 32);
}

// The old table's size once it holds `groups` keys: a power of two, at
// most half full.
inline uint64_t oldTableSize(size_t groups) {
  uint64_t size = 64;
  while (2 * groups > size) size *= 2;
  return size;
}

// The inverse of an odd number modulo 2^64.
inline uint64_t inverse(uint64_t odd) {
  uint64_t x = odd;
  for (int i = 0; i < 6; ++i) x *= 2 - odd * x;
  return x;
}

// The inverse of x ^= x >> shift.
inline uint64_t unshift(uint64_t y, int shift) {
  uint64_t x = y;
  for (int i = 0; i < 64 / shift + 1; ++i) x = y ^ (x >> shift);
  return x;
}

// `n` different colours of three bytes that all land in one run of slots
// of the old table, so that each new one probes past all before it.
inline std::vector<vorplex::Rgb> oldTableByteCollisions(size_t n) {
  const uint64_t mask = oldTableSize(n) - 1;
  std::vector<vorplex::Rgb> colors;
  for (uint64_t width = n * (mask + 1) / (uint64_t{1} << 24) + 64;
       colors.size() < n; width *= 2) {
    colors.clear();
    for (int64_t key = 0; key < (1 << 24) && colors.size() < n; ++key) {
      const int64_t r = key & 255, g = key >> 8 & 255, b = key >> 16;
      if ((oldTableHash(r, g, b) & mask) < width) colors.push_back({r, g, b});
    }
  }
  return colors;
}

// `n` different 64-bit colours whose old hash has its low 32 bits zero:
// every one starts its probe at the same slot.
inline std::vector<vorplex::Rgb> oldTableWideCollisions(size_t n) {
  std::vector<vorplex::Rgb> colors;
  const int64_t r = 1000, g = -5;  // wide already, whatever b is
  uint64_t h = static_cast<uint64_t>(r) * 0x9E3779B97F4A7C15ull;
  h = (h ^ (h >> 31) ^ static_cast<uint64_t>(g)) * 0xBF58476D1CE4E5B9ull;
  const uint64_t unmultiply = inverse(0x94D049BB133111EBull);
  for (uint64_t k = 1; colors.size() < n; ++k) {
    const uint64_t target = k << 32;
    const uint64_t x = target ^ (target >> 32);  // undoes h ^ (h >> 32)
    const uint64_t b = (x * unmultiply) ^ h ^ (h >> 29);
    colors.push_back({r, g, static_cast<int64_t>(b)});
  }
  return colors;
}

// The inverse of the bijective mix of the wide colours' hash.
inline uint64_t unmix(uint64_t x) {
  x = unshift(x, 31);
  x *= inverse(0x94D049BB133111EBull);
  x = unshift(x, 27);
  x *= inverse(0xBF58476D1CE4E5B9ull);
  return unshift(x, 30);
}

// `n` different wide colours whose hash under `seed` has its low 32 bits
// zero: with that seed every probe starts at the same slot.
inline std::vector<vorplex::Rgb> wideHashCollisions(size_t n, uint64_t seed) {
  std::vector<vorplex::Rgb> colors;
  const int64_t r = 1000, g = -5;
  // The hash before its last step, for this r and g: b = 0 gives
  // mix(inner), so unmix(hash of r,g,0) is inner itself.
  const uint64_t inner = unmix(vorplex::wideColorHash({r, g, 0}, seed));
  for (uint64_t k = 1; colors.size() < n; ++k)
    colors.push_back({r, g, static_cast<int64_t>(unmix(k << 32) ^ inner)});
  return colors;
}

}  // namespace vpbench

#endif  // VORPLEX_BENCH_COLLIDING_COLORS_H_
