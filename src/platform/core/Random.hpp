#pragma once
// The engine's random generators; seeded from --seed so a run can be replayed. Each system
// draws from a stream of its own, so one that draws more or less (a window's effects, a
// change in one system) never shifts what another draws.

#include <cstdint>
#include <random>

namespace sp {

class Random {
public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  // Restart the sequence from a seed.
  void Seed(std::uint64_t seed) {
    seed_ = seed;
    gen_.seed(seed);
  }
  [[nodiscard]] std::uint64_t seed() const { return seed_; }
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
  }
  // A real number in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return minInclusive + (maxInclusive - minInclusive) * Value();
  }
  // A real number in [0, 1].
  float Value() { return static_cast<float>(gen_() >> 40) / static_cast<float>((1u << 24) - 1); }
  // The generator itself, for standard distributions.
  std::mt19937_64& Generator() { return gen_; }
  // A number that follows the generator's whole state (for state hashes); draws nothing.
  [[nodiscard]] std::uint64_t Peek() const {
    std::mt19937_64 copy = gen_;
    return copy();
  }

private:
  std::uint64_t seed_ = 1;
  std::mt19937_64 gen_;
};

} // namespace sp
