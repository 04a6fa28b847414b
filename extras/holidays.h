#pragma once
// The holiday table of the calendar cards, compiled in from resources/holidays.tsv.
#include <array>
#include <span>
#include <string_view>

namespace zorvan {

struct HolidayRow {
    // "DD.MM.YYYY" (YYYY "0000" yearly, else the year the anniversary counts from),
    // "****W.D.MM" (W-th weekday D, 1 Sunday .. 7 Saturday, of month MM; W "l" the last),
    // "pasha.p000" / "pasha.k000" (Orthodox / Catholic Easter) or "pasha.p+NN" / "pasha.k-NN".
    std::string_view date;
    std::string_view kind; // "ALL", "RU-" (no kind shown), "ENG" ... "KAT"
    std::string_view picture;
    std::array<std::string_view, 10> names; // by language index
};

std::span<const HolidayRow> HolidayTable();

} // namespace zorvan
