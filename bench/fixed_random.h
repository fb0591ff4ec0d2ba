// A small fixed generator for the benchmark drawings (xorshift64), so that
// every run of a generator writes the same file.
#ifndef VORPLEX_BENCH_FIXED_RANDOM_H_
#define VORPLEX_BENCH_FIXED_RANDOM_H_

#include <cstdint>

namespace vpbench {

inline uint64_t randomState = 0x9E3779B97F4A7C15ull;

// The next number of the one sequence a generator program draws from.
inline uint64_t next() {
  randomState ^= randomState << 13;
  randomState ^= randomState >> 7;
  randomState ^= randomState << 17;
  return randomState;
}

}  // namespace vpbench

#endif  // VORPLEX_BENCH_FIXED_RANDOM_H_
