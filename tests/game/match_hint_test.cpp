// The hint: the computer's search in the human's seat, fed through the controller. It must
// never know more than the human sees, never change the match, and never help against a person.
#include "match_pair.h"

#include "computer/controller_adapter.h"
#include "computer/hint_adviser.h"
#include "game/match_messages.h"

#include <random>

namespace zorvan::test {
namespace {

// The match as the human sees it: the computer's hand and the deck (the stock's order) blanked.
MatchState Blindfolded(const MatchState& s) {
    MatchState b = s;
    b.Deal.Hands[1].fill(Card::Empty());
    b.Deal.Deck.fill(Card::Empty());
    return b;
}

// The adviser the controller asks, and a twin told the same moments of every deal with the
// computer's cards blanked out: had the hint ever read those cards, the two would part.
class SeeingAndBlind final : public MatchOpponent {
  public:
    explicit SeeingAndBlind(ComputerLevel level) {
        Seeing.SetLevel(level);
        Blind.SetLevel(level);
    }
    HintAdviser Seeing{5}, Blind{5};
    ComputerOpponent Reference{9}; // the computer's own search, seeing the whole layout
    int Asked = 0, Exact = 0, ThrowIns = 0;

    CardDecision ChooseCard(const MatchState& s, const ProgressFn& p) override {
        const std::string where = "deal " + std::to_string(s.DealNo) + " trick " +
                                  std::to_string(s.TrickNo) + " game " + std::to_string(s.Game);
        const Knowledge& k = Seeing.Known();
        EXPECT_EQ(k.AbsentMask(), Blind.Known().AbsentMask()) << where;
        EXPECT_EQ(k.PresentMask(), Blind.Known().PresentMask()) << where;
        // What it believes is true of the computer's real hand.
        const CardMask computer = MaskOf(s.Deal.Hands[1]);
        if (!s.SecondHalfDealt) {
            EXPECT_EQ(k.AbsentMask() & computer, 0u) << where;
        }
        EXPECT_EQ(k.PresentMask() & ~computer, 0u) << where;

        const CardDecision seen = Seeing.ChooseCard(s, p);
        EXPECT_EQ(seen.Slot, Blind.ChooseCard(Blindfolded(s), p).Slot) << where;
        EXPECT_EQ(seen.Slot, Seeing.ChooseCard(s, p).Slot) << where << ": asked again";
        // After a played first half the human has seen every other card: the hint is the
        // exact answer the search gives with the whole layout in view.
        if (s.SecondHalfDealt) {
            EXPECT_EQ(seen.Slot, Reference.ChooseCard(Mirrored(s), {}).Slot) << where;
            ++Exact;
        }
        ++Asked;
        return seen;
    }
    int ChooseGame(const MatchState& s, const ProgressFn& p) override {
        return Seeing.ChooseGame(s, p);
    }
    void NewDeal() override {
        Seeing.NewDeal();
        Blind.NewDeal();
    }
    void CardPlayed(const MatchState& s, int player, Card card, Card led) override {
        Seeing.CardPlayed(s, player, card, led);
        Blind.CardPlayed(Blindfolded(s), player, card, led);
    }
    void FirstHalfPlayed(const MatchState& s) override {
        Seeing.FirstHalfPlayed(s);
        Blind.FirstHalfPlayed(Blindfolded(s));
    }
    void Announced(const MatchState& s, int player, bool holds) override {
        Seeing.Announced(s, player, holds);
        Blind.Announced(Blindfolded(s), player, holds);
    }
    void ThrownIn(const MatchState& s) override {
        Seeing.ThrownIn(s);
        Blind.ThrownIn(Blindfolded(s));
        ++ThrowIns;
    }
    void SecondHalfAfterThrowIn(const MatchState& s) override {
        Seeing.SecondHalfAfterThrowIn(s);
        Blind.SecondHalfAfterThrowIn(Blindfolded(s));
    }
};

// Whole matches in which the human always plays the hint, at both levels of the computer.
TEST(Hint, SeesOnlyWhatTheHumanSeesAndChangesNothing) {
    for (const ComputerLevel level : {ComputerLevel::kStandard, ComputerLevel::kStrong}) {
        SCOPED_TRACE(level == ComputerLevel::kStrong ? "strong" : "standard");
        SeeingAndBlind adviser(level);
        for (const MatchRules rules : {MatchRules{.OrderMode = false, .AllGames = true},
                                       MatchRules{.OrderMode = true, .LongMatch = true}}) {
            RecordingView view;
            RecordingEnd end;
            LowestOpponent computer;
            MatchController c(view, end, &computer, 23);
            c.SetAdviser(&adviser);
            view.Source = &c.State();
            view.OnOrder = [](OrderingDialog& d) {
                for (int k = 1; k <= OrderingDialog::kButtons && !d.Press(k); ++k) {
                }
            };
            c.StartMatch(MatchMode::kComputer, rules, {.MatchNo = 1});
            for (int step = 0; step < 20000 && !c.State().MatchOver; ++step) {
                const MatchState& s = c.State();
                if (!HandWaitsForCard(s)) {
                    EXPECT_FALSE(c.HintAvailable()) << "state " << s.State;
                    EXPECT_EQ(c.HintSlot(), 0);
                    Step(c);
                    continue;
                }
                ASSERT_TRUE(c.HintAvailable());
                const MatchState before = s;
                view.Clear();
                const int slot = c.HintSlot();
                ASSERT_EQ(CardLegality(s.Deal, 2, slot, s.Game), kLegal) << "slot " << slot;
                EXPECT_EQ(view.Log, std::vector<std::string>{"progress off"});
                EXPECT_EQ(s.Deal.Hands, before.Deal.Hands);
                EXPECT_EQ(s.Deal.TrickCards, before.Deal.TrickCards);
                EXPECT_EQ(s.State, before.State);
                EXPECT_EQ(s.DealScore, before.DealScore);
                c.PlaySlot(slot);
                ASSERT_NE(s.Deal.HandCount[2], before.Deal.HandCount[2]);
            }
            ASSERT_TRUE(c.State().MatchOver);
            EXPECT_TRUE(end.Finished.empty() && end.Abandoned.empty());
        }
        EXPECT_GT(adviser.Asked, 100);
        EXPECT_GT(adviser.Exact, 0);
        EXPECT_GT(adviser.ThrowIns, 0);
    }
}

// Against a person there is no hint: a duel's host and guest, an online table's two seats.
TEST(Hint, NeverAtADuelOrAnOnlineTable) {
    for (const bool online : {false, true}) {
        Side a(41), b(42);
        Join(a, b);
        HintAdviser adviserA, adviserB;
        a.c.SetAdviser(&adviserA);
        b.c.SetAdviser(&adviserB);
        if (online) {
            std::mt19937_64 rng(8);
            const std::string deal = OnlineDeal(rng);
            a.c.StartMatch(MatchMode::kOnlineSeat1, {}, {});
            b.c.StartMatch(MatchMode::kOnlineSeat2, {}, {});
            ASSERT_TRUE(a.c.ReceiveDeal(deal));
            ASSERT_TRUE(b.c.ReceiveDeal(deal));
        } else {
            a.c.StartMatch(MatchMode::kDuelHost, {}, {.MatchNo = 1});
            b.c.StartMatch(MatchMode::kDuelGuest, {}, {.MatchNo = 1});
        }
        std::array<int, 2> turns{};
        for (int step = 0; step < 2000 && (turns[0] < 5 || turns[1] < 5); ++step) {
            if (!a.inbox.empty() || !b.inbox.empty()) {
                (a.inbox.empty() ? b : a).Deliver();
            } else if (HandWaitsForCard(a.c.State()) || HandWaitsForCard(b.c.State())) {
                const int i = HandWaitsForCard(a.c.State()) ? 0 : 1;
                MatchController& c = (i == 0 ? a : b).c;
                EXPECT_FALSE(c.HintAvailable()) << (online ? "online" : "duel") << " side " << i;
                EXPECT_EQ(c.HintSlot(), 0);
                ++turns[i];
                Step(c);
            } else if (a.c.Button7Enabled()) {
                a.c.Button7Click();
            } else {
                a.c.TimerTick();
                b.c.TimerTick();
            }
        }
        EXPECT_GE(turns[0], 5) << online;
        EXPECT_GE(turns[1], 5) << online;
    }
}

} // namespace
} // namespace zorvan::test
