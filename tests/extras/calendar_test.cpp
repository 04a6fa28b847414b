/*
 * Checks the calendar logic behind the cards: Easter for both churches, feasts that move with
 * Easter or follow weekday rules, parsing of the holiday table's date field, zodiac signs, Chinese
 * year pictures, ISO dates and day arithmetic, and BuildCalendarDay, which combines them into a
 * day's hints. Tables of known dates drive most tests. FindRow locates a holiday row by English
 * name and kind, and HolidayDateIn computes that row's date for a given year. One test ties the
 * holiday table to this file: every row that is not Fixed must appear in kMoving or kWeekday, so
 * adding a moving holiday means adding its known dates here.
 */
#include "extras/calendar.h"
#include "storage/words.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvan {
namespace {

// These are the weekday numbers the tests expect, Sunday 1 through Saturday 7, both from DayOfWeek
// and in the holiday date field: 13 December 2026 gives 1 and 1 January 2000 gives 7.
constexpr int kSunday = 1, kMonday = 2, kTuesday = 3, kWednesday = 4, kThursday = 5, kFriday = 6,
              kSaturday = 7;

// Builds unpadded year-month-day text, so a failure prints a readable date and all three fields
// are compared at once; 29 February 2024 reads 2024-2-29.
std::string Show(const Date& d) {
    return std::to_string(d.year) + "-" + std::to_string(d.month) + "-" + std::to_string(d.day);
}

// Easter Sunday of both churches from the published church calendars: the first years of this
// century in full (the churches coincide in 2001, 2004, 2007, 2010, 2011, 2014, 2017, 2025, 2028,
// 2031, 2034), the extremes of both ranges, and years past the turns of the centuries.
struct EasterCase {
    int year;
    Date orthodox, catholic;
};
// The same years drive MovingFeasts below, so every moving feast is also checked across the
// century turns and at the ends of both ranges.
const EasterCase kEaster[] = {
    {2000, {2000, 4, 30}, {2000, 4, 23}},
    {2001, {2001, 4, 15}, {2001, 4, 15}},
    {2002, {2002, 5, 5}, {2002, 3, 31}},
    {2003, {2003, 4, 27}, {2003, 4, 20}},
    {2004, {2004, 4, 11}, {2004, 4, 11}},
    {2005, {2005, 5, 1}, {2005, 3, 27}},
    {2006, {2006, 4, 23}, {2006, 4, 16}},
    {2007, {2007, 4, 8}, {2007, 4, 8}},
    {2008, {2008, 4, 27}, {2008, 3, 23}},
    {2009, {2009, 4, 19}, {2009, 4, 12}},
    {2010, {2010, 4, 4}, {2010, 4, 4}},
    {2011, {2011, 4, 24}, {2011, 4, 24}},
    {2012, {2012, 4, 15}, {2012, 4, 8}},
    {2013, {2013, 5, 5}, {2013, 3, 31}},
    {2014, {2014, 4, 20}, {2014, 4, 20}},
    {2015, {2015, 4, 12}, {2015, 4, 5}},
    {2016, {2016, 5, 1}, {2016, 3, 27}},
    {2017, {2017, 4, 16}, {2017, 4, 16}},
    {2018, {2018, 4, 8}, {2018, 4, 1}},
    {2019, {2019, 4, 28}, {2019, 4, 21}},
    {2020, {2020, 4, 19}, {2020, 4, 12}},
    {2021, {2021, 5, 2}, {2021, 4, 4}},
    {2022, {2022, 4, 24}, {2022, 4, 17}},
    {2023, {2023, 4, 16}, {2023, 4, 9}},
    {2024, {2024, 5, 5}, {2024, 3, 31}},
    {2025, {2025, 4, 20}, {2025, 4, 20}},
    {2026, {2026, 4, 12}, {2026, 4, 5}},
    {2027, {2027, 5, 2}, {2027, 3, 28}},
    {2028, {2028, 4, 16}, {2028, 4, 16}},
    {2029, {2029, 4, 8}, {2029, 4, 1}},
    {2030, {2030, 4, 28}, {2030, 4, 21}},
    {2031, {2031, 4, 13}, {2031, 4, 13}},
    {2032, {2032, 5, 2}, {2032, 3, 28}},
    {2033, {2033, 4, 24}, {2033, 4, 17}},
    {2034, {2034, 4, 9}, {2034, 4, 9}},
    {2035, {2035, 4, 29}, {2035, 3, 25}},
    // Orthodox earliest (4 April) and latest (8 May) of 1900..2099; Catholic latest (25 April)
    // and earliest of the period (23 March).
    {1915, {1915, 4, 4}, {1915, 4, 4}},
    {1983, {1983, 5, 8}, {1983, 4, 3}},
    {2078, {2078, 5, 8}, {2078, 4, 3}},
    {1943, {1943, 4, 25}, {1943, 4, 25}},
    {2038, {2038, 4, 25}, {2038, 4, 25}},
    {1913, {1913, 4, 27}, {1913, 3, 23}},
    // The Catholic earliest possible day, 22 March; the Julian calendar falls 12 days behind
    // before 1900 and 14 days from 2100.
    {1818, {1818, 4, 26}, {1818, 3, 22}},
    {2285, {2285, 4, 26}, {2285, 3, 22}},
    {1900, {1900, 4, 22}, {1900, 4, 15}},
    {2100, {2100, 5, 2}, {2100, 3, 28}},
    {2101, {2101, 4, 24}, {2101, 4, 17}},
    {4099, {4099, 5, 3}, {4099, 4, 19}},
};

// Besides testing both Easter functions, the loop requires the expected dates themselves to be
// Sundays, which checks the table independently of the code.
TEST(Easter, BothChurchesOnKnownYears) {
    for (const auto& c : kEaster) {
        EXPECT_EQ(Show(OrthodoxEaster(c.year)), Show(c.orthodox)) << c.year;
        EXPECT_EQ(Show(CatholicEaster(c.year)), Show(c.catholic)) << c.year;
        EXPECT_EQ(DayOfWeek(c.orthodox), kSunday) << c.year; // a typo in the table itself
        EXPECT_EQ(DayOfWeek(c.catholic), kSunday) << c.year;
    }
}

// A linear search over HolidayTable that returns the first row whose English name and kind both
// match, or nullptr. The kind is needed because names repeat, as with Easter under PRA and KAT, or
// Mother's Day under USA and RU-.
const HolidayRow* FindRow(std::string_view english, std::string_view kind) {
    for (const HolidayRow& row : HolidayTable())
        if (row.names[kEnglish] == english && row.kind == kind) return &row;
    return nullptr;
}

// Every feast that moves with Easter, with the weekday it has in the church calendar and its
// date in 2026 (Orthodox Easter 12 April, Catholic 5 April).
struct MovingCase {
    std::string_view english, kind;
    int weekday;
    Date in2026;
};
// The offsets follow from the two Easters of 2026. Clean Monday, 23 February, lies 48 days before
// Orthodox Easter on 12 April. Ash Wednesday, 18 February, lies 46 days before Catholic Easter on
// 5 April, the same offset parsed from pasha.k-46 below.
const MovingCase kMoving[] = {
    {"Maslenitsa", "RU-", kMonday, {2026, 2, 16}},
    {"Clean Monday", "PRA", kMonday, {2026, 2, 23}},
    {"The entry into Jerusalem", "PRA", kSunday, {2026, 4, 5}},
    {"Easter", "PRA", kSunday, {2026, 4, 12}},
    {"Ascension Of Our Lord", "PRA", kThursday, {2026, 5, 21}},
    {"Trinity Sunday", "PRA", kSunday, {2026, 5, 31}},
    {"Rose Monday", "DEU", kMonday, {2026, 2, 16}},
    {"Pancake Day", "ENG", kTuesday, {2026, 2, 17}},
    {"Ash Wednesday", "KAT", kWednesday, {2026, 2, 18}},
    {"Mothering Sunday", "ENG", kSunday, {2026, 3, 15}},
    {"Palm Sunday", "KAT", kSunday, {2026, 3, 29}},
    {"Good Friday", "KAT", kFriday, {2026, 4, 3}},
    {"Easter", "KAT", kSunday, {2026, 4, 5}},
    {"Easter Monday", "KAT", kMonday, {2026, 4, 6}},
    {"Ascension Day", "KAT", kThursday, {2026, 5, 14}},
    {"Pentecost", "KAT", kSunday, {2026, 5, 24}},
    {"Corpus Christi", "KAT", kThursday, {2026, 6, 4}},
};

// The 2026 date pins each feast's exact offset. Then, for every year in kEaster, the date must
// exist, fall in that same year and land on the feast's weekday, which catches an offset that is
// wrong by a day or two.
TEST(MovingFeasts, FallOnTheirWeekdayEveryYear) {
    for (const auto& c : kMoving) {
        const HolidayRow* row = FindRow(c.english, c.kind);
        ASSERT_NE(row, nullptr) << c.english;
        EXPECT_EQ(Show(*HolidayDateIn(*row, 2026)), Show(c.in2026)) << c.english;
        for (const auto& e : kEaster) {
            const auto date = HolidayDateIn(*row, e.year);
            ASSERT_TRUE(date) << c.english << " " << e.year;
            EXPECT_EQ(date->year, e.year);
            EXPECT_EQ(DayOfWeek(*date), c.weekday) << c.english << " " << e.year;
        }
    }
}

// The weekday rules on the first and the last day each can fall on, from the civil calendars.
struct WeekdayCase {
    std::string_view english, kind;
    int weekday;
    Date first, last;
};
// Each case's first and last dates lie six days apart, the whole span a weekday rule can reach
// within its month: Thanksgiving falls between 22 and 28 November, Memorial Day between 25 and 31
// May.
const WeekdayCase kWeekday[] = {
    {"Martin Luther King Day", "USA", kMonday, {2001, 1, 15}, {2002, 1, 21}},
    {"Presidents' Day", "USA", kMonday, {2010, 2, 15}, {2000, 2, 21}},
    {"Early May Bank Holiday", "ENG", kMonday, {2000, 5, 1}, {2001, 5, 7}},
    {"Mother's Day", "USA", kSunday, {2005, 5, 8}, {2000, 5, 14}},
    {"Spring Bank Holiday", "ENG", kMonday, {2009, 5, 25}, {2004, 5, 31}},
    {"Memorial Day", "USA", kMonday, {2009, 5, 25}, {2004, 5, 31}},
    {"Father's Day", "USA", kSunday, {2003, 6, 15}, {2009, 6, 21}},
    {"Navy Day", "RUS", kSunday, {2004, 7, 25}, {2005, 7, 31}},
    {"Summer Bank Holiday", "ENG", kMonday, {2003, 8, 25}, {2009, 8, 31}},
    {"Labor Day", "USA", kMonday, {2003, 9, 1}, {2009, 9, 7}},
    {"Harvest Festival", "DEU", kSunday, {2000, 10, 1}, {2001, 10, 7}},
    {"Columbus Day", "USA", kMonday, {2001, 10, 8}, {2002, 10, 14}},
    {"Thanksgiving", "USA", kThursday, {2018, 11, 22}, {2024, 11, 28}},
    {"Mother's Day", "RU-", kSunday, {2002, 11, 24}, {2003, 11, 30}},
};

// Uses a prefix match, because a hint carries the kind and any anniversary in parentheses after
// the name.
bool HasHint(const CalendarDay& day, std::string_view english) {
    for (const auto& card : day.holidays)
        if (card.hint.starts_with(english)) return true;
    return false;
}

// Each boundary date must be the rule's weekday, come out of HolidayDateIn for its year and
// produce the hint. The same weekday one week earlier or later must not produce it, so a rule that
// counts the wrong week fails.
TEST(WeekdayRules, FirstAndLastPossibleDay) {
    for (const auto& c : kWeekday) {
        const HolidayRow* row = FindRow(c.english, c.kind);
        ASSERT_NE(row, nullptr) << c.english;
        for (const Date& d : {c.first, c.last}) {
            EXPECT_EQ(DayOfWeek(d), c.weekday) << c.english << " " << Show(d);
            EXPECT_EQ(Show(*HolidayDateIn(*row, d.year)), Show(d)) << c.english;
            EXPECT_TRUE(HasHint(BuildCalendarDay(d, kEnglish), c.english)) << Show(d);
            // A week either side is the same weekday of another week: not the holiday.
            EXPECT_FALSE(HasHint(BuildCalendarDay(AddDays(d, -7), kEnglish), c.english));
            EXPECT_FALSE(HasHint(BuildCalendarDay(AddDays(d, 7), kEnglish), c.english));
        }
    }
}

// Every row's date field must parse, and each row whose date is not Fixed must appear among the
// known cases. Picture names are held to nine characters, and every language needs a name for
// every row.
TEST(HolidayTable, EveryRowReadsAndEveryMovingRowIsChecked) {
    std::set<std::pair<std::string_view, std::string_view>> checked;
    for (const auto& c : kMoving)
        checked.insert({c.english, c.kind});
    for (const auto& c : kWeekday)
        checked.insert({c.english, c.kind});
    for (const HolidayRow& row : HolidayTable()) {
        const auto date = ParseHolidayDate(row.date);
        ASSERT_TRUE(date) << row.date;
        if (date->form != HolidayDate::Form::Fixed) {
            EXPECT_TRUE(checked.count({row.names[kEnglish], row.kind}))
                << row.names[kEnglish] << " moves but has no known dates in this test";
        }
        EXPECT_LE(row.picture.size(), 9u) << row.picture;
        for (int lang = 0; lang < kLanguageCount; ++lang)
            EXPECT_FALSE(row.names[lang].empty()) << row.date << " " << lang;
    }
}

// What the cards show on chosen days: the zodiac, the year and the holiday hints in order.
struct DayCase {
    const char* what;
    Date date;
    int language;
    std::string_view zodiac, year;
    std::vector<std::string_view> holidays;
};
// The anniversary count is the current year minus the event's year: 77 in 2022 and none in 1945
// itself put that event in 1945, and 108 in 2026 puts Armistice Day's in 1918. Programmer's day is
// day 256 of the year: 13 September in a common year, 12 September in a leap year. A language
// index out of range still gets English hints.
const DayCase kDays[] = {
    {"anniversary and kind",
     {2022, 5, 9},
     kEnglish,
     "Taurus",
     "Year Of The Tiger",
     {"Victory day in Great Patriotic war (77-th anniversary, Russian Festival)"}},
    {"the same in Russian",
     {2022, 5, 9},
     kRussian,
     "Телец",
     "Год Тигра",
     {"День Победы в Великой Отечественной войне (77-я годовщина, Российский праздник)"}},
    {"Spanish suffix",
     {2026, 12, 6},
     kSpanish,
     "Sagitario",
     "Año del Caballo",
     {"Día de la Constitución (48 aniversario, Fiesta española)"}},
    {"no anniversary in the event's own year",
     {1945, 5, 9},
     kEnglish,
     "Taurus",
     "Year Of The Rooster",
     {"Victory day in Great Patriotic war (Russian Festival)"}},
    {"shown without a kind",
     {2026, 6, 22},
     kEnglish,
     "Cancer",
     "Year Of The Horse",
     {"Day of remembrance and mourning"}},
    {"general holiday, no parentheses",
     {2026, 4, 1},
     kEnglish,
     "Aries",
     "Year Of The Horse",
     {"April Fools' Day"}},
    {"three holidays",
     {2026, 11, 11},
     kEnglish,
     "Scorpio",
     "Year Of The Horse",
     {"Remembrance Day (Holiday UK)", "Armistice Day (108-th anniversary, French holiday)",
      "Veterans Day (Holiday United States)"}},
    {"both Easters on one day",
     {2025, 4, 20},
     kGerman,
     "Widder",
     "Jahr der Schlange",
     {"Ostern (Orthodoxer Feiertag)", "Ostern (Katholisches Fest)"}},
    {"programmer's day, common year",
     {2026, 9, 13},
     kEnglish,
     "Virgo",
     "Year Of The Horse",
     {"Programmer`s day"}},
    {"not the day before in a common year",
     {2026, 9, 12},
     kEnglish,
     "Virgo",
     "Year Of The Horse",
     {}},
    {"programmer's day, leap year",
     {2024, 9, 12},
     kEnglish,
     "Virgo",
     "Year Of The Dragon",
     {"Programmer`s day"}},
    {"not the 13th in a leap year", {2024, 9, 13}, kEnglish, "Virgo", "Year Of The Dragon", {}},
    {"29 February", {2024, 2, 29}, kEnglish, "Pisces", "Year Of The Dragon", {}},
    {"the last day of a year",
     {2025, 12, 31},
     kEnglish,
     "Capricorn",
     "Year Of The Snake",
     {"New Year's Eve"}},
    {"the first day of the next",
     {2026, 1, 1},
     kEnglish,
     "Capricorn",
     "Year Of The Horse",
     {"New Year"}},
    {"ordinary day", {2026, 8, 5}, kEnglish, "Leo", "Year Of The Horse", {}},
    {"language out of range",
     {2026, 1, 6},
     42,
     "Capricorn",
     "Year Of The Horse",
     {"Three Kings' Day (Spanish holiday)", "Epiphany (Catholic feast)"}},
};

// Also keeps each day within kMaxHolidayCards holiday cards.
TEST(CalendarDay, CardsOfChosenDays) {
    for (const auto& c : kDays) {
        const CalendarDay day = BuildCalendarDay(c.date, c.language);
        EXPECT_EQ(day.zodiac.hint, c.zodiac) << c.what;
        EXPECT_EQ(day.chineseYear.hint, c.year) << c.what;
        std::vector<std::string_view> hints;
        for (const auto& card : day.holidays)
            hints.push_back(card.hint);
        EXPECT_EQ(hints, c.holidays) << c.what;
        EXPECT_LE(day.holidays.size(), size_t(kMaxHolidayCards));
    }
}

// 12 April 2026 is both Orthodox Easter and Cosmonautics Day. This test checks, in Russian, the
// Sunday flag, the month's name and the picture name of each card.
TEST(CalendarDay, DatePicturesAndSunday) {
    const CalendarDay day = BuildCalendarDay({2026, 4, 12}, kRussian);
    EXPECT_TRUE(day.sunday);
    EXPECT_EQ(day.monthName, "Апреля");
    EXPECT_EQ(day.zodiac.picture, "R_01");
    EXPECT_EQ(day.chineseYear.picture, "R_VOSHORS");
    // Cosmonautics Day comes first: the cards follow the table's order.
    ASSERT_EQ(day.holidays.size(), 2u);
    EXPECT_EQ(day.holidays[0].picture, "R_RUSCOSM");
    EXPECT_EQ(day.holidays[1].picture, "R_PASHA00");
    EXPECT_FALSE(BuildCalendarDay({2026, 4, 13}, kRussian).sunday);
    // A date that does not exist gives empty cards, not a guess.
    EXPECT_TRUE(BuildCalendarDay({2026, 2, 30}, kEnglish).zodiac.hint.empty());
}

// Sign 1 starts on 21 March, and each later sign follows in order around the year. 29 February
// belongs to sign 12, and an impossible month gives 0.
TEST(Zodiac, FirstAndLastDayOfEverySign) {
    // sign, first day, last day
    const struct {
        int sign, m1, d1, m2, d2;
    } cases[] = {
        {1, 3, 21, 4, 20},   {2, 4, 21, 5, 20},   {3, 5, 21, 6, 21},  {4, 6, 22, 7, 22},
        {5, 7, 23, 8, 23},   {6, 8, 24, 9, 23},   {7, 9, 24, 10, 23}, {8, 10, 24, 11, 22},
        {9, 11, 23, 12, 21}, {10, 12, 22, 1, 20}, {11, 1, 21, 2, 20}, {12, 2, 21, 3, 20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZodiacSign(c.m1, c.d1), c.sign) << c.m1 << "/" << c.d1;
        EXPECT_EQ(ZodiacSign(c.m2, c.d2), c.sign) << c.m2 << "/" << c.d2;
    }
    EXPECT_EQ(ZodiacSign(2, 29), 12);
    EXPECT_EQ(ZodiacPicture(12), "R_12");
    EXPECT_EQ(ZodiacSign(13, 1), 0);
}

// The picture depends on the year alone and repeats every 12 years: 1900 matches 2020 (120 years
// apart), 1583 matches 2027 (444 = 37 × 12) and 9999 matches 2031 (7968 = 664 × 12).
TEST(ChineseYear, GregorianYearAlone) {
    const std::map<int, std::string_view> cases = {
        {2020, "R_VOSKRIS"}, {2021, "R_VOSBULL"}, {2022, "R_VOSTIGR"}, {2023, "R_VOSRABB"},
        {2024, "R_VOSDRAG"}, {2025, "R_VOSSNAK"}, {2026, "R_VOSHORS"}, {2027, "R_VOSKOZA"},
        {2028, "R_VOSMONK"}, {2029, "R_VOSPETU"}, {2030, "R_VOSDOG0"}, {2031, "R_VOSPIG0"},
        {1900, "R_VOSKRIS"}, {1583, "R_VOSKOZA"}, {9999, "R_VOSPIG0"}};
    for (const auto& [year, picture] : cases)
        EXPECT_EQ(ChineseYearPicture(year), picture) << year;
    // 1 February 2026 lies before the lunar new year; the card still shows the Horse.
    EXPECT_EQ(BuildCalendarDay({2026, 2, 1}, kEnglish).chineseYear.hint, "Year Of The Horse");
}

// The refused fields include wrong field lengths or separators, impossible days and months, weeks
// 0 and 6, weekdays 0 and 8, month 13, non-digits, an Easter offset with no sign, a space or a
// doubled sign, an unknown letter after pasha, and the prefix in capitals. The accepted form
// ****4.5.11 reads as week 4, weekday 5 (Thursday), month 11.
TEST(HolidayDateField, MalformedFieldsAreRefused) {
    for (std::string_view bad :
         {"",           "01.01.000",  "01.01.00000", "01/01/0000", "32.01.0000", "30.02.0000",
          "00.01.0000", "01.13.0000", "-1.01.0000",  "****0.1.05", "****6.1.05", "****1.8.05",
          "****1.0.05", "****1.1.13", "****x.1.05",  "****1-1.05", "pasha.x000", "pasha.p+4a",
          "pasha.p 40", "pasha.p040", "pasha.k+-1",  "PASHA.p000"})
        EXPECT_FALSE(ParseHolidayDate(bad)) << bad;
    const auto weekday = ParseHolidayDate("****4.5.11");
    ASSERT_TRUE(weekday);
    EXPECT_EQ(weekday->week, 4);
    EXPECT_EQ(weekday->weekday, kThursday);
    EXPECT_EQ(ParseHolidayDate("pasha.k-46")->offset, -46);
    EXPECT_EQ(ParseHolidayDate("29.02.0000")->day, 29);
}

// The 29 February row yields a date only in leap years. A fifth Monday of February needs a leap
// year whose 1 February is a Monday, as in 2016. In 1582 the row gives no date, matching
// ParseIsoDate, which refuses 1582-12-31 but accepts 1583-01-01.
TEST(HolidayDateField, DaysThatDoNotOccurInTheYear) {
    const HolidayRow leapDay{"29.02.0000", "ALL", "R_X", {}};
    EXPECT_FALSE(HolidayDateIn(leapDay, 2026));
    EXPECT_EQ(Show(*HolidayDateIn(leapDay, 2024)), "2024-2-29");
    // A fifth Saturday of May in 2026 (2, 9, 16, 23, 30) but not in 2027 (1 .. 29).
    const HolidayRow fifth{"****5.7.05", "ALL", "R_X", {}};
    EXPECT_EQ(Show(*HolidayDateIn(fifth, 2026)), "2026-5-30");
    EXPECT_EQ(Show(*HolidayDateIn(fifth, 2027)), "2027-5-29");
    const HolidayRow fifthMonday{"****5.2.02", "ALL", "R_X", {}};
    EXPECT_FALSE(HolidayDateIn(fifthMonday, 2026));
    EXPECT_EQ(Show(*HolidayDateIn(fifthMonday, 2016)), "2016-2-29");
    // The last Saturday of February lies on the 29th only in a leap year.
    const HolidayRow lastSaturday{"****l.7.02", "ALL", "R_X", {}};
    EXPECT_EQ(Show(*HolidayDateIn(lastSaturday, 2020)), "2020-2-29");
    EXPECT_EQ(Show(*HolidayDateIn(lastSaturday, 2025)), "2025-2-22");
    const HolidayRow broken{"pasha.q000", "ALL", "R_X", {}};
    EXPECT_FALSE(HolidayDateIn(broken, 2026));
    EXPECT_FALSE(HolidayDateIn(leapDay, 1582));
}

// ISO text must be exactly YYYY-MM-DD with ASCII digits, with no sign or trailing space, and must
// be a real Gregorian date: 1900 is not a leap year but 2000 is. AddDays crosses the year end and
// a leap February.
TEST(Dates, IsoTextAndArithmetic) {
    EXPECT_EQ(Show(*ParseIsoDate("2024-02-29")), "2024-2-29");
    EXPECT_EQ(Show(*ParseIsoDate("1583-01-01")), "1583-1-1");
    for (std::string_view bad :
         {"2023-02-29", "1900-02-29", "2026-13-01", "2026-00-10", "2026-04-31", "1582-12-31",
          "2026-1-01", "+026-01-01", "", "2026-01-01 ", "２026-01-01"})
        EXPECT_FALSE(ParseIsoDate(bad)) << bad;
    EXPECT_TRUE(ParseIsoDate("2000-02-29"));
    EXPECT_EQ(Show(AddDays({2025, 12, 31}, 1)), "2026-1-1");
    EXPECT_EQ(Show(AddDays({2024, 3, 1}, -1)), "2024-2-29");
    EXPECT_EQ(DayOfWeek({2026, 12, 13}), kSunday);
    EXPECT_EQ(DayOfWeek({2000, 1, 1}), kSaturday);
}

} // namespace
} // namespace zorvan
