#pragma once
// One process-wide random source. Every chance decision of the game draws from here, so a run is
// repeatable from its seed (--seed) and tests can script the rolls.

#include <cstdint>
#include <memory>
#include <random>

namespace engine {

class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // Uniform in [0, 1], both ends included.
    virtual float FloatRoll() = 0;
    // Uniform in [0, n), n > 0.
    virtual int IntRoll(int n) = 0;
};

class Random {
  public:
    static void Seed(uint64_t seed);
    // Replaces the generator (tests use a scripted one); nullptr restores the seeded default.
    static void SetSource(std::unique_ptr<RandomSource> source);

    static float Value();     // [0, 1] inclusive
    static int Range(int n);  // [0, n); 0 when n <= 0
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float min, float max);  // [min, max] inclusive
};

}  // namespace engine
