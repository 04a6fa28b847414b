// The review of finished deals against the plain reference search: every value of every legal
// card, the best cards and the cost of the card played, over seeded random deals of all
// fourteen games in both modes; and one deal worked out by hand.
#include "computer/deal_review.h"
#include "computer/reference_search.h"
#include "storage/cp1251.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace zorvan {
namespace {

// Deals per game and mode; ZORVAN_REVIEW_DEALS raises it for a longer run by hand.
int DealsPerGame() {
    const char* env = std::getenv("ZORVAN_REVIEW_DEALS");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 10;
}

TEST(DealReview, EveryValueAndBestCardMatchesTheReference) {
    std::mt19937_64 gen(2026);
    int cards = 0;
    for (bool order : {false, true}) {
        for (int g = 1; g <= kGameCount; ++g) {
            const GameKind game = static_cast<GameKind>(g);
            for (int n = 0; n < DealsPerGame(); ++n) {
                const RecordedDeal deal = PlayRandomDeal(game, order, 1 + n % 2, gen);
                const auto steps = ReplayDeal(deal);
                ASSERT_TRUE(steps);
                const DealReview review = ReviewDeal(deal, false);
                ASSERT_EQ(review.Cards.size(), steps->size());
                for (std::size_t i = 0; i < steps->size(); ++i) {
                    const PlayStep& s = (*steps)[i];
                    const CardReview& c = review.Cards[i];
                    const reference::Values want = reference::Search(
                        {game, order, s.Own, s.Other, s.Led, s.OwnScore, s.OtherScore});
                    const std::string where = "game " + std::to_string(g) + " order " +
                                              std::to_string(order) + " deal " + std::to_string(n) +
                                              " card " + std::to_string(i);
                    int best = -reference::kNoValue;
                    for (int slot = 1; slot <= kHandSlots; ++slot)
                        if (want.Value[slot] != reference::kNoValue)
                            best = std::max(best, want.Value[slot]);
                    CardMask bestCards = 0, legal = 0;
                    for (int slot = 1; slot <= kHandSlots; ++slot) {
                        if (want.Value[slot] == reference::kNoValue) continue;
                        const Card card = s.Own[slot];
                        legal |= MaskOf(card);
                        if (want.Value[slot] == best) bestCards |= MaskOf(card);
                        ASSERT_EQ(c.Values[CardBit(card)], want.Value[slot])
                            << where << " " << card.Utf8();
                        if (card == s.Played) {
                            ASSERT_EQ(c.Value, want.Value[slot]) << where;
                        }
                    }
                    ASSERT_EQ(c.Legal, legal) << where;
                    ASSERT_EQ(c.BestValue, best) << where;
                    ASSERT_EQ(c.BestCards, bestCards) << where;
                    ASSERT_EQ(c.Cost, best - c.Value) << where;
                    ++cards;
                }
            }
        }
    }
    EXPECT_GT(cards, 0);
}

// Game 5. The local player leads with all clubs and one spade; the opponent holds the Zorvan, the
// only club above his, and hearts. A club lead loses the trick to the ace, and the opponent must
// at last take his own Zorvan (+16 for the local player); the spade forces the Zorvan onto it at
// once (-16). So the spade costs 32, and the opponent's forced Zorvan costs nothing.
TEST(DealReview, SpadeLeadIntoTheVoidCostsTheZorvan) {
    const std::string text = Utf8ToCp1251("zorvan-deals 1\n"
                                          "match 3 computer order=0 all=0 long=0\n"
                                          "deal 5 game 5\n"
                                          "half 1 leader 2\n"
                                          "hand 1 Кч Тк 7ч 8ч 9ч 1ч Вч Дч\n"
                                          "hand 2 7п 7к 8к 9к 1к Вк Дк Кк\n"
                                          "play 7п Кч\n"
                                          "end\n");
    std::string error;
    const auto record = ParseMatchRecord(text, &error);
    ASSERT_TRUE(record) << error;
    const DealReview r = ReviewDeal(record->Deals.at(0));
    std::vector<std::string> lines;
    for (const CardReview& c : r.Cards)
        lines.push_back(CardReviewLine(c));
    const std::vector<std::string> want = {
        "trick 1  you      lead   7п  value -16  best 7к 8к 9к 1к Вк Дк Кк = 16  cost 32",
        "trick 1  opponent follow Кч  value 16  best Кч = 16  cost 0",
    };
    EXPECT_EQ(lines, want);
    EXPECT_EQ(r.Lost[2], 32);
    EXPECT_EQ(r.CostliestTrick[2], 1);
    EXPECT_EQ(r.Lost[1], 0);
    EXPECT_EQ(r.CostliestTrick[1], 0);
}

// Ordered mode: the order's first-half values for the open games, and none for a closed one.
TEST(DealReview, OrderShowsTheFirstHalfOfEveryOpenGame) {
    std::mt19937_64 gen(8);
    const RecordedDeal deal = PlayRandomDeal(kNoHearts, true, 2, gen, GamesUsedOf({1, 7}));
    const OrderReview o = ReviewOrder(deal);
    ASSERT_EQ(o.Orderer, 2);
    EXPECT_EQ(o.Chosen, 4);
    EXPECT_FALSE(o.Open[1]);
    for (int k = 2; k <= 7; ++k) {
        ASSERT_TRUE(o.Open[k]) << k;
        const GameKind game = OptionGame(k);
        DealState s;
        s.Hands = {Hand{}, deal.Halves[0].Hands[1], deal.Halves[0].Hands[2]};
        if (!Announce(s, game).FirstHalfPlayed) {
            EXPECT_EQ(o.FirstHalf[k], 0);
            continue;
        }
        const reference::Values v = reference::Search(
            {game, true, deal.Halves[0].Hands[2], deal.Halves[0].Hands[1], Card{}, 0, 0});
        EXPECT_EQ(o.FirstHalf[k], v.Value[v.Best]) << k;
    }
}

} // namespace
} // namespace zorvan
