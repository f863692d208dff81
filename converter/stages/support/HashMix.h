// One hash for the stages' cell maps: three words mixed so that nearby cells and float bit
// patterns that differ in a few low bits still spread over the buckets.
#pragma once

#include <cstddef>
#include <cstdint>

inline std::size_t HashMix(uint64_t a, uint64_t b, uint64_t c) {
  uint64_t h = a * 0x9E3779B97F4A7C15ull;
  h ^= (b + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  h ^= c * 0x165667B19E3779F9ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}
