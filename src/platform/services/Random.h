// The one uniform random source of the game. Seedable, so tests and bots replay exactly.
#pragma once
#include <cstdint>
#include <random>
#include <string>

namespace nw {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  float Value() { return Range(0.0f, 1.0f); }
  // Random version 4 UUID in its 36-character hyphenated lower-case form.
  std::string NewUuid();
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

}  // namespace nw
