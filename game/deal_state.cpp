/*
 * Deals the 32 cards of a DealState into two hands and plays them trick by trick. The deck is
 * filled first, then DealFirstHalf hands out positions 1..16 and sets DeckPos to 17. Once both
 * hands are played out, DealSecondHalf hands out positions 17..32 and sets DeckPos to 100. Each
 * card goes through PlayCard into the trick, TrickWinner judges the trick and ClearTrick resets it
 * for the next lead. SortHand keeps each hand compact and ordered for display and for HandCount.
 */
#include "game/deal_state.h"

namespace zorvan {
namespace {

// Position of a suit in the held order clubs, diamonds, spades, hearts.
constexpr std::array<int, 5> kSuitOrder = {4, 3, 1, 0, 2}; // by suit index; 0 unused

// The suit position weighs 16 times the rank, so every card of an earlier suit sorts first: suit
// index 3 (position 1) gives 16 + rank, ahead of suit index 1 (position 4) at 64 + rank. Suits
// above 4 share the last position.
constexpr int SortKey(Card c) {
    return (c.suit <= 4 ? kSuitOrder[c.suit] : 4) * 16 + c.rank;
}

bool ValidPlayer(int p) {
    return p == 1 || p == 2;
}

} // namespace

void FillDeck(DealState& state, const std::array<int, kDeckSize + 1>& numbers) {
    state.Deck[0] = Card::Empty();
    for (int i = 1; i <= kDeckSize; ++i)
        state.Deck[i] = Card::FromNumber(numbers[i]);
}

void DealFirstHalf(DealState& state, DealSide side) {
    // The dealing side gets deck 1..8 and the other player gets deck 9..16. kDealer gives deck
    // 1..8 to player 1; kGuest gives them to player 2.
    const int firstEight = side == DealSide::kDealer ? 1 : 2;
    for (int s = 1; s <= kHandSlots; ++s) {
        state.Hands[firstEight][s] = state.Deck[s];
        state.Hands[OtherPlayer(firstEight)][s] = state.Deck[kHandSlots + s];
    }
    state.HandCount = {0, kHandSlots, kHandSlots};
    SortHand(state, 1);
    SortHand(state, 2);
    ClearTrick(state);
    state.DeckPos = kDeckPosFirstHalfDealt;
}

void DealSecondHalf(DealState& state) {
    if (state.DeckPos != kDeckPosFirstHalfDealt) return;
    // Dealing over cards still held would lose them.
    for (int p = 1; p <= 2; ++p)
        for (int s = 1; s <= kHandSlots; ++s)
            if (!state.Hands[p][s].IsEmpty()) return;
    // Cards alternate from deck 17: the leader takes 17, 19, … 31 and the other player takes 18,
    // 20, … 32. An invalid Leader falls back to player 1.
    const int first = ValidPlayer(state.Leader) ? state.Leader : 1;
    for (int s = 1; s <= kHandSlots; ++s) {
        state.Hands[first][s] = state.Deck[state.DeckPos++];
        state.Hands[OtherPlayer(first)][s] = state.Deck[state.DeckPos++];
    }
    // The loop leaves DeckPos at 33. The sentinel 100 marks the stock as spent, so a second call
    // returns at the first check.
    state.DeckPos = kDeckPosStockEmpty;
    SortHand(state, 1);
    SortHand(state, 2);
}

int SortHand(Hand& hand) {
    Hand sorted{};
    int k = 0;
    for (int s = 1; s <= kHandSlots; ++s) {
        const Card c = hand[s];
        if (c.IsEmpty()) continue;
        // Insertion sort: at most eight cards.
        int i = ++k;
        while (i > 1 && SortKey(sorted[i - 1]) > SortKey(c)) {
            sorted[i] = sorted[i - 1];
            --i;
        }
        sorted[i] = c;
    }
    hand = sorted;
    return k;
}

void SortHand(DealState& state, int player) {
    if (!ValidPlayer(player)) return;
    state.HandCount[player] = SortHand(state.Hands[player]);
}

bool CardInHand(const Hand& hand, Card card) {
    for (int s = 1; s <= kHandSlots; ++s)
        if (hand[s] == card) return true;
    return false;
}

bool SuitInHand(const Hand& hand, std::uint8_t suit) {
    if (suit == kNoSuit) return false;
    for (int s = 1; s <= kHandSlots; ++s)
        if (!hand[s].IsEmpty() && hand[s].suit == suit) return true;
    return false;
}

Card PlayCard(DealState& state, int player, int slot) {
    if (!ValidPlayer(player) || slot < 1 || slot > kHandSlots) return Card::Empty();
    // TrickLen 3 means the trick is complete, so ClearTrick must run before the next lead.
    if (state.TrickLen < 1 || state.TrickLen > 2) return Card::Empty();
    const Card card = state.Hands[player][slot];
    if (card.IsEmpty()) return Card::Empty();
    state.TrickCards[state.TrickLen] = card;
    if (state.TrickLen == 1) state.SuitLed = card.suit;
    state.Hands[player][slot] = Card::Empty();
    // The slot is left empty rather than compacted, so slot numbers of the remaining cards stay
    // valid until SortHand runs.
    --state.HandCount[player];
    ++state.TrickLen;
    return card;
}

int TrickWinner(Card first, Card second, int leader) {
    // A card of another suit never wins. For example, if the leader plays a low card of one suit
    // and the reply is a high card of another suit, the leader still takes the trick.
    const bool secondWins = second.suit == first.suit && second.rank > first.rank;
    return secondWins ? OtherPlayer(leader) : leader;
}

int TrickWinner(const DealState& state) {
    return TrickWinner(state.TrickCards[1], state.TrickCards[2], state.Leader);
}

void ClearTrick(DealState& state) {
    state.TrickCards = {};
    state.SuitLed = kNoSuit;
    state.TrickLen = 1;
}

int FirstLeader(PlayMode mode, int matchNo, int dealNo, int ownRole) {
    // Against the computer the parity of matchNo + dealNo decides: match 3, deal 1 gives 4 (even),
    // so player 2 leads.
    if (mode == PlayMode::kComputer) return (matchNo + dealNo) % 2 != 0 ? 1 : 2;
    // The guest (seat 2) leads odd deals, the host (seat 1) even ones; each side numbers
    // its own player 2.
    const int leadingRole = dealNo % 2 != 0 ? 2 : 1;
    // Leading roles are translated to local numbering: in deal 1 the guest leads, so a guest sees
    // 2 and a host sees 1.
    return leadingRole == ownRole ? 2 : 1;
}

} // namespace zorvan
