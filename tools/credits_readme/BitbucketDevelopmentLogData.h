#pragma once
// One dated entry of the development log: the day and what was done, a line per change.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace floe {

struct BitbucketDevelopmentLogData {
    enum class MonthType : int32_t {
        January = 1,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December,
    };
    // One member per year, valued as the year itself. The list runs on past the first release years
    // so that an entry written today still has its year.
    enum class YearType : int32_t {
        Year_2019 = 2019,
        Year_2020,
        Year_2021,
        Year_2022,
        Year_2023,
        Year_2024,
        Year_2025,
        Year_2026,
        Year_2027,
        Year_2028,
        Year_2029,
        Year_2030,
        Year_2031,
        Year_2032,
        Year_2033,
        Year_2034,
        Year_2035,
    };
    static constexpr int kFirstYear = 2019;
    static constexpr int kLastYear = 2035;

    MonthType Month = MonthType::January;
    int Day = 1;
    YearType Year = YearType::Year_2019;
    std::vector<std::string> LogList;

    // A new entry for the given local date ("today" by default), starting with one empty line. A date
    // past the last year member keeps the last year.
    static BitbucketDevelopmentLogData New(const std::tm& localDate);
    static BitbucketDevelopmentLogData New();

    // "January" ... "December"; empty for a value outside the months.
    static std::string_view MonthName(MonthType month);
    static std::optional<MonthType> MonthFromName(std::string_view name);
};

}  // namespace floe
