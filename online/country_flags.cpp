/*
 * Maps a country entry, or its textual code, to a PNG path in the system flag folder, and gives an
 * empty path whenever no ISO code is found.
 */
#include "online/country_flags.h"

#include "protocol/countries.h"

namespace zorvan {

std::string FlagFile(int continent, int entry) {
    const std::string_view code = wire::CountryIsoCode(continent, entry);
    return code.empty() ? std::string() : kFlagFolder + std::string(code) + ".png";
}

std::string FlagFileOfCode(std::string_view code) {
    const auto entry = wire::ParseCountryCode(code);
    return entry ? FlagFile(entry->first, entry->second) : std::string();
}

} // namespace zorvan
