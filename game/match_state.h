#pragma once
// Everything the match controller keeps between events. The window and the tests read it to
// draw and to check; only the controller writes it.
#include "game/deal_state.h"
#include "game/games.h"

#include <array>
#include <cstdint>

namespace zorvan {

// Who sits in the upper seat and how decisions travel. The duel role and the online seat are
// the digit that ends every step message (1 host / seat 1, 2 guest / seat 2).
enum class MatchMode : std::uint8_t {
    kComputer,
    kDuelHost,
    kDuelGuest,
    kOnlineSeat1,
    kOnlineSeat2,
};

constexpr bool IsDuel(MatchMode m) {
    return m == MatchMode::kDuelHost || m == MatchMode::kDuelGuest;
}
constexpr bool IsOnline(MatchMode m) {
    return m == MatchMode::kOnlineSeat1 || m == MatchMode::kOnlineSeat2;
}
constexpr bool IsNetwork(MatchMode m) {
    return m != MatchMode::kComputer;
}
// The side that confirms deal start, trick ends and throw-ins: only its main button is enabled
// at those points, and the other side follows its messages.
constexpr bool Paces(MatchMode m) {
    return m == MatchMode::kComputer || m == MatchMode::kDuelHost || m == MatchMode::kOnlineSeat1;
}
// 1 for host / seat 1, 2 for guest / seat 2, 0 against the computer.
constexpr int OwnRole(MatchMode m) {
    return m == MatchMode::kDuelHost || m == MatchMode::kOnlineSeat1    ? 1
           : m == MatchMode::kDuelGuest || m == MatchMode::kOnlineSeat2 ? 2
                                                                        : 0;
}

// Controller states. There is no state 4.
enum ControllerState : int {
    kNoDealYet = 0,
    kPlayer1ToPlay = 1,
    kPlayer2ToPlay = 2,
    kTrickComplete = 3,
    kDealOver = 5,
    kDealScored = 6,
    kThrownInOrMatchOver = 7, // first half thrown in, or (with MatchOver) the match is over
};

struct MatchState {
    MatchMode Mode = MatchMode::kComputer;
    MatchRules Rules;
    DealState Deal;

    int State = kNoDealYet;
    int ButtonMode = 1; // 1 waits for "To Begin of Round", 2 once the deal runs
    bool GameOn = false;
    bool MatchOver = false;
    bool SecondHalfDealt = false;
    bool ShowForecast = false;

    GameKind Game = kGameNotOrdered; // `GameKind` of the deal
    GamesUsedPair GamesUsed{};
    std::array<int, 3> DealScore{};  // [player 1..2]
    std::array<int, 3> MatchScore{}; // [player 1..2]
    int TrickNo = 1;                 // 1..16
    int DealNo = 0;
    int MatchNo = 0; // the running number of the match in the player's history
};

// The same state seen from the other seat: players 1 and 2 exchange hands, scores, orders,
// the lead and the turn. The other side of a duel holds exactly this.
MatchState Mirrored(const MatchState& s);

// Player 2's hand waits for a card: a game is on and it is this side's turn to play.
inline bool HandWaitsForCard(const MatchState& s) {
    return s.GameOn && s.State == kPlayer2ToPlay && s.ButtonMode == 2 && s.Game != kGameNotOrdered;
}

// The lowest slot holding one of `player`'s legal cards; 0 when none is legal.
int LowestLegalSlot(const MatchState& s, int player);

} // namespace zorvan
