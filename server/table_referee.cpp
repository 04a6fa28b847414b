/*
 * Keeps the server's own copy of a table match and judges each frame a seat sends against it.
 * StartDeal sets up the next deal from the deck and sets the phase to kWaitBegin. Judge sorts each
 * frame into a verdict and hands game moves to Apply, which checks that the sender is SeatOnMove
 * and that the frame fits the current phase before it changes the deal and moves the phase on. The
 * phases run begin, order (or straight on when the game is fixed), throw-in or cards, trick
 * gathers, then the next deal or the end of the match. Seats 1 and 2 index the per-seat arrays
 * directly.
 */
#include "server/table_referee.h"

#include "game/match_messages.h"
#include "game/rules.h"
#include "game/scoring.h"

namespace zorvan::club {

TableReferee::TableReferee(int table) : rules_(TableRules(table)) {}

std::string TableReferee::StartDeal(const std::array<Card, kDeckSize + 1>& deck) {
    // The counter is raised before use, so the first deal is number 1.
    ++dealNo_;
    deal_.State.Deck = deck;
    // Seat 1's client numbers its own player 2; on the table seat 1 is player 1.
    const int leader = 3 - FirstLeader(PlayMode::kOnline, 0, dealNo_, 1);
    GameKind game = kGameNotOrdered;
    if (rules_.OrderMode) {
        // Each client applies the start rules to its own orders as its player 2.
        for (int seat = 1; seat <= 2; ++seat) {
            // Only slot 2 of the pair is filled, because each client sees itself as player 2.
            // Copying the result back moves each seat's used-order set on once per deal.
            GamesUsedPair own{};
            own[2] = ordersUsed_[seat];
            ApplyDealStartRules(own, dealNo_, rules_.LongMatch);
            ordersUsed_[seat] = own[2];
        }
    } else {
        game = FixedOrderGame(dealNo_, rules_.AllGames);
    }
    zorvan::StartDeal(deal_, leader, game, rules_.OrderMode, DealSide::kDealer);
    phase_ = TablePhase::kWaitBegin;

    return TableDealMessage(deal_.State);
}

// Every confirmation phase (begin, throw-in, gather, next deal) waits on seat 1; only ordering and
// card play depend on the deal.
int TableReferee::SeatOnMove() const {
    switch (phase_) {
    case TablePhase::kWaitOrder:
        return deal_.State.Leader;
    case TablePhase::kWaitCard:
        return PlayerToMove(deal_);
    case TablePhase::kMatchOver:
        return 0;
    default:
        return 1;
    }
}

Verdict TableReferee::Judge(int seat, const TableFrame& frame) {
    using K = TableFrameKind;
    if (phase_ == TablePhase::kMatchOver) {
        // The result stands: what follows it changes nothing.
        if (frame.Kind == K::kChat) return Verdict::kRelay;
        if (frame.Kind == K::kLeave) return Verdict::kLeave;
        if (frame.Kind == K::kFinal && seat == 1) return Verdict::kFinished;
        return frame.Kind == K::kUnknown ? Verdict::kUnknown : Verdict::kIgnore;
    }
    switch (frame.Kind) {
    case K::kUnknown:
    case K::kConnect:
        return Verdict::kUnknown;
    case K::kChat:
        return Verdict::kRelay;
    case K::kLeave:
        return Verdict::kLeave;
    case K::kTimeOut:
        // Only the clock that runs can run out; the other seat's claim is no step at all.
        return seat == SeatOnMove() ? Verdict::kTimeOut : Verdict::kIgnore;
    case K::kNextDeal:
        // A next-deal request from seat 2, or at any phase other than kWaitNext, loses the match.
        // So does a final frame while the match is still running.
        return seat == 1 && phase_ == TablePhase::kWaitNext ? Verdict::kDeal : Verdict::kForfeit;
    case K::kFinal:
        return Verdict::kForfeit;
    default:
        return Apply(seat, frame) ? Verdict::kRelay : Verdict::kForfeit;
    }
}

bool TableReferee::Apply(int seat, const TableFrame& frame) {
    using K = TableFrameKind;
    // A move from the wrong seat returns false, which Judge turns into kForfeit.
    if (seat != SeatOnMove()) return false;
    switch (frame.Kind) {
    case K::kBegin:
        if (phase_ != TablePhase::kWaitBegin) return false;
        // When the game was already fixed by StartDeal (not order mode), no order step is awaited.
        if (deal_.Game == kGameNotOrdered)
            phase_ = TablePhase::kWaitOrder;
        else
            AfterGameKnown();
        return true;
    case K::kOrder:
        if (phase_ != TablePhase::kWaitOrder || !OrderButtonEnabled(ordersUsed_[seat], frame.Digit))
            return false;
        // The digit is accepted only if OrderButtonEnabled allows it for this seat's used orders;
        // only then does BookOrder decide the game.
        deal_.Game = BookOrder(ordersUsed_[seat], frame.Digit, rules_.LongMatch);
        AfterGameKnown();
        return true;
    case K::kThrowIn:
        if (phase_ != TablePhase::kWaitThrowIn) return false;
        phase_ = TablePhase::kWaitCard;
        return true;
    case K::kCard: {
        if (phase_ != TablePhase::kWaitCard) return false;
        bool played = false;
        // played stays false when the rules refuse the card, which makes it a forfeit. A completed
        // trick waits for seat 1 to confirm the gather.
        const TrickOutcome outcome = PlayTrickCard(deal_, frame.Digit, &played);
        if (!played) return false;
        if (outcome.Complete) phase_ = TablePhase::kWaitGather;
        return true;
    }
    case K::kGather:
        if (phase_ != TablePhase::kWaitGather) return false;
        // GatherTrick returning false means cards remain, so play goes on. Returning true ends the
        // deal, and EndDeal adds its score to matchScore_ and says whether the match is over.
        if (!GatherTrick(deal_)) {
            phase_ = TablePhase::kWaitCard;
        } else {
            const DealEnd end = EndDeal(matchScore_, deal_.DealScore, dealNo_, rules_);
            phase_ = end.MatchOver ? TablePhase::kMatchOver : TablePhase::kWaitNext;
        }
        return true;
    default:
        return false;
    }
}

// The announcements decide whether the first half is played or thrown in.
void TableReferee::AfterGameKnown() {
    const Announcements a = AnnounceAndThrowIn(deal_);
    phase_ = a.FirstHalfPlayed ? TablePhase::kWaitCard : TablePhase::kWaitThrowIn;
}

} // namespace zorvan::club
