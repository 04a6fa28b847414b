#pragma once
// The calendar's word tables (month names, signs of the zodiac, years of the Chinese cycle,
// kinds of holiday, the anniversary suffix), compiled in from resources/calendar_words.tsv.
// Every function answers in English for a language outside 0..9 and with an empty text for an
// item out of range.
#include <string_view>

namespace zorvan {

// Month 1..12; Russian gives the genitive ("Января"), as a date is written.
std::string_view MonthName(int month, int language);

// Sign 1..12, from Aries to Pisces.
std::string_view ZodiacName(int sign, int language);

// Year of the Chinese cycle 1..12, from the Rat to the Pig.
std::string_view ChineseYearName(int cycleYear, int language);

// Kind of holiday 1..8: UK, Russian, German, French, Spanish, US, Orthodox, Catholic.
std::string_view HolidayKindName(int kind, int language);

// Written after the number of years ("77-th anniversary").
std::string_view AnniversarySuffix(int language);

} // namespace zorvan
