/*
 * Checks and repairs the day and year a player types into the age gate, keeping no state between
 * calls. Text goes through ParseInteger wherever a number is needed, and ValidDay and ClampDay
 * share the month rules in IsLeapYear and IsThirtyDayMonth. The tidy functions change only the
 * text, while the clamp functions return a number only when the field must be rewritten.
 * AgeRangeFor takes the current year as an argument, so its result depends on nothing but its
 * inputs.
 */
#include "game/presentation/ui/BirthDateRules.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>

namespace floe {

std::optional<int> BirthDateRules::ParseInteger(std::string_view text) {
    // from_chars accepts a leading minus but no plus, so one plus is stripped by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Stopping short of the end means trailing characters: "12a" parses 12, stops at the "a" and
    // yields nothing.
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

bool BirthDateRules::IsLeapYear(int year) {
    return year % 4 == 0 && year != 1900;
}

bool BirthDateRules::IsThirtyDayMonth(int month) {
    return month == 4 || month == 6 || month == 9 || month == 11;
}

bool BirthDateRules::ValidDay(int month, std::string_view dayText, std::string_view yearText) {
    std::optional<int> day = ParseInteger(dayText);
    if (!day || *day < 1 || *day > 31) return false;
    if (IsThirtyDayMonth(month) && *day > 30) return false;
    std::optional<int> year = ParseInteger(yearText);
    if (!year || *year < kEarliestYear) return true;
    if (month == 2) return *day <= (IsLeapYear(*year) ? 29 : 28);
    return true;
}

std::string BirthDateRules::TidyDayText(std::string_view typed) {
    size_t first = typed.find_first_not_of('0');
    // For "000" there is no match, and substr would throw on npos, hence the empty view.
    std::string text(first == std::string_view::npos ? std::string_view{} : typed.substr(first));
    if (text.empty()) return "0";
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '9') return "0" + text;
    return text;
}

std::optional<int> BirthDateRules::ClampDay(int day, int month, std::string_view yearText) {
    int clamped = day;
    if (day <= 0) {
        clamped = 1;
    } else if (day <= 28) {
        return std::nullopt;
    } else if (month == 2) {
        std::optional<int> year = ParseInteger(yearText);
        // An unparsed year counts as a common one: day 31 becomes 28, but 29 with "2024".
        clamped = std::min(day, year && IsLeapYear(*year) ? 29 : 28);
    } else if (IsThirtyDayMonth(month)) {
        clamped = std::min(day, 30);
    } else {
        clamped = std::min(day, 31);
    }
    if (clamped == day) return std::nullopt;
    return clamped;
}

std::string BirthDateRules::TidyYearText(std::string_view typed) {
    size_t first = typed.find_first_not_of('0');
    return std::string(first == std::string_view::npos ? std::string_view{} : typed.substr(first));
}

std::optional<int> BirthDateRules::ClampYear(int year, int currentYear) {
    if (year < kEarliestYear) return kEarliestYear;
    if (year > currentYear) return currentYear;
    return std::nullopt;
}

AgeRangeType BirthDateRules::AgeRangeFor(int birthYear, int currentYear) {
    // With 2024 as the current year, 2012 gives 12 (youngest range), 2011 gives 13 and 2006 gives
    // 18.
    int age = currentYear - birthYear;
    if (age < 13) return AgeRangeType::YoungerThanThirteen;
    if (age < 18) return AgeRangeType::ThirteenToSeventeen;
    return AgeRangeType::EighteenAndOlder;
}

int BirthDateRules::CurrentYear() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}

}  // namespace floe
