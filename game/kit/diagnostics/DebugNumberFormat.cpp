/*
 * Turns numbers into short texts. The two rounding forms share a helper that yields a count of
 * units without a sign, so the digits come from integer arithmetic and the sign is put back
 * afterwards; the float form relies on std::to_chars.
 */
#include "game/kit/diagnostics/DebugNumberFormat.h"

#include <charconv>
#include <cmath>

namespace floe {

namespace {

// `value` in units of 1/scale, rounded half away from zero, without its sign.
unsigned long long RoundedMagnitude(double value, double scale) {
    // Infinity and NaN count as zero, so both rounding forms return an empty text for them.
    if (!std::isfinite(value)) return 0;
    return static_cast<unsigned long long>(std::llround(std::fabs(value) * scale));
}

}  // namespace

std::string DebugNumberFormat::WholeNumber(double value) {
    const unsigned long long n = RoundedMagnitude(value, 1);
    if (n == 0) return {};
    return (value < 0 ? "-" : "") + std::to_string(n);
}

std::string DebugNumberFormat::TwoDecimals(double value) {
    const unsigned long long hundredths = RoundedMagnitude(value, 100);
    if (hundredths == 0) return {};
    std::string text = value < 0 ? "-" : "";
    // 17.5862 is 1759 hundredths: "17" here, then ".59" from the remainder.
    if (hundredths >= 100) text += std::to_string(hundredths / 100);
    const unsigned long long fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) text += static_cast<char>('0' + fraction % 10);
    }
    return text;
}

std::string DebugNumberFormat::FloatText(float value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : std::string();
}

}  // namespace floe
