#pragma once
// A keyframed curve: keys of time, value and tangents, evaluated between neighbouring keys as a cubic
// Hermite spline. Before the first key and after the last the curve holds the end value. Designers use
// it for response curves (the joystick's axis shaping) and anything else mapped from one number to another.
//
// Tangents are slopes (value per unit of time). An infinite tangent on either side of a segment makes it a
// step: the curve keeps the left key's value until the right key's time.

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at the key
    float outTangent = 0;  // slope leaving the key
    constexpr bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time. Of keys sharing a time, the first one is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A straight line through (timeStart, valueStart) and (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // The same value everywhere.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // Flat at both ends, an S between.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys; the end values outside the keyed range (also for a NaN time: the first value).
    float Evaluate(float time) const;
    float operator()(float time) const { return Evaluate(time); }

    const std::vector<Keyframe>& keys() const { return _keys; }
    int length() const { return static_cast<int>(_keys.size()); }
    // Inserts in time order and returns the key's index; -1 (and no change) when a key has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value);
    // Replaces the key at `index` and returns where it lands in time order; -1 (and no change) when the
    // index is out of range or another key already has the new time.
    int MoveKey(int index, const Keyframe& key);
    // Out-of-range indices are ignored.
    void RemoveKey(int index);

    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> _keys;
};

}  // namespace engine
