#pragma once
// Numbers as counters and scores show them: digits grouped by thousands with commas, no decimals, a
// leading minus for negatives (1234567 -> "1,234,567"). Independent of the process locale on purpose:
// the C locale groups nothing.

#include <cstdint>
#include <string>

namespace floe {

std::string FormatNumberN0(int64_t number);

}  // namespace floe
