#pragma once
// Two channels of float samples at one rate, what every renderer writes into.

#include <algorithm>
#include <cmath>
#include <vector>

namespace soundgen {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;
    int sampleRate = 44100;

    size_t size() const { return left.size(); }
    void Resize(size_t frames) {
        left.resize(frames, 0.0f);
        right.resize(frames, 0.0f);
    }
    float Peak() const {
        float peak = 0;
        for (size_t i = 0; i < size(); ++i)
            peak = std::max({peak, std::abs(left[i]), std::abs(right[i])});
        return peak;
    }
    // Scales so that the loudest sample sits at `decibels` below full scale.
    void NormalizePeak(double decibels) {
        float peak = Peak();
        if (peak <= 0) return;
        float gain = static_cast<float>(std::pow(10.0, decibels / 20.0) / peak);
        for (size_t i = 0; i < size(); ++i) {
            left[i] *= gain;
            right[i] *= gain;
        }
    }
};

}  // namespace soundgen
