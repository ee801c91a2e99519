#pragma once
// The birth-date rules of the age gate: which day numbers a month allows, how typed day and year texts are
// tidied and clamped, and which age range a birth year falls in. Months are numbered 1 (January) to 12.
// A player counts as N years old for the whole calendar year in which they turn N, so only the year
// decides the age range.

#include <optional>
#include <string>
#include <string_view>

#include "game/kit/types/GameEnums.h"

namespace floe {

class BirthDateRules {
  public:
    static constexpr int kEarliestYear = 1900;

    // The whole text as a decimal integer with an optional sign; nothing for anything else (empty text,
    // spaces, letters, a number too big for 32 bits).
    static std::optional<int> ParseInteger(std::string_view text);
    // Divisible by 4 and not 1900; the gate's years run from 1900 to now, where that is the calendar rule.
    static bool IsLeapYear(int year);
    static bool IsThirtyDayMonth(int month);

    // Whether `dayText` is a day the month allows. The year only matters for 29 February, and only
    // when it parses and is 1900 or later; an unparsed or earlier year is not judged.
    static bool ValidDay(int month, std::string_view dayText, std::string_view yearText);

    // The day field as typed, tidied: leading zeros dropped, an empty field "0", a single digit 1-9
    // given a leading zero ("7" and "007" both become "07").
    static std::string TidyDayText(std::string_view typed);
    // The day clamped to the month (1-12): at least 1, at most 28/29 in February (29 when `yearText` is a
    // leap year), 30 in April, June, September and November, 31 otherwise. Nothing when the day is
    // already allowed, so a tidy "07" is not rewritten.
    static std::optional<int> ClampDay(int day, int month, std::string_view yearText);

    // The year field as typed with its leading zeros dropped ("0" becomes empty).
    static std::string TidyYearText(std::string_view typed);
    // The year clamped to 1900 ... `currentYear`; nothing when it is already inside.
    static std::optional<int> ClampYear(int year, int currentYear);

    // Age ranges by calendar year: under 13, 13 to 17, 18 and older.
    static AgeRangeType AgeRangeFor(int birthYear, int currentYear);
    // The device's current calendar year (local time).
    static int CurrentYear();
};

}  // namespace floe
