#pragma once
// The record of a match's finished deals, kept beside the history so that any deal can be
// reviewed later: both hands of each half, who led it and every card in play order. Players are
// numbered as on the local table: 2 is the local player, 1 the computer or the peer.
//
// The file is text, CP1251, one item per line (CR LF or LF), version 1:
//
//   zorvan-deals 1
//   match <number> <computer|duel|table> order=<0|1> all=<0|1> long=<0|1>
//   player <name, rest of the line>              (may be empty)
//   started <yyyy-mm-dd hh:mm:ss>
//   history <hh:mm> <dd.mm.yyyy>                 (optional: the match's history record)
//   deal <number> game <1..14>
//   order <orderer 1..2> <games already ordered by him: digits 1..8, or ->   (ordered mode)
//   half <1|2> leader <1|2>
//   hand 1 <card codes separated by blanks>
//   hand 2 <card codes>
//   play <card codes in play order>              (may be empty)
//   thrown                                       (instead of "play": half 1 was thrown in)
//   end
//
// "deal" begins a deal and "end" closes it; unknown lines are refused, so that a reader of a
// later version says so instead of misreading it.
#include "game/deal_state.h"
#include "game/games.h"
#include "storage/local_time.h"

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

inline constexpr int kDealRecordVersion = 1;

struct RecordedHalf {
    int Leader = 0;              // 1..2; 0 when the half was never dealt
    bool ThrownIn = false;       // dealt but thrown in unplayed (the first half only)
    std::array<Hand, 3> Hands{}; // [player 1..2] when its first card was led
    std::vector<Card> Plays;     // in play order
};

struct RecordedDeal {
    int DealNo = 0;
    GameKind Game = kGameNotOrdered;
    bool OrderMode = false;
    int Orderer = 0;            // ordered mode: who ordered the game; 0 in fixed order
    GamesUsedSet OrdererUsed{}; // his orders before this one
    std::array<RecordedHalf, 2> Halves{};
};

struct MatchRecord {
    int MatchNo = 0;
    std::string Mode = "computer"; // "computer", "duel" or "table"
    MatchRules Rules;
    std::string Player; // CP1251
    LocalTime Started;
    std::string HistoryTime, HistoryDate; // the match's history record ("hh:mm", "dd.mm.yyyy")
    std::vector<RecordedDeal> Deals;
};

// One card to be played: the position before it and the card that was chosen.
struct PlayStep {
    int Half = 1;  // 1..2
    int Trick = 1; // 1..16 in the deal
    int Player = 0;
    Hand Own{};                       // the mover's hand, sorted
    Hand Other{};                     // the other hand, sorted
    Card Led{};                       // the card the other player led, empty when the mover leads
    int OwnScore = 0, OtherScore = 0; // deal scores before the card
    Card Played{};
};

// Replays the deal by the rules: every card must be in the mover's hand and legal, the hands of a
// half disjoint and of equal size, the half complete unless the deal ended early. Nothing, with
// the reason in `error`, when it is not so.
std::optional<std::vector<PlayStep>> ReplayDeal(const RecordedDeal& deal,
                                                std::string* error = nullptr);

std::string MatchRecordText(const MatchRecord& record);
// The record of a text in the format above, or nothing with the line and the reason in `error`
// (UTF-8).
// Every deal is replayed as above.
std::optional<MatchRecord> ParseMatchRecord(std::string_view text, std::string* error = nullptr);
std::optional<MatchRecord> ReadMatchRecord(const std::filesystem::path& file,
                                           std::string* error = nullptr);

// "<program folder>History/Deals": one file per match.
std::filesystem::path DealRecordFolder(const std::string& programFolder);
// "Zorvan2_D20261213-174402.txt" in that folder, for a match started at `started`.
std::filesystem::path DealRecordPath(const std::string& programFolder, const LocalTime& started);
// Writes the whole record in place of the old file (a temporary file renamed over it).
bool WriteMatchRecord(const std::filesystem::path& file, const MatchRecord& record);
// The record of the match whose history row shows that time, date and player; empty when no
// record of the folder names it.
std::filesystem::path FindMatchRecord(const std::string& programFolder, std::string_view time,
                                      std::string_view date, std::string_view player);

// Collects a deal as the match controller plays it.
class DealRecorder {
  public:
    void Start(int dealNo, bool orderMode);
    void Ordered(int player, const GamesUsedSet& usedBefore);
    void HalfBegins(int half, const DealState& state); // hands and leader as they are now
    void ThrownIn(); // the first half, recorded as it began, goes unplayed
    void Played(Card card);
    void Ended(GameKind game) { deal_.Game = game; }
    const RecordedDeal& Deal() const { return deal_; }

  private:
    RecordedDeal deal_;
    int half_ = 0;
};

} // namespace zorvan

namespace zorvan {

// A whole deal shuffled from `gen` and played with random legal cards, recorded as above: what
// the tests and the benchmark review. In ordered mode the first leader is the orderer and has
// already ordered each game in `usedBefore`.
RecordedDeal PlayRandomDeal(GameKind game, bool orderMode, int firstLeader, std::mt19937_64& gen,
                            const GamesUsedSet& usedBefore = {});

} // namespace zorvan
