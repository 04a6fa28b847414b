/*
 * Measures each card of a recorded deal against the solver. ReviewDeal replays the deal into
 * steps; DealReviewer::Review solves each step's position and records the value of every legal
 * card, of the played one and of the best. Summarise totals each player's cost and finds the
 * costliest trick, and ReviewOrder values the first half of every game option still open to the
 * orderer. CardsText and CardReviewLine turn a review into text.
 */
#include "computer/deal_review.h"

#include <bit>

namespace zorvan {

CardReview DealReviewer::Review(int index) {
    CardReview out;
    // An index out of range gives an empty review.
    if (index < 0 || index >= Count()) return out;
    const PlayStep& step = steps_[static_cast<std::size_t>(index)];
    out.Half = step.Half;
    out.Trick = step.Trick;
    out.Player = step.Player;
    out.Leads = step.Led.IsEmpty();
    out.Played = step.Played;

    SearchPosition pos;
    pos.Game = game_;
    pos.OrderMode = orderMode_;
    pos.Own = step.Own;
    pos.Other = step.Other;
    pos.Table = step.Led;
    pos.Score1 = step.OwnScore;
    pos.Score2 = step.OtherScore;
    const SlotValues v = solver_.Solve(pos);

    // `Best` is a slot number with 0 meaning no best card, which gives a best value of 0.
    out.BestValue = v.Best ? v.Value[v.Best] : 0;
    for (int slot = 1; slot <= kHandSlots; ++slot) {
        // Slots the solver left unsearched are not legal moves and get no value.
        if (v.Value[slot] == kUnsearched) continue;
        const Card c = step.Own[slot];
        const CardMask bit = MaskOf(c);
        out.Legal |= bit;
        out.Values[CardBit(c)] = v.Value[slot];
        // Every card equal to the best value is marked, so several cards can be best.
        if (v.Value[slot] == out.BestValue) out.BestCards |= bit;
        if (c == step.Played) out.Value = v.Value[slot];
    }
    // The cost is what the played card gave up: best 12 and played 8 gives a cost of 4.
    out.Cost = out.BestValue - out.Value;
    return out;
}

void Summarise(DealReview& review) {
    // Reset first, so summarising a review again does not add the costs twice.
    review.Lost = {};
    review.CostliestTrick = {};
    review.CostliestCost = {};
    for (const CardReview& c : review.Cards) {
        review.Lost[c.Player] += c.Cost;
        // Strictly greater, so on equal costs the earlier trick stays the costliest.
        if (c.Cost > review.CostliestCost[c.Player]) {
            review.CostliestCost[c.Player] = c.Cost;
            review.CostliestTrick[c.Player] = c.Trick;
        }
    }
}

OrderReview ReviewOrder(const RecordedDeal& deal) {
    OrderReview out;
    const RecordedHalf& first = deal.Halves[0];
    // Only reviewed in order mode, with an orderer, and when the orderer led the first half.
    if (!deal.OrderMode || deal.Orderer == 0 || first.Leader != deal.Orderer) return out;
    const CardMask own = MaskOf(first.Hands[deal.Orderer]);
    const CardMask other = MaskOf(first.Hands[OtherPlayer(deal.Orderer)]);
    // Both hands must hold kHandSlots distinct cards and share none, or the review stays empty.
    if (std::popcount(own) != kHandSlots || std::popcount(other) != kHandSlots || (own & other))
        return out;
    out.Orderer = deal.Orderer;
    // The last option whose game matches is taken; with no match the choice stays 0.
    for (int k = 1; k <= 7; ++k)
        if (OptionGame(k) == deal.Game) out.Chosen = k;
    DealState state;
    state.Hands = {Hand{}, first.Hands[1], first.Hands[2]};
    Solver solver;
    for (int k = 1; k <= 7; ++k) {
        // Options 1 to 6 are open while unused; option 7 closes only when both 7 and 8 are used.
        out.Open[k] = k <= 6 ? !deal.OrdererUsed.test(k)
                             : !(deal.OrdererUsed.test(7) && deal.OrdererUsed.test(8));
        if (!out.Open[k]) continue;
        const GameKind game = OptionGame(k);
        // A first half that nobody holds cards for is thrown in: it is worth nothing.
        if (!Announce(state, game).FirstHalfPlayed) continue;
        SearchPosition pos;
        pos.Game = game;
        pos.OrderMode = true;
        pos.Own = first.Hands[deal.Orderer];
        pos.Other = first.Hands[OtherPlayer(deal.Orderer)];
        const SlotValues v = solver.Solve(pos);
        out.FirstHalf[k] = v.Best ? v.Value[v.Best] : 0;
    }
    return out;
}

DealReview ReviewDeal(const RecordedDeal& deal, bool withOrder) {
    DealReview review;
    auto steps = ReplayDeal(deal);
    // A deal that cannot be replayed gives an empty review.
    if (!steps) return review;
    DealReviewer reviewer(std::move(*steps), deal.Game, deal.OrderMode);
    review.Cards.reserve(static_cast<std::size_t>(reviewer.Count()));
    for (int i = 0; i < reviewer.Count(); ++i)
        review.Cards.push_back(reviewer.Review(i));
    Summarise(review);
    if (withOrder) review.Order = ReviewOrder(deal);
    return review;
}

std::string CardsText(CardMask cards) {
    std::string out;
    // `m &= m - 1` clears the lowest set bit, so cards come out from the lowest bit up, separated
    // by spaces.
    for (CardMask m = cards; m; m &= m - 1)
        out += (out.empty() ? "" : " ") + CardOfBit(std::countr_zero(m)).Utf8();
    return out;
}

std::string CardReviewLine(const CardReview& c) {
    // The extra space lines up tricks below 10 with the two-digit ones.
    std::string line = "trick " + std::to_string(c.Trick) + (c.Trick < 10 ? "  " : " ");
    // Player 2 is named "you", any other player "opponent".
    line += c.Player == 2 ? "you      " : "opponent ";
    line += c.Leads ? "lead   " : "follow ";
    line += c.Played.Utf8() + "  value " + std::to_string(c.Value) + "  best " +
            CardsText(c.BestCards) + " = " + std::to_string(c.BestValue) + "  cost " +
            std::to_string(c.Cost);
    return line;
}

} // namespace zorvan
