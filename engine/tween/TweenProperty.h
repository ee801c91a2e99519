#pragma once
// How tweens see the values they animate: every supported property type is packed into four floats, so
// one pooled tween object serves floats, vectors, rotations and colours alike.

#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/InlineFunction.h"

namespace engine::detail {

enum class PropertyType : uint8_t { Float, Int, Vector2, Vector3, Quaternion, Color };

// How the packed start and end values turn into the value at a point of the tween.
enum class Motion : uint8_t {
    None,          // sequences and callbacks
    Lerp,          // component by component
    Slerp,         // rotations the shortest way
    EulerLerp,     // rotations through the whole difference of the Euler angles
    WorldAxisAdd,  // rotations by Euler angles added about the world axes
    LocalAxisAdd,  // rotations by Euler angles added about the local axes
    AlphaOnly,     // the alpha of a colour; the other channels are left as they are at each step
    Punch,         // a springy push away from the start and back
    Shake,         // random pushes around the start, ending at the start
    Blend,         // relative moves that add up with other blendable moves on the same property
};

using RawGetter = InlineFunction<void(float*)>;
using RawSetter = InlineFunction<void(const float*)>;

template <class T>
struct PropertyTraits;

template <>
struct PropertyTraits<float> {
    static constexpr PropertyType kType = PropertyType::Float;
    static void Pack(float v, float* out) { out[0] = v; }
    static float Unpack(const float* in) { return in[0]; }
};
template <>
struct PropertyTraits<int> {
    static constexpr PropertyType kType = PropertyType::Int;
    static void Pack(int v, float* out) { out[0] = static_cast<float>(v); }
    static int Unpack(const float* in) { return static_cast<int>(std::lround(in[0])); }
};
template <>
struct PropertyTraits<Vector2> {
    static constexpr PropertyType kType = PropertyType::Vector2;
    static void Pack(Vector2 v, float* out) { out[0] = v.x, out[1] = v.y; }
    static Vector2 Unpack(const float* in) { return {in[0], in[1]}; }
};
template <>
struct PropertyTraits<Vector3> {
    static constexpr PropertyType kType = PropertyType::Vector3;
    static void Pack(Vector3 v, float* out) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }
    static Vector3 Unpack(const float* in) { return {in[0], in[1], in[2]}; }
};
template <>
struct PropertyTraits<Quaternion> {
    static constexpr PropertyType kType = PropertyType::Quaternion;
    static void Pack(Quaternion q, float* out) { out[0] = q.x, out[1] = q.y, out[2] = q.z, out[3] = q.w; }
    static Quaternion Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};
template <>
struct PropertyTraits<Color> {
    static constexpr PropertyType kType = PropertyType::Color;
    static void Pack(Color c, float* out) { out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a; }
    static Color Unpack(const float* in) { return {in[0], in[1], in[2], in[3]}; }
};

template <class T>
concept TweenableValue = requires {
    PropertyTraits<T>::kType;
};

// The value type a getter returns.
template <class Getter>
using PropertyOf = std::decay_t<std::invoke_result_t<Getter&>>;

template <class T, class Getter>
RawGetter WrapGetter(Getter getter) {
    return [g = std::move(getter)](float* out) mutable { PropertyTraits<T>::Pack(static_cast<T>(g()), out); };
}

template <class T, class Setter>
RawSetter WrapSetter(Setter setter) {
    return [s = std::move(setter)](const float* in) mutable { s(PropertyTraits<T>::Unpack(in)); };
}

}  // namespace engine::detail
