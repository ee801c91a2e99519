/*
 * Makes dated log entries from a calendar date and converts between month values and English names
 * through one table used in both directions.
 */
#include "tools/credits_readme/BitbucketDevelopmentLogData.h"

#include <algorithm>
#include <array>

namespace floe {

namespace {

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};

}  // namespace

BitbucketDevelopmentLogData BitbucketDevelopmentLogData::New(const std::tm& localDate) {
    BitbucketDevelopmentLogData entry;
    // tm_mon counts from 0, so December arrives as 11 and becomes 12.
    entry.Month = static_cast<MonthType>(std::clamp(localDate.tm_mon + 1, 1, 12));
    entry.Day = localDate.tm_mday;
    // tm_year counts from 1900: 126 gives 2026, while 136 would give 2036 and is held at 2035.
    entry.Year = static_cast<YearType>(std::clamp(localDate.tm_year + 1900, kFirstYear, kLastYear));
    entry.LogList = {""};
    return entry;
}

BitbucketDevelopmentLogData BitbucketDevelopmentLogData::New() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return New(local);
}

std::string_view BitbucketDevelopmentLogData::MonthName(MonthType month) {
    // Months start at 1 and the table at 0, so a month value of 0 gives index -1 and an empty
    // view.
    const int index = static_cast<int>(month) - 1;
    if (index < 0 || index >= static_cast<int>(kMonthNames.size())) return {};
    return kMonthNames[static_cast<size_t>(index)];
}

std::optional<BitbucketDevelopmentLogData::MonthType> BitbucketDevelopmentLogData::MonthFromName(
    std::string_view name) {
    for (size_t i = 0; i < kMonthNames.size(); ++i)
        if (kMonthNames[i] == name) return static_cast<MonthType>(i + 1);
    return std::nullopt;
}

}  // namespace floe
