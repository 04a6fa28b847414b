#pragma once
// The computer player (player 1): the card it plays and the game it orders.
//
// Use: keep one ComputerPlayer per computer seat for the whole match. Feed its Knowledge at the
// moments the deal names (see computer/knowledge.h), call ChooseCard when it is to move and
// ChooseGame when it orders in ordered mode. Both take the random generator from the caller
// (the program seeds it from the clock, tests and tools fix a seed) and report progress as a
// percentage for the panel drawn during the search. Neither throws nor allocates during a
// search; a position that cannot occur is answered with slot 0 (see CardChoice).
#include "computer/knowledge.h"
#include "computer/solver.h"
#include "game/games.h"
#include "storage/computer_level.h"

#include <array>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace zorvan {

using Random = std::mt19937_64;
// Called with 0..100 while an evaluation runs (once per sampled hand).
using ProgressFn = std::function<void(int percent)>;

// Rating of an option that may not be ordered.
inline constexpr int kClosedOption = -1000000;

// Window caption suffixes shown while the forecast is on (UTF-8).
inline constexpr const char* kForecastExact = " Прогноз для PC: Абсолютный результат=";
inline constexpr const char* kForecastUnknown = " Прогноз - ?";

// The real deal as the computer sees it when it is to move.
struct CardPosition {
    GameKind Game = 0;
    bool OrderMode = false;
    int TrickNo = 1;              // 1..16
    bool SecondHalfDealt = false; // second half dealt after a played first half: all is known
    Hand Own{};                   // player 1's hand, slots 1..8
    Hand Opponent{};              // player 2's real hand; read only when SecondHalfDealt
    int OpponentCount = 0;        // player 2's hand count
    Card Table{};                 // the card player 2 has led, empty when the computer leads
    int Score1 = 0;               // deal scores
    int Score2 = 0;
};

struct CardChoice {
    int Slot = 0;   // 1..8; 0 only when player 1 holds no card or no sample could be drawn
    int Rating = 0; // exact mode: the chosen slot's value; sampling mode: its sum
    bool Exact = false;
    int Samples = 0; // sampled hands searched (0 in exact mode and with one card)
    // [slot 1..8]: exact mode the slot values, sampling mode the sums over all samples;
    // kUnsearched for a slot that holds no card, may not be played or was not searched.
    std::array<int, kHandSlots + 1> Values{};
    // kForecastExact + value, or kForecastUnknown (UTF-8); empty with a single card.
    std::string Forecast;
};

struct GameChoice {
    int Option = 0;               // 1..7: games 1..6, 7 for "Take tricks"
    std::array<int, 8> Ratings{}; // [option 1..7]; kClosedOption for one that may not be ordered
};

struct PlayerOptions {
    // Standard level: samples per evaluation, 0 for by the computer's hand count (110 with 2
    // cards .. 50 with 8). Strong level: hands drawn per card choice, 0 for its own count.
    int Samples = 0;
    ComputerLevel Level = ComputerLevel::kStandard;
};

// Samples per evaluation for a hand of `ownCount` cards.
int SampleCount(int ownCount);
// Hands the strong level draws per card choice for a hand of `ownCount` cards.
int StrongDraws(int ownCount);

// The cards player 2 may hold beyond those known to be there: the deck less both knowledge
// lists, player 1's hand and the card on the table.
CardMask UnknownPool(const Knowledge& k, CardMask own, Card table);

// One hand for player 2: every known-present card, and the rest up to `count` drawn uniformly
// from `pool`; sorted hearts, clubs, diamonds, spades and by rising rank. False (and no hand)
// when the cards cannot be found.
// The cards of `cards` as a hand, in the order of DrawSample's hands.
Hand SortedHand(CardMask cards);

bool DrawSample(CardMask present, CardMask pool, int count, Random& rng, Hand& out);

// Sums of the slot values of `pos` over the given hands of player 2 (`pos.Other` is ignored).
// The best slot is the playable one with the greatest sum, the lowest on a tie.
struct SampleSums {
    std::array<int, kHandSlots + 1> Sum{};
    std::array<bool, kHandSlots + 1> Playable{};
    int Best = 0;
    int Rating = 0;
};
SampleSums SumOverSamples(Solver& solver, SearchPosition pos, std::span<const Hand> samples,
                          const ProgressFn& progress = {});

// The option with the highest rating among the open ones, the lowest number on a tie; 0 when
// every option is closed.
int BestOption(const std::array<int, 8>& ratings);

// Ratings of the seven options of an order with `own` as the first-half hand, each searched
// over the hands `samplesFor(option)` returns (leading trick 1 of ordered mode).
GameChoice RateGames(Solver& solver, const Hand& own, const GamesUsedSet& used,
                     const std::function<std::vector<Hand>(int option)>& samplesFor,
                     const ProgressFn& progress = {});

class ComputerPlayer {
  public:
    explicit ComputerPlayer(PlayerOptions options = {});

    void SetLevel(ComputerLevel level) { options_.Level = level; }

    zorvan::Knowledge& Knowledge() { return knowledge_; }
    const zorvan::Knowledge& Knowledge() const { return knowledge_; }

    // The slot to play: exact search when the whole layout is known, otherwise the sums over
    // sampled hands of player 2 that agree with the knowledge lists.
    CardChoice ChooseCard(const CardPosition& pos, Random& rng, const ProgressFn& progress = {});

    // The option to order (1..7) with `own` as the first-half hand and `used` its GamesUsed.
    GameChoice ChooseGame(const Hand& own, const GamesUsedSet& used, Random& rng,
                          const ProgressFn& progress = {});

    // The sampled hands ChooseCard would search for `pos` (for tools and tests).
    std::vector<Hand> DrawSamples(const CardPosition& pos, Random& rng) const;

    Solver& GetSolver() { return solver_; }

  private:
    PlayerOptions options_;
    zorvan::Knowledge knowledge_;
    Solver solver_;
};

} // namespace zorvan
