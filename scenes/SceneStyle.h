#pragma once
// The game's palette and layout constants, shared by every scene builder.

#include "engine/core/Math.h"

namespace floe::style {

inline constexpr engine::Vector2 kReferenceResolution{1080, 1920};

inline constexpr engine::Color kFloe = engine::Color::FromRgb(0xEAF6FF);
inline constexpr engine::Color kFloeShade = engine::Color::FromRgb(0xCFE8F7);
inline constexpr engine::Color kCrack = engine::Color::FromRgb(0x9ED0EC);
inline constexpr engine::Color kWater = engine::Color::FromRgb(0x1B4F7A);
inline constexpr engine::Color kRipple = engine::Color::FromRgb(0x2E77A8);
inline constexpr engine::Color kInk = engine::Color::FromRgb(0x1F2428);
inline constexpr engine::Color kPrimary = engine::Color::FromRgb(0x6DBEE5);
inline constexpr engine::Color kHeart = engine::Color::FromRgb(0xE5484D);
inline constexpr engine::Color kFish = engine::Color::FromRgb(0xFFC857);
inline constexpr engine::Color kFishShade = engine::Color::FromRgb(0xF2A541);
inline constexpr engine::Color kLight = engine::Color::FromRgb(0xFFFFFF);

}  // namespace floe::style
