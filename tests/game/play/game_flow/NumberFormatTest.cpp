/*
 * Checks FormatNumberN0 against a table of integers and the text each must give.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/kit/util/NumberFormat.h"

TEST(NumberFormat, GroupsThousandsWithCommas) {
    // The int64_t minimum has no positive counterpart, so a formatter that negated first would
    // overflow on it.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {1234567, "1,234,567"},
        {-5, "-5"},
        {-1000, "-1,000"},
        {100000, "100,000"},
        {std::numeric_limits<int32_t>::min(), "-2,147,483,648"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(floe::FormatNumberN0(n), text) << n;
}
