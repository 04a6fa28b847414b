/*
 * Works out calendar facts with integer and std::chrono arithmetic: weekdays, both Easter dates,
 * the zodiac sign, the Chinese cycle year and where each holiday-table row falls in a year. A
 * row's date field is parsed into a HolidayDate form and resolved against the year.
 * BuildCalendarDay scans the whole table for rows landing on the asked date and gathers card
 * pictures and hints in the chosen language. Out-of-range language indices fall back to 0.
 */
#include "extras/calendar.h"

#include "storage/calendar_words.h"
#include "storage/words.h"

#include <chrono>
#include <cstdio>

namespace zorvan {
namespace {

// Going through sys_days lets AddDays and DayOfWeek reuse the library's calendar arithmetic, which
// carries day overflow into the next month or year.
std::chrono::sys_days ToDays(const Date& date) {
    return std::chrono::sys_days{std::chrono::year{date.year} /
                                 std::chrono::month{static_cast<unsigned>(date.month)} /
                                 std::chrono::day{static_cast<unsigned>(date.day)}};
}

Date FromDays(std::chrono::sys_days days) {
    const std::chrono::year_month_day ymd{days};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Digits only: std::from_chars would also take a sign.
std::optional<int> Number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

int Language(int language) {
    return language >= 0 && language < kLanguageCount ? language : 0;
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return kDays[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(const Date& date) {
    return date.year >= kFirstCalendarYear && date.year <= kLastCalendarYear && date.day >= 1 &&
           date.day <= DaysInMonth(date.year, date.month);
}

int DayOfWeek(const Date& date) {
    // c_encoding gives 0 for Sunday, so adding 1 yields the table's 1..7. 2024-05-01, a Wednesday,
    // gives 4.
    return static_cast<int>(std::chrono::weekday{ToDays(date)}.c_encoding()) + 1;
}

Date AddDays(const Date& date, int days) {
    return FromDays(ToDays(date) + std::chrono::days{days});
}

std::optional<Date> ParseIsoDate(std::string_view text) {
    // Only the exact "YYYY-MM-DD" shape passes. A sign or space in a field fails in Number, and
    // IsValidDate rejects "2023-02-29" and years outside 1583..9999.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    const auto year = Number(text.substr(0, 4));
    const auto month = Number(text.substr(5, 2));
    const auto day = Number(text.substr(8, 2));
    if (!year || !month || !day) return std::nullopt;
    const Date date{*year, *month, *day};
    if (!IsValidDate(date)) return std::nullopt;
    return date;
}

Date OrthodoxEaster(int year) {
    // Julian computus; the Julian calendar runs behind by the Gregorian century corrections
    // (13 days in 1900..2099, 14 from 2100).
    const int d = ((year % 19) * 19 + 15) % 30;
    const int e = ((year % 4) * 2 + (year % 7) * 4 + 6 * d + 6) % 7;
    const int julianMarchDay = 22 + d + e; // may run into April
    const int behind = year / 100 - year / 400 - 2;
    return AddDays(Date{year, 3, 1}, julianMarchDay - 1 + behind);
}

Date CatholicEaster(int year) {
    // Worked for 2024: g = 11, c = 21, x = 3, z = 1, d = 2517 and epact = 19, so n = 25. The
    // Sunday step then makes n = 31, giving 31 March.
    const int g = year % 19 + 1;           // golden number
    const int c = year / 100 + 1;          // century
    const int x = (3 * c) / 4 - 12;        // leap days dropped since the reform
    const int z = (8 * c + 5) / 25 - 5;    // correction of the moon
    const int d = (5 * year) / 4 - x - 10; // March ((-d) mod 7) is a Sunday
    int epact = ((11 * g + 20 + z - x) % 30 + 30) % 30;
    if (epact == 24 || (epact == 25 && g > 11)) ++epact;
    int n = 44 - epact; // the full moon, as a day of March
    if (n < 21) n += 30;
    // Steps forward 1..7 days: a full moon that is itself a Sunday moves a full week on.
    n = n + 7 - ((d + n) % 7); // the Sunday after it
    return n > 31 ? Date{year, 4, n - 31} : Date{year, 3, n};
}

int ZodiacSign(int month, int day) {
    // The first day of the sign that starts in each month, January to December.
    static constexpr int kStart[] = {21, 21, 21, 21, 21, 22, 23, 24, 24, 24, 23, 22};
    static constexpr int kSign[] = {11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (month < 1 || month > 12) return 0;
    const int i = month - 1;
    // Before the month's start day, the sign is the one that began in the previous month. 25 March
    // gives kSign[2] = 1, and 10 January wraps to kSign[11] = 10.
    return day >= kStart[i] ? kSign[i] : kSign[(i + 11) % 12];
}

std::string ZodiacPicture(int sign) {
    char name[8];
    std::snprintf(name, sizeof name, "R_%02d", sign);
    return name;
}

int ChineseCycleYear(int year) {
    // Year 4 maps to 1, and the cycle repeats every 12 years, so 2024 gives 5. The added 12 keeps
    // years below 4 in range.
    return ((year - 4) % 12 + 12) % 12 + 1;
}

std::string_view ChineseYearPicture(int year) {
    static constexpr std::string_view kPictures[] = {
        "R_VOSKRIS", "R_VOSBULL", "R_VOSTIGR", "R_VOSRABB", "R_VOSDRAG", "R_VOSSNAK",
        "R_VOSHORS", "R_VOSKOZA", "R_VOSMONK", "R_VOSPETU", "R_VOSDOG0", "R_VOSPIG0"};
    return kPictures[ChineseCycleYear(year) - 1];
}

std::optional<HolidayDate> ParseHolidayDate(std::string_view f) {
    // Accepts three ten-character shapes. The first is "pasha." with p or k, then "000" or a
    // signed two-digit offset. The second is "****" with a week digit or 'l', a weekday and a
    // month. Anything else is read as "DD.MM.YYYY".
    if (f.size() != 10) return std::nullopt;
    HolidayDate h;
    if (f.substr(0, 6) == "pasha.") {
        if (f[6] != 'p' && f[6] != 'k') return std::nullopt;
        h.form =
            f[6] == 'p' ? HolidayDate::Form::OrthodoxEaster : HolidayDate::Form::CatholicEaster;
        if (f.substr(7) == "000") return h;
        // The sign sits at index 7 and two digits follow: "pasha.k+49" means 49 days after
        // Catholic Easter.
        const auto days = Number(f.substr(8, 2));
        if ((f[7] != '+' && f[7] != '-') || !days) return std::nullopt;
        h.offset = f[7] == '-' ? -*days : *days;
        return h;
    }
    if (f.substr(0, 4) == "****") {
        const auto weekday = Number(f.substr(6, 1));
        const auto month = Number(f.substr(8, 2));
        if (f[5] != '.' || f[7] != '.' || !weekday || *weekday < 1 || *weekday > 7 || !month ||
            *month < 1 || *month > 12)
            return std::nullopt;
        h.weekday = *weekday;
        h.month = *month;
        if (f[4] == 'l') {
            h.form = HolidayDate::Form::LastWeekday;
            return h;
        }
        const auto week = Number(f.substr(4, 1));
        if (!week || *week < 1 || *week > 5) return std::nullopt;
        h.form = HolidayDate::Form::Weekday;
        h.week = *week;
        return h;
    }
    const auto day = Number(f.substr(0, 2));
    const auto month = Number(f.substr(3, 2));
    const auto year = Number(f.substr(6, 4));
    if (f[2] != '.' || f[5] != '.' || !day || !month || !year || *month < 1 || *month > 12 ||
        *day < 1 || *day > DaysInMonth(2000, *month))
        return std::nullopt;
    h.day = *day;
    h.month = *month;
    h.year = *year;
    return h;
}

std::optional<Date> HolidayDateIn(const HolidayRow& row, int year) {
    const auto h = ParseHolidayDate(row.date);
    if (!h || year < kFirstCalendarYear || year > kLastCalendarYear) return std::nullopt;
    switch (h->form) {
    case HolidayDate::Form::OrthodoxEaster:
        return AddDays(OrthodoxEaster(year), h->offset);
    case HolidayDate::Form::CatholicEaster:
        return AddDays(CatholicEaster(year), h->offset);
    case HolidayDate::Form::Weekday: {
        // Finds the month's first matching weekday, then adds whole weeks. For the second Sunday
        // of May 2024, May 1 is weekday 4, so first = 1 + 4 = 5 and day = 12.
        const int first = 1 + (h->weekday - DayOfWeek({year, h->month, 1}) + 7) % 7;
        const int day = first + 7 * (h->week - 1);
        // A fifth weekday past the month's end gives no date that year instead of spilling into
        // the next month.
        if (day > DaysInMonth(year, h->month)) return std::nullopt;
        return Date{year, h->month, day};
    }
    case HolidayDate::Form::LastWeekday: {
        const int last = DaysInMonth(year, h->month);
        return Date{year, h->month,
                    last - (DayOfWeek({year, h->month, last}) - h->weekday + 7) % 7};
    }
    case HolidayDate::Form::Fixed:
        break;
    }
    // The 256th day of the year: one day earlier when February has 29 days.
    if (row.names[kRussian] == "День программиста" && IsLeapYear(year))
        return AddDays(Date{year, h->month, h->day}, -1);
    if (h->day > DaysInMonth(year, h->month)) return std::nullopt;
    return Date{year, h->month, h->day};
}

int HolidayKind(std::string_view kind) {
    static constexpr std::string_view kKinds[] = {"ENG", "RUS", "DEU", "FRA",
                                                  "ISP", "USA", "PRA", "KAT"};
    for (int i = 0; i < 8; ++i)
        if (kind == kKinds[i]) return i + 1;
    return 0;
}

std::string HolidayHint(const HolidayRow& row, int year, int language) {
    language = Language(language);
    std::string hint(row.names[language]);
    std::string extra;
    const auto h = ParseHolidayDate(row.date);
    // No "0th anniversary" in the year of the event itself, nor one before it.
    if (h && h->form == HolidayDate::Form::Fixed && h->year > 0 && year > h->year)
        extra = std::to_string(year - h->year).append(AnniversarySuffix(language));
    if (const int kind = HolidayKind(row.kind)) {
        if (!extra.empty()) extra += ", ";
        extra += HolidayKindName(kind, language);
    }
    if (!extra.empty()) hint.append(" (").append(extra).append(")");
    return hint;
}

CalendarDay BuildCalendarDay(const Date& date, int language) {
    language = Language(language);
    CalendarDay day;
    day.date = date;
    if (!IsValidDate(date)) return day;
    day.sunday = DayOfWeek(date) == 1;
    day.monthName = MonthName(date.month, language);
    const int sign = ZodiacSign(date.month, date.day);
    day.zodiac = {ZodiacPicture(sign), std::string(ZodiacName(sign, language))};
    day.chineseYear = {std::string(ChineseYearPicture(date.year)),
                       std::string(ChineseYearName(ChineseCycleYear(date.year), language))};
    for (const HolidayRow& row : HolidayTable()) {
        // Matching rows past the sixth on the same day are not shown. Each row's field is parsed
        // again on every call.
        if (static_cast<int>(day.holidays.size()) == kMaxHolidayCards) break;
        // A row with no date this year gives an empty optional, which never equals the date, so
        // malformed rows drop out here.
        if (HolidayDateIn(row, date.year) == date)
            day.holidays.push_back(
                {std::string(row.picture), HolidayHint(row, date.year, language)});
    }
    return day;
}

} // namespace zorvan
