#pragma once
// The window shapes the 9:16 view must work in, for layout tests that run once per shape.

#include <gtest/gtest.h>

#include <string>

namespace floe::test {

struct WindowSize {
    int width, height;
};

inline const auto kWindowShapes = ::testing::Values(
    WindowSize{540, 960}, WindowSize{1080, 1920}, WindowSize{720, 960},  // wider than 9:16: bars at the sides
    WindowSize{1080, 2400});                                             // taller: bars above and below

inline std::string WindowShapeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

}  // namespace floe::test
