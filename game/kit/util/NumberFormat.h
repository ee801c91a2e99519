#pragma once
// Numbers as counters and scores show them: digits grouped by thousands with commas, no decimals, a
// leading minus for negatives (1234567 -> "1,234,567"). Independent of the process locale on purpose:
// the C locale groups nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace floe {

std::string FormatNumberN0(int64_t number);
// Every character FormatNumberN0 writes.
inline constexpr std::string_view kNumberN0Characters = "0123456789,-";

}  // namespace floe
