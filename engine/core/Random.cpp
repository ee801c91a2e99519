#include "engine/core/Random.h"

namespace engine {

namespace {

class SeededSource final : public RandomSource {
  public:
    explicit SeededSource(uint64_t seed) : _gen(seed) {}
    float FloatRoll() override {
        // 2^24 + 1 evenly spaced values so that both 0 and 1 can come up.
        std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
        return static_cast<float>(d(_gen)) / static_cast<float>(1u << 24);
    }
    int IntRoll(int n) override {
        std::uniform_int_distribution<int> d(0, n - 1);
        return d(_gen);
    }

  private:
    std::mt19937_64 _gen;
};

std::unique_ptr<RandomSource>& Current() {
    static std::unique_ptr<RandomSource> source = std::make_unique<SeededSource>(std::random_device{}());
    return source;
}

}  // namespace

void Random::Seed(uint64_t seed) {
    Current() = std::make_unique<SeededSource>(seed);
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
    if (source)
        Current() = std::move(source);
    else
        Current() = std::make_unique<SeededSource>(std::random_device{}());
}

float Random::Value() {
    return Current()->FloatRoll();
}

int Random::Range(int n) {
    return n <= 0 ? 0 : Current()->IntRoll(n);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return minInclusive + Current()->IntRoll(maxExclusive - minInclusive);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
