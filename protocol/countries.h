#pragma once
// The country tables of the account: the game offers them, the club stores an entry's key and
// code, and the lists show its flag. Each entry is one row, so the tables' sizes, the codes and
// the flags cannot drift apart.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace zorvan::wire {

struct Country {
    std::string_view name; // English name, shown in every language
    std::string_view key;  // blank-free form that travels in records
    std::string_view iso;  // two-letter ISO code naming the flag; empty for "Unknown"
};

inline constexpr int kContinentCount = 6;
// Continents 1..6: Europe, Asia, North America, South America, Oceania, Africa.
std::string_view ContinentName(int continent);
// The continent's entries from 0 ("Unknown"); empty for a continent outside 1..6.
std::span<const Country> Countries(int continent);

// "c-nnn": continent digit, "-", three-digit entry number ("1-001" is Russia).
std::string CountryCode(int continent, int entry);
// The entry a code names; none for a malformed code or an entry outside its table.
std::optional<std::pair<int, int>> ParseCountryCode(std::string_view code);
// The key of the entry a code names; none when the code names no entry.
std::optional<std::string_view> CountryKeyForCode(std::string_view code);

// The two-letter ISO code of an entry; empty for "Unknown" (entry 0) and outside the tables.
std::string_view CountryIsoCode(int continent, int entry);

} // namespace zorvan::wire
