#pragma once
// The authoritative match of one tournament table. The two clients only check their own moves,
// so the table keeps the game itself with the same rules library and judges every step a seat
// sends: a step that is well formed but not allowed now (wrong seat, wrong moment, a card the
// rules forbid, an order already used) loses the match. Plain C++; the table server feeds it.
#include "game/deal_play.h"
#include "game/games.h"
#include "game/table_frames.h"

#include <array>
#include <string>

namespace zorvan::club {

enum class TablePhase {
    kWaitBegin,   // seat 1 starts the deal
    kWaitOrder,   // the leader orders the game
    kWaitThrowIn, // seat 1 confirms the thrown-in first half
    kWaitCard,    // the player to move plays
    kWaitGather,  // seat 1 confirms the complete trick
    kWaitNext,    // seat 1 asks for the next deal
    kMatchOver,   // seat 1 leaves the ended match
};

enum class Verdict {
    kIgnore,   // not a step: nothing happens (an unknown frame, the other seat's "TOut")
    kUnknown,  // not a frame of the table: ignored, but counted against the connection
    kRelay,    // allowed and applied: goes on to the other seat
    kDeal,     // seat 1 asks for the next deal
    kFinished, // seat 1 leaves the ended match
    kTimeOut,  // the seat on move says its clock ran out
    kLeave,    // the seat leaves the table
    kForfeit,  // not allowed now: the sender loses
};

class TableReferee {
  public:
    explicit TableReferee(int table);

    // Starts the next deal from the shuffled deck and returns the deal message for both seats.
    std::string StartDeal(const std::array<Card, kDeckSize + 1>& deck);
    // Judges and, when allowed, applies one frame of `seat`.
    Verdict Judge(int seat, const TableFrame& frame);

    TablePhase Phase() const { return phase_; }
    // The seat whose move (or confirmation) is awaited; 0 once the match is over.
    int SeatOnMove() const;
    int DealNo() const { return dealNo_; }
    // Totals over the completed deals, by seat [1..2].
    const std::array<int, 3>& MatchScore() const { return matchScore_; }
    const MatchRules& Rules() const { return rules_; }
    const DealPlay& Deal() const { return deal_; }
    // The orders seat s's own client has used (what its ordering buttons show).
    const GamesUsedSet& OrdersUsed(int seat) const { return ordersUsed_[seat]; }

  private:
    bool Apply(int seat, const TableFrame& frame);
    void AfterGameKnown();

    MatchRules rules_;
    DealPlay deal_;
    TablePhase phase_ = TablePhase::kWaitBegin;
    int dealNo_ = 0;
    std::array<int, 3> matchScore_{};
    std::array<GamesUsedSet, 3> ordersUsed_{};
};

} // namespace zorvan::club
