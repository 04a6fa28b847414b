/*
 * Checks that the four forms of a Card agree: a number from 1 to 32, a two-byte CP1251 code, UTF-8
 * text of rank and suit letters, and the Card value built from any of them. A parameterised suite
 * runs chosen cards through every conversion. Other tests cover rank order, the Zorvan card, the
 * empty card "##", text that is no card, and distinct codes for all 32 numbers.
 */
#include "game/card.h"

#include <gtest/gtest.h>

#include <set>

namespace zorvan {
namespace {

struct CodeCase {
    const char* name;
    int number;
    const char* utf8;
    std::string cp1251;
    // Printing only the name keeps raw bytes out of gtest's messages.
    friend void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }
};

class CardCode : public testing::TestWithParam<CodeCase> {};

TEST_P(CardCode, NumberCodeAndTextAgree) {
    const auto& c = GetParam();
    const Card card = Card::FromNumber(c.number);
    EXPECT_EQ(card.Number(), c.number);
    EXPECT_EQ(card.Code(), c.cp1251);
    EXPECT_EQ(card.Utf8(), c.utf8);
    EXPECT_EQ(Card::FromCode(c.cp1251), card);
    EXPECT_EQ(Card::FromUtf8(c.utf8), card);
}

// The lambda names each instance after its case, so a failure names the card.
INSTANTIATE_TEST_SUITE_P(Cards, CardCode,
                         testing::Values(CodeCase{"seven_hearts", 1, "7ч", "7\xF7"},
                                         CodeCase{"seven_diamonds", 2, "7б", "7\xE1"},
                                         CodeCase{"eight_hearts", 5, "8ч", "8\xF7"},
                                         CodeCase{"ten_clubs", 15, "1к", "1\xEA"},
                                         CodeCase{"zorvan", 25, "Кч", "\xCA\xF7"},
                                         CodeCase{"ace_spades", 32, "Тп", "\xD2\xEF"}),
                         [](const auto& info) { return info.param.name; });

TEST(Card, OrdinalsFollowHeightNotCharacters) {
    // A "1" stands for the ten, so a card's rank comes from its height and not from the character
    // used.
    EXPECT_EQ(Card::FromUtf8("1п")->rank, kTen);
    EXPECT_EQ(Card::FromUtf8("Вп")->rank, kJack);
    EXPECT_EQ(Card::FromUtf8("Тп")->rank, kAce);
    EXPECT_TRUE(Card::FromUtf8("Кч")->IsZorvan());
    EXPECT_FALSE(Card::FromUtf8("Кб")->IsZorvan());
}

TEST(Card, EmptyCard) {
    EXPECT_EQ(Card::Empty().Code(), "##");
    EXPECT_EQ(Card::Empty().Ordinal(), kEmptyRank);
    EXPECT_EQ(Card::FromCode("##"), Card::Empty());
    EXPECT_EQ(Card::Empty().SuitChar(), kNoSuitChar);
}

TEST(Card, RejectsWhatIsNoCard) {
    // Rejected are an empty string, one or three letters, an unknown rank, an unknown suit, a '#'
    // in either place and a two-digit ten.
    for (const char* text : {"", "К", "Кчч", "6ч", "Кx", "#ч", "К#", "10п"})
        EXPECT_FALSE(Card::FromUtf8(text).has_value()) << text;
}

TEST(Card, ThirtyTwoDistinctCodes) {
    std::set<std::string> codes;
    // Thirty-two entries in the set mean no two numbers share a code.
    for (int n = 1; n <= 32; ++n) codes.insert(Card::FromNumber(n).Code());
    EXPECT_EQ(codes.size(), 32u);
}

} // namespace
} // namespace zorvan
