/*
 * Checks conversion between single-byte Windows-1251 text and UTF-8 in both directions. Fixed
 * pairs are converted each way, and every byte but one is round-tripped alone. UTF-8 that has no
 * Windows-1251 byte, or is malformed, comes out as a replacement character, '?' unless another one
 * is passed.
 */
#include "storage/cp1251.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

struct Cp1251Case {
    const char* name;
    std::string bytes;
    std::string utf8;
    // PrintTo makes gtest show the case name instead of raw bytes when a parameterised case fails.
    friend void PrintTo(const Cp1251Case& c, std::ostream* os) { *os << c.name; }
};

class Cp1251RoundTrip : public testing::TestWithParam<Cp1251Case> {};

TEST_P(Cp1251RoundTrip, BothDirections) {
    EXPECT_EQ(Cp1251ToUtf8(GetParam().bytes), GetParam().utf8);
    EXPECT_EQ(Utf8ToCp1251(GetParam().utf8), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Cp1251RoundTrip,
    testing::Values(Cp1251Case{"ascii", "Zorvan-Duo 2\r\n", "Zorvan-Duo 2\r\n"},
                    Cp1251Case{"zorvan_card", "\xCA\xF7", "Кч"},
                    Cp1251Case{"title", "\xC7\xEE\xF0\xE2\xE0\xED", "Зорван"},
                    Cp1251Case{"yo_and_numero", "\xA8\xB8\xB9", "Ёё№"},
                    Cp1251Case{"last_letters", "\xDF\xFF", "Яя"},
                    Cp1251Case{"empty", "", ""}),
    [](const auto& info) { return info.param.name; });

TEST(Cp1251, EveryDefinedByteSurvivesTheRoundTrip) {
    for (int b = 0; b < 256; ++b) {
        // 0x98 is the byte left out as undefined, so its round trip is not expected to hold.
        if (b == 0x98) continue;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(Utf8ToCp1251(Cp1251ToUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1251, UnmappableAndMalformedInputBecomesReplacement) {
    EXPECT_EQ(Utf8ToCp1251("日本"), "??");
    EXPECT_EQ(Utf8ToCp1251("a\xFF" "b"), "a?b");
    EXPECT_EQ(Utf8ToCp1251("\xD0"), "?"); // truncated two-byte sequence
    // A custom replacement character leaves mappable text as it is.
    EXPECT_EQ(Utf8ToCp1251("x", '#'), "x");
}

} // namespace
} // namespace zorvan
