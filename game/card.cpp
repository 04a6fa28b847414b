/*
 * Converts cards to and from their two-byte CP1251 code by looking bytes up in two small tables,
 * where the position is the rank ordinal or the suit index. The UTF-8 forms only wrap the CP1251
 * code through the converter.
 */
#include "game/card.h"

#include "storage/cp1251.h"

#include <array>

namespace zorvan {
namespace {

constexpr std::array<char, 9> kRankChars = {'#', '7', '8', '9', '1', '\xC2', '\xC4', '\xCA', '\xD2'};
constexpr std::array<char, 5> kSuitChars = {'#', '\xF7', '\xE1', '\xEA', '\xEF'};

// The search starts at 1 because index 0 holds the '#' filler, so '#' never maps to a rank; 0
// means no match.
std::uint8_t RankOfChar(char c) {
    for (std::uint8_t r = 1; r < kRankChars.size(); ++r)
        if (kRankChars[r] == c) return r;
    return 0;
}

} // namespace

std::uint8_t SuitIndexOfChar(char c) {
    for (std::uint8_t s = 1; s < kSuitChars.size(); ++s)
        if (kSuitChars[s] == c) return s;
    return 0;
}

char SuitCharOfIndex(std::uint8_t suit) { return suit < kSuitChars.size() ? kSuitChars[suit] : '#'; }

char Card::RankChar() const { return rank < kRankChars.size() ? kRankChars[rank] : '#'; }
char Card::SuitChar() const { return IsEmpty() ? '#' : SuitCharOfIndex(suit); }

std::string Card::Code() const { return {RankChar(), SuitChar()}; }

std::string Card::Utf8() const { return Cp1251ToUtf8(Code()); }

std::optional<Card> Card::FromCode(std::string_view cp1251) {
    if (cp1251.size() != 2) return std::nullopt;
    // "##" is the only code with a '#' that is accepted; a '#' paired with a real rank or suit
    // byte fails the lookups below and gives nothing.
    if (cp1251 == "##") return Empty();
    const auto rank = RankOfChar(cp1251[0]);
    const auto suit = SuitIndexOfChar(cp1251[1]);
    if (rank == 0 || suit == 0) return std::nullopt;
    return Card{rank, suit};
}

std::optional<Card> Card::FromUtf8(std::string_view utf8) { return FromCode(Utf8ToCp1251(utf8)); }

} // namespace zorvan
