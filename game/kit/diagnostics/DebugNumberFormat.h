#pragma once
// The number forms of the developer overlay: "#" (a whole number, nothing for zero), "#.##" (at most
// two decimals without trailing zeros or a leading zero before the point) and the shortest text that
// reads back as the same float ("4.5", "96"). Halves round away from zero.

#include <string>

namespace floe {

class DebugNumberFormat {
  public:
    // 56.86 -> "57", 0.4 -> "", -2.5 -> "-3".
    static std::string WholeNumber(double value);
    // 17.5862 -> "17.59", 0.5 -> ".5", 3 -> "3", 0.004 -> "".
    static std::string TwoDecimals(double value);
    // 4.5f -> "4.5", 96 -> "96".
    static std::string FloatText(float value);
};

}  // namespace floe
