#pragma once
// The exact texts the match controller sends for each local decision, and the deal messages it
// reads. All texts are CP1251 bytes. A duel step is 5 characters ending in the sender's role
// digit; an online frame is padded with '#' to 20 characters, the 20th being the seat digit.
#include "game/deal_state.h"
#include "game/games.h"
#include "game/match_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

inline constexpr int kStepMessageSize = 5;
inline constexpr int kOnlineFrameSize = 20;
inline constexpr int kDuelDealMessageSize = 100;
inline constexpr int kOnlineDealMessageSize = 97; // no option letters

// The step texts without their role digit or frame padding.
std::string BeginStep();                       // "hb00"
std::string OrderStep(int choice);             // "hz" + 1..8 + "0"
std::string CardStep(int slot, bool duel);     // duel "hh" + slot + "#", online "hh" + slot
std::string GatherStep();                      // "hs00"
std::string ThrowInStep();                     // "hsns"
std::string NextDealStep();                    // "bnext" (online seat 1 only)
std::string FinalScoreStep(int total);         // "o" + total + (-total), each right-aligned in 5
std::string ChatStep(std::string_view cp1251); // online: "s" + text, cut to what a frame holds
std::string TimeOutStep();                     // "TOut": the own move clock ran out
std::string LeaveStep();                       // "disA": the seat is left

// Wraps a step for the wire of `mode`: duel appends the role digit, online pads to the frame.
// Against the computer there is no wire: empty.
std::string WireMessage(MatchMode mode, std::string_view step);

// The table server's deal message: "b", the 32 card codes and the 32 rank digits.
std::string TableDealMessage(const DealState& deal);

// The host's deal message: the table's message and the three option letters ("И" on, "Л" off) for
// OrderMode, LongMatch and AllGames.
std::string DuelDealMessage(const DealState& deal, const MatchRules& rules);

struct ReceivedDeal {
    std::array<Card, kDeckSize + 1> Deck{}; // 1..32
    std::optional<MatchRules> Rules;        // only the duel's message carries them
};

// Reads a deal message (the duel's 100 characters or the table server's 97 or more). Rejects
// anything that is not 32 different cards whose rank digits agree with them.
std::optional<ReceivedDeal> ParseDealMessage(std::string_view text);

} // namespace zorvan
