/*
 * Gives calendar names for a 1-based item and a language. Each public function passes Item the
 * first CalendarWord of its run and the run's length. Item turns the item number into an index
 * into detail::kCalendarTexts and picks the language's column.
 */
#include "storage/calendar_words.h"

#include "storage/word_table.h"
#include "storage/words.h"

#include <array>

namespace zorvan {
namespace detail {
extern const std::array<std::string_view, kLanguageCount> kCalendarTexts[];
} // namespace detail

namespace {

// The functions below count from the first entry of each table.
static_assert(static_cast<int>(CalendarWord::December) - static_cast<int>(CalendarWord::January) ==
              11);
// These asserts pin each run's length to the count its function passes, so every item in range
// stays inside its run.
static_assert(static_cast<int>(CalendarWord::Pisces) - static_cast<int>(CalendarWord::Aries) == 11);
static_assert(static_cast<int>(CalendarWord::YearOfThePig) -
                  static_cast<int>(CalendarWord::YearOfTheRat) ==
              11);
static_assert(static_cast<int>(CalendarWord::CatholicFeast) -
                  static_cast<int>(CalendarWord::HolidayUk) ==
              7);

// Month 3, for example, reads entry January + 2.
std::string_view Item(CalendarWord first, int count, int item, int language) {
    if (item < 1 || item > count) return {};
    if (language < 0 || language >= kLanguageCount) language = kEnglish;
    return detail::kCalendarTexts[static_cast<int>(first) + item - 1][language];
}

} // namespace

std::string_view MonthName(int month, int language) {
    return Item(CalendarWord::January, 12, month, language);
}

std::string_view ZodiacName(int sign, int language) {
    return Item(CalendarWord::Aries, 12, sign, language);
}

std::string_view ChineseYearName(int cycleYear, int language) {
    return Item(CalendarWord::YearOfTheRat, 12, cycleYear, language);
}

std::string_view HolidayKindName(int kind, int language) {
    return Item(CalendarWord::HolidayUk, 8, kind, language);
}

// The suffix is a run of one entry, so item 1 is its only valid value.
std::string_view AnniversarySuffix(int language) {
    return Item(CalendarWord::AnniversarySuffix, 1, 1, language);
}

} // namespace zorvan
