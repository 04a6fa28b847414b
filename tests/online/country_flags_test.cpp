// Every entry of the country tables shows its own flag.
#include "online/country_flags.h"
#include "protocol/countries.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace zorvan {
namespace {

TEST(CountryFlags, FlagFilesExistWhereTheSetHasThem) {
    if (!std::filesystem::is_directory(kFlagFolder)) GTEST_SKIP() << "no flag set installed";
    std::set<std::string> missing;
    for (int c = 1; c <= wire::kContinentCount; ++c)
        for (int e = 1; e < static_cast<int>(wire::Countries(c).size()); ++e)
            if (!std::filesystem::exists(FlagFile(c, e)))
                missing.insert(std::string(wire::CountryIsoCode(c, e)));
    // The flag set has no pictures of the three Crown dependencies.
    EXPECT_EQ(missing, (std::set<std::string>{"gg", "im", "je"}));
}

} // namespace
} // namespace zorvan
