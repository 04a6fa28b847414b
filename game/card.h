#pragma once
// The card value: rank ordinal 1..8 (seven..ace) and suit index 1..4 (hearts, diamonds, clubs,
// spades). Heights are compared by ordinal only; the CP1251 characters do not follow rank order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

enum SuitIndex : std::uint8_t { kNoSuit = 0, kHearts = 1, kDiamonds = 2, kClubs = 3, kSpades = 4 };

enum RankOrdinal : std::uint8_t {
    kSeven = 1,
    kEight,
    kNine,
    kTen,
    kJack,
    kQueen,
    kKing,
    kAce,
    kEmptyRank = 99 // the rank ordinal stored for an empty slot
};

// The CP1251 byte of the suit of an empty card or of no trick yet.
inline constexpr char kNoSuitChar = '#';

struct Card {
    std::uint8_t rank = 0; // 1..8, 0 for the empty card
    std::uint8_t suit = 0; // 1..4, 0 for the empty card

    static constexpr Card Empty() { return {}; }
    // Card number 1..32 as the shuffle uses it: 1 is "7ч", 2 "7б", ... 32 "Тп".
    static constexpr Card FromNumber(int n) {
        return {static_cast<std::uint8_t>((n - 1) / 4 + 1),
                static_cast<std::uint8_t>((n - 1) % 4 + 1)};
    }
    constexpr int Number() const { return IsEmpty() ? 0 : (rank - 1) * 4 + suit; }
    constexpr bool IsEmpty() const { return rank == 0; }
    constexpr bool IsZorvan() const { return rank == kKing && suit == kHearts; }
    // The ordinal kept beside every stored card: 99 for an empty slot.
    constexpr std::uint8_t Ordinal() const { return IsEmpty() ? std::uint8_t{kEmptyRank} : rank; }

    char RankChar() const;    // CP1251 byte, '#' for the empty card
    char SuitChar() const;    // CP1251 byte, '#' for the empty card
    std::string Code() const; // two CP1251 bytes, "##" for the empty card
    std::string Utf8() const; // the same code in UTF-8: "Кч", "1к", "##"

    // Both accept "##" as the empty card; anything else that is not a card gives nothing.
    static std::optional<Card> FromCode(std::string_view cp1251);
    static std::optional<Card> FromUtf8(std::string_view utf8);

    friend constexpr bool operator==(Card, Card) = default;
};

inline constexpr Card kZorvan{kKing, kHearts};

// The suit index of a CP1251 suit character; 0 for '#' and anything else.
std::uint8_t SuitIndexOfChar(char c);
char SuitCharOfIndex(std::uint8_t suit);

} // namespace zorvan
