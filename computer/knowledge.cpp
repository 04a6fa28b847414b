#include "computer/knowledge.h"

#include <bit>

namespace zorvan {

namespace {

// Adds `c` to the first free entry unless the list holds it already.
void AddToList(Knowledge::List& list, CardMask& mask, Card c) {
    if (c.IsEmpty() || (mask & MaskOf(c))) return;
    for (Card& entry : list)
        if (entry.IsEmpty()) {
            entry = c;
            mask |= MaskOf(c);
            return;
        }
}

void AddSuit(Knowledge& k, std::uint8_t suit) {
    for (std::uint8_t r = kSeven; r <= kAce; ++r)
        k.AddAbsent(Card{r, suit});
}

} // namespace

CardMask MaskOf(const Hand& hand) {
    CardMask m = 0;
    for (int s = 1; s <= kHandSlots; ++s)
        m |= MaskOf(hand[s]);
    return m;
}

void Knowledge::Reset() {
    *this = Knowledge{};
}

void Knowledge::AddAbsent(Card c) {
    AddToList(absent_, absentMask_, c);
}
void Knowledge::AddPresent(Card c) {
    AddToList(present_, presentMask_, c);
}

void Knowledge::RemovePresent(Card c) {
    for (Card& entry : present_)
        if (!c.IsEmpty() && entry == c) entry = Card::Empty();
    presentMask_ &= ~MaskOf(c);
}

CardMask AnnouncedCards(GameKind game) {
    if (!HasAnnouncements(game)) return 0;
    const int base = IsPositiveGame(game) ? game - 7 : game;
    if (base == 2) return 0x40404040u; // the kings
    if (base == 3) return 0x20202020u; // the queens
    if (base == 4) return SuitMask(kHearts);
    return MaskOf(kZorvan);
}

void Knowledge::CardPlayed(int player, Card card, Card led, GameKind game) {
    if (card.IsEmpty()) return;
    AddAbsent(card);
    // A full record means the first half is over: the announcement spoke of its hands only.
    if (halfPlayCount_ == halfPlays_.size()) {
        halfPlayCount_ = 0;
        announcedHeld_ = announcedLacking_ = 0;
    }
    halfPlays_[halfPlayCount_++] = {player, card, led};
    if (player != 2) return;
    RemovePresent(card);
    if (!led.IsEmpty() && card.suit != led.suit) {
        AddSuit(*this, led.suit);
        // Without the suit led he would have had to play the Zorvan.
        if (!card.IsZorvan()) AddAbsent(kZorvan);
    }
    // A heart may only be led in these games by a hand of hearts alone.
    if (led.IsEmpty() && card.suit == kHearts && HeartLeadForbidden(game))
        for (std::uint8_t suit = kDiamonds; suit <= kSpades; ++suit)
            AddSuit(*this, suit);
}

void Knowledge::FirstHalfPlayed(const Hand& ownHand) {
    for (int s = 1; s <= kHandSlots; ++s)
        AddAbsent(ownHand[s]);
}

void Knowledge::OpponentHoldsZorvan() {
    AddPresent(kZorvan);
}

void Knowledge::OpponentAnnounced(GameKind game, bool holds) {
    (holds ? announcedHeld_ : announcedLacking_) = AnnouncedCards(game);
}

void Knowledge::HeardAnnouncement(GameKind game, bool holds) {
    if (holds && (game == kNoZorvan || game == kTakeZorvan)) OpponentHoldsZorvan();
    OpponentAnnounced(game, holds);
}

void Knowledge::FirstHalfThrownIn(const Hand& ownHand, const Hand& opponentHand) {
    for (int s = 1; s <= kHandSlots; ++s)
        AddAbsent(ownHand[s]);
    for (int s = 1; s <= kHandSlots; ++s)
        AddAbsent(opponentHand[s]);
    // The announcement was about hands that have now left play.
    announcedHeld_ = announcedLacking_ = 0;
    halfPlayCount_ = 0;
}

void Knowledge::SecondHalfDealtAfterThrowIn(const Hand& ownHand, GameKind game) {
    // Rising bit order is the order the cards enter the list: kings and queens hearts,
    // diamonds, clubs, spades; hearts from the seven up.
    for (CardMask m = AnnouncedCards(game) & ~MaskOf(ownHand); m; m &= m - 1)
        AddPresent(CardOfBit(std::countr_zero(m)));
}

} // namespace zorvan
