#pragma once
// Date logic of the menu's calendar cards: Easter of both churches, the holidays of a day, the
// sign of the zodiac and the year of the Chinese cycle, and the hints the cards show.
// Plain C++: the cards are drawn elsewhere.
#include "extras/holidays.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

// A Gregorian date. The logic holds for the years 1583..9999.
struct Date {
    int year = 2000, month = 1, day = 1;
    friend auto operator<=>(const Date&, const Date&) = default;
};
inline constexpr int kFirstCalendarYear = 1583;
inline constexpr int kLastCalendarYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(const Date& date); // within the years above
// 1 Sunday .. 7 Saturday, the numbering of the holiday table.
int DayOfWeek(const Date& date);
Date AddDays(const Date& date, int days);
// "YYYY-MM-DD"; nothing for anything else or a day that does not exist.
std::optional<Date> ParseIsoDate(std::string_view text);

// Easter Sunday of the Orthodox church (the Julian computus, on the Gregorian calendar) and of
// the Catholic church.
Date OrthodoxEaster(int year);
Date CatholicEaster(int year);

// 1 Aries .. 12 Pisces; the picture is "R_01" .. "R_12".
int ZodiacSign(int month, int day);
std::string ZodiacPicture(int sign);
// 1 Rat .. 12 Pig, counted from the Gregorian year alone (no lunar new year).
int ChineseCycleYear(int year);
std::string_view ChineseYearPicture(int year);

// A row's date field, read.
struct HolidayDate {
    enum class Form { Fixed, Weekday, LastWeekday, OrthodoxEaster, CatholicEaster };
    Form form = Form::Fixed;
    int day = 0, month = 0; // Fixed
    int year = 0;           // Fixed: the year counted from, 0 for none
    int week = 0;           // Weekday: 1..5
    int weekday = 0;        // Weekday, LastWeekday: 1 Sunday .. 7 Saturday
    int offset = 0;         // Easter forms: days after (negative: before) Easter
};
std::optional<HolidayDate> ParseHolidayDate(std::string_view field);

// Where the row falls in `year`; nothing when the field is malformed or the day does not occur
// that year (a fifth weekday, 29 February).
std::optional<Date> HolidayDateIn(const HolidayRow& row, int year);

// 1..8 for "ENG", "RUS", "DEU", "FRA", "ISP", "USA", "PRA", "KAT" (the order of the kind names);
// 0 for the kinds shown without one.
int HolidayKind(std::string_view kind);

inline constexpr int kMaxHolidayCards = 6;

// One picture card and the hint that names what it shows.
struct CalendarCard {
    std::string picture;
    std::string hint;
};

// Everything the cards show on one day, in one language (English outside 0..9).
struct CalendarDay {
    Date date;
    bool sunday = false;
    std::string monthName;
    CalendarCard zodiac;                // the left card, under the date
    CalendarCard chineseYear;           // the first card on the right
    std::vector<CalendarCard> holidays; // the day's holidays in table order, at most six
};
CalendarDay BuildCalendarDay(const Date& date, int language);

// The hint of a holiday card: the name, then in parentheses the anniversary and the kind.
std::string HolidayHint(const HolidayRow& row, int year, int language);

} // namespace zorvan
