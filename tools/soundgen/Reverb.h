#pragma once
// A small room: parallel damped comb filters into series all-pass filters per channel (after Schroeder
// and Freeverb), with slightly different tunings left and right for width.

#include <cstddef>
#include <vector>

namespace soundgen {

class Reverb {
  public:
    // `roomSize` 0–1 (longer tail), `damping` 0–1 (darker tail).
    Reverb(double sampleRate, double roomSize, double damping);
    // Returns the wet signal only.
    void Process(float inLeft, float inRight, float& outLeft, float& outRight);

  private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct Allpass {
        std::vector<float> line;
        size_t pos = 0;
    };
    float RunComb(Comb& c, float x) const;
    static float RunAllpass(Allpass& a, float x);

    Comb _combs[2][4];
    Allpass _allpasses[2][2];
    float _feedback;
    float _damp;
};

}  // namespace soundgen
