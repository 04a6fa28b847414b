/*
 * Moves a DealPlay from its start to Over. StartDeal resets it, and AnnounceAndThrowIn may skip
 * the first half. PlayTrickCard and GatherTrick then alternate: a trick is decided and scored as
 * soon as its second card lands, and GatherTrick clears it and chooses between ending the deal and
 * dealing the second half.
 */
#include "game/deal_play.h"

#include "game/rules.h"
#include "game/scoring.h"

namespace zorvan {

void StartDeal(DealPlay& deal, int firstLeader, GameKind game, bool orderMode, DealSide side) {
    DealFirstHalf(deal.State, side);
    deal.State.Leader = firstLeader;
    deal.Game = game;
    deal.OrderMode = orderMode;
    deal.DealScore = {};
    deal.TrickNo = 1;
    deal.SecondHalfDealt = false;
    deal.ThrownIn = false;
    deal.EndedEarly = false;
    deal.Over = false;
}

void ThrowInFirstHalf(DealPlay& deal) {
    DealState& s = deal.State;
    // Only before the first card is played: first half still dealt, trick 1, and no card on the
    // table yet; otherwise nothing changes.
    if (s.DeckPos != kDeckPosFirstHalfDealt || deal.TrickNo != 1 || s.TrickLen != 1) return;
    for (int p = 1; p <= 2; ++p) {
        s.Hands[p] = Hand{};
        s.HandCount[p] = 0;
    }
    DealSecondHalf(s);
    deal.ThrownIn = true;
    deal.TrickNo = 9; // the second half keeps its numbers: its last trick is trick 16
}

Announcements AnnounceAndThrowIn(DealPlay& deal) {
    const Announcements a = Announce(deal.State, deal.Game);
    if (!a.FirstHalfPlayed) ThrowInFirstHalf(deal);
    return a;
}

TrickOutcome PlayTrickCard(DealPlay& deal, int slot, bool* played) {
    if (played) *played = false;
    DealState& s = deal.State;
    const int player = PlayerToMove(deal);
    if (deal.Over || CardLegality(s, player, slot, deal.Game) != kLegal) return {};
    PlayCard(s, player, slot);
    SortHand(s, player);
    if (played) *played = true;
    // TrickLen 3 means both cards are down; the cards stay on the table until GatherTrick.
    if (s.TrickLen != 3) return {};
    const int winner = TrickWinner(s);
    s.Leader = winner;
    const int before = deal.DealScore[winner];
    // TrickPoints returns the new total from the old one, so the outcome's Points is the
    // difference.
    deal.DealScore[winner] = TrickPoints(s.HandCount[winner], deal.Game, s.TrickCards[1],
                                         s.TrickCards[2], deal.OrderMode, before);
    return {true, winner, deal.DealScore[winner] - before};
}

bool GatherTrick(DealPlay& deal) {
    DealState& s = deal.State;
    if (deal.Over || s.TrickLen != 3) return deal.Over;
    ClearTrick(s);
    ++deal.TrickNo;
    const bool handsEmpty = s.HandCount[1] == 0 && s.HandCount[2] == 0;
    if (DealEndsEarly(deal.DealScore[1], deal.DealScore[2], deal.Game, deal.OrderMode)) {
        // Reaching the early-end condition on the very last trick of the second half still counts
        // as a normal finish, not EndedEarly.
        deal.EndedEarly = !(handsEmpty && s.DeckPos != kDeckPosFirstHalfDealt);
        deal.Over = true;
    } else if (handsEmpty && s.DeckPos != kDeckPosFirstHalfDealt) {
        deal.Over = true;
    } else if (handsEmpty) {
        deal.SecondHalfDealt = true;
        DealSecondHalf(s);
    }
    return deal.Over;
}

} // namespace zorvan
