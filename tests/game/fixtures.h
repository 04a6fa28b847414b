#pragma once
// Small builders for rule tests: cards and hands written as on the table ("Кч", "1к").
#include "game/deal_play.h"
#include "game/deck_text.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zorvan::test {

inline Card C(const char* utf8) {
    const auto card = Card::FromUtf8(utf8);
    if (!card) throw std::invalid_argument(std::string("not a card: ") + utf8);
    return *card;
}

inline Hand HandOf(const std::vector<const char*>& cards) {
    Hand hand{};
    int slot = 0;
    for (const char* c : cards)
        hand[++slot] = C(c);
    return hand;
}

// A position in the middle of a half: the given hands (sorted), no cards on the table.
inline DealState WithHands(const std::vector<const char*>& hand1,
                           const std::vector<const char*>& hand2, int leader = 1) {
    DealState s;
    s.Hands[1] = HandOf(hand1);
    s.Hands[2] = HandOf(hand2);
    SortHand(s, 1);
    SortHand(s, 2);
    s.DeckPos = kDeckPosFirstHalfDealt;
    s.Leader = leader;
    return s;
}

// Slot of a card in a hand, 0 when absent.
inline int SlotOf(const Hand& hand, Card card) {
    for (int s = 1; s <= kHandSlots; ++s)
        if (hand[s] == card) return s;
    return 0;
}

inline DealState FromDeckText(const char* text) {
    std::string error;
    const auto numbers = ParseDeckText(text, &error);
    if (!numbers) throw std::invalid_argument(error);
    DealState s;
    FillDeck(s, *numbers);
    return s;
}

} // namespace zorvan::test
