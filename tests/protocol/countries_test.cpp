// The country tables: one row per entry, so names, keys, codes and flags stay in line.
#include "protocol/countries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace zorvan::wire {
namespace {

// In each continent, entry 0 (Unknown) has an empty code and entries 1 to size − 1 each have a
// two-letter code that is unique across all continents. Asking for the entry equal to the size
// returns an empty code, which shows the code list is no longer than the name table.
TEST(Countries, EveryEntryHasAFlagCodeAndNoCodeRepeats) {
    std::set<std::string> seen;
    for (int c = 1; c <= kContinentCount; ++c) {
        const int entries = static_cast<int>(Countries(c).size());
        // Entry 0 has no flag, so its code must be empty.
        EXPECT_EQ(CountryIsoCode(c, 0), "") << "Unknown has no flag";
        for (int e = 1; e < entries; ++e) {
            const std::string code(CountryIsoCode(c, e));
            EXPECT_EQ(code.size(), 2u) << c << "-" << e;
            EXPECT_TRUE(seen.insert(code).second) << code << " twice";
        }
        // An index just past the table must give an empty code. A continent whose code list were
        // longer than its names would fail here.
        EXPECT_EQ(CountryIsoCode(c, entries), "") << "continent " << c << " has more codes";
    }
    // Continents 0 and 7 lie outside the six listed below, so they have no codes.
    EXPECT_EQ(CountryIsoCode(0, 1), "");
    EXPECT_EQ(CountryIsoCode(7, 1), "");
}

TEST(Countries, CodesLineUpWithTheNames) {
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
        // The entry number indexes the table directly, because row 0 is Unknown.
        EXPECT_EQ(Countries(c.continent)[static_cast<std::size_t>(c.entry)].name, c.name);
        EXPECT_EQ(CountryIsoCode(c.continent, c.entry), c.code) << c.name;
    }
}

TEST(WireCountries, TablesAndCodes) {
    struct Case {
        int continent;
        const char* name;
        std::size_t entries; // with "Unknown"
    } cases[] = {{1, "Europe", 49},        {2, "Asia", 52},    {3, "North America", 36},
                 {4, "South America", 15}, {5, "Oceania", 24}, {6, "Africa", 55}};
    for (const Case& c : cases) {
        EXPECT_EQ(ContinentName(c.continent), c.name);
        const auto countries = Countries(c.continent);
        ASSERT_EQ(countries.size(), c.entries) << c.name;
        EXPECT_EQ(countries[0].key, "Unknown");
        std::set<std::string_view> keys;
        for (const Country& country : countries) {
            EXPECT_FALSE(country.key.empty()) << country.name;
            EXPECT_EQ(country.key.find(' '), std::string_view::npos)
                << country.key; // keys travel in records
            keys.insert(country.key);
        }
        // The set is as large as the table only if no key repeats within the continent.
        EXPECT_EQ(keys.size(), countries.size()) << c.name;
    }
    EXPECT_TRUE(Countries(0).empty());
    EXPECT_TRUE(Countries(7).empty());

    // CountryCode writes the continent, a dash and the entry padded to three digits, so (1, 1)
    // becomes "1-001". CountryKeyForCode maps a code back to the key, whose blanks have been
    // replaced (as in "Bosnia_Herz.").
    EXPECT_EQ(CountryCode(1, 1), "1-001");
    EXPECT_EQ(CountryKeyForCode("1-001"), "Russia");
    EXPECT_EQ(CountryKeyForCode("1-007"), "Bosnia_Herz.");
    EXPECT_EQ(CountryKeyForCode("6-012"), "Congo_Rep.");
    EXPECT_EQ(CountryKeyForCode("6-024"), "Cote_Divoire");
    EXPECT_EQ(CountryKeyForCode("5-023"), "Wallis-Futuna");
    EXPECT_EQ(CountryKeyForCode("3-000"), "Unknown");
    EXPECT_EQ(Countries(1)[48].name, "United Kingdom");
    // The rejected codes are, in order: entry 24 of Oceania (its 24 entries run 0 to 23),
    // continents out of range, an entry not three digits long, the wrong separator, a non-digit,
    // an empty string and a two-digit continent.
    for (const char* bad : {"5-024", "7-001", "0-001", "1-1", "1_001", "1-00a", "", "11-001"})
        EXPECT_EQ(ParseCountryCode(bad), std::nullopt) << bad;
    EXPECT_EQ(ParseCountryCode("6-054"), (std::pair{6, 54}));
}

} // namespace
} // namespace zorvan::wire
