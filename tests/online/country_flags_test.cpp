// Every entry of the country tables shows its own flag.
#include "online/country_flags.h"
#include "online/wire_format.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zorvan {
namespace {

TEST(CountryFlags, EveryEntryHasAFlagCodeAndNoCodeRepeats) {
    std::set<std::string> seen;
    for (int c = 1; c <= wire::kContinentCount; ++c) {
        const int entries = static_cast<int>(wire::Countries(c).size());
        EXPECT_EQ(CountryIsoCode(c, 0), "") << "Unknown has no flag";
        for (int e = 1; e < entries; ++e) {
            const std::string code = CountryIsoCode(c, e);
            EXPECT_EQ(code.size(), 2u) << c << "-" << e;
            EXPECT_TRUE(seen.insert(code).second) << code << " twice";
        }
        EXPECT_EQ(CountryIsoCode(c, entries), "") << "continent " << c << " has more codes";
    }
    EXPECT_EQ(CountryIsoCode(0, 1), "");
    EXPECT_EQ(CountryIsoCode(7, 1), "");
}

TEST(CountryFlags, CodesLineUpWithTheNames) {
    // One entry near the end of each table: a shifted list shows here.
    const struct {
        int continent, entry;
        const char* name;
        const char* code;
    } cases[] = {
        {1, 1, "Russia", "ru"},
        {1, 48, "United Kingdom", "gb"},
        {2, 51, "Yemen", "ye"},
        {2, 48, "United Arab Emirates", "ae"},
        {3, 35, "Virgin Islands", "vi"},
        {4, 14, "Venezuela", "ve"},
        {5, 23, "Wallis and Futuna", "wf"},
        {6, 54, "Zimbabwe", "zw"},
        {6, 12, "Congo Republic", "cg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wire::Countries(c.continent)[static_cast<std::size_t>(c.entry)].name, c.name);
        EXPECT_EQ(CountryIsoCode(c.continent, c.entry), c.code) << c.name;
    }
}

TEST(CountryFlags, FlagFilesExistWhereTheSetHasThem) {
    if (!std::filesystem::is_directory(kFlagFolder)) GTEST_SKIP() << "no flag set installed";
    std::set<std::string> missing;
    for (int c = 1; c <= wire::kContinentCount; ++c)
        for (int e = 1; e < static_cast<int>(wire::Countries(c).size()); ++e)
            if (!std::filesystem::exists(FlagFile(c, e))) missing.insert(CountryIsoCode(c, e));
    // The flag set has no pictures of the three Crown dependencies.
    EXPECT_EQ(missing, (std::set<std::string>{"gg", "im", "je"}));
}

} // namespace
} // namespace zorvan
