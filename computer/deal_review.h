#pragma once
// The review of a finished deal: every card each player chose, weighed by the exact search with
// both hands of the half known. A value is what the computer player maximises in each half: the
// mover's deal score minus the other player's at the end of the half, when both play best from
// then on. A card costs the difference between the best value and its own.
#include "computer/solver.h"
#include "game/deal_record.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace zorvan {

struct CardReview {
    int Half = 1;
    int Trick = 1;
    int Player = 0;
    bool Leads = false;
    Card Played{};
    int Value = 0;          // of the card played
    int BestValue = 0;      // of the best legal card
    CardMask BestCards = 0; // every legal card worth BestValue
    int Cost = 0;           // BestValue - Value, 0 when the card played is among the best
    CardMask Legal = 0;
    std::array<int, 32> Values{}; // by card bit, for the legal cards
};

// The orderer's choice in ordered mode: the first half's exact value for him under every game
// he could have ordered. Only the first half: which hands the second half brings depends on who
// wins the eighth trick, and the game fixes nothing of that before it is played.
struct OrderReview {
    int Orderer = 0;                // 0: no order to review
    std::array<bool, 8> Open{};     // [option 1..7]: games 1..6, 7 "Take tricks"
    std::array<int, 8> FirstHalf{}; // the first half's value under that game
    int Chosen = 0;                 // the option ordered
};

struct DealReview {
    std::vector<CardReview> Cards;
    std::array<int, 3> Lost{};           // [player]: the sum of his cards' costs
    std::array<int, 3> CostliestTrick{}; // [player]: the trick of his dearest card, 0 if none cost
    std::array<int, 3> CostliestCost{};
    OrderReview Order;
};

// Reviews the cards one after another, in play order, with one solver (its table carries over
// from card to card of a half). Qt-free and single-threaded; the review window runs it off the
// GUI thread and shows each card as it comes.
class DealReviewer {
  public:
    DealReviewer(std::vector<PlayStep> steps, GameKind game, bool orderMode)
        : steps_(std::move(steps)), game_(game), orderMode_(orderMode) {}
    int Count() const { return static_cast<int>(steps_.size()); }
    CardReview Review(int index);

  private:
    std::vector<PlayStep> steps_;
    GameKind game_;
    bool orderMode_;
    Solver solver_;
};

// The whole review of a deal that replays (see ReplayDeal); an empty review otherwise.
DealReview ReviewDeal(const RecordedDeal& deal, bool withOrder = true);
// The summary lines of a list of reviewed cards.
void Summarise(DealReview& review);
// The order's review; empty outside ordered mode.
OrderReview ReviewOrder(const RecordedDeal& deal);

// The game an ordering option (1..7) stands for.
inline GameKind OptionGame(int option) {
    return option == 7 ? kTakeTricks : static_cast<GameKind>(option);
}

// One line per card, as `zorvan-tool review` prints it (UTF-8):
//   "trick 3 you      lead 9к  value -2  best 1к Вк = -1  cost 1"
// `you` is the local player (2); the other is "opponent".
std::string CardReviewLine(const CardReview& c);
std::string CardsText(CardMask cards);

} // namespace zorvan
