#pragma once
// Which flag picture belongs to a country entry of the account's country tables.
#include <string>
#include <string_view>

namespace zorvan {

// Where the flag set of the system lives (16 x 11 PNG pictures named by ISO country code).
inline constexpr const char* kFlagFolder = "/usr/share/flags/countries/16x11/";

// The flag file of an entry; empty when the entry has no flag.
std::string FlagFile(int continent, int entry);

// The flag file of a country code as the world lists carry it ("1-001"); empty for none.
std::string FlagFileOfCode(std::string_view code);

} // namespace zorvan
