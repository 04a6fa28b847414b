// The real computer player in the upper seat, through the controller's opponent interface: its
// choices are always legal and what it learns about the human's hand is always true.
#include "match_fixture.h"

#include "computer/controller_adapter.h"

namespace zorvan::test {
namespace {

// Checks every decision and the knowledge behind it against the real deal.
class CheckedComputer final : public MatchOpponent {
  public:
    CheckedComputer(std::uint64_t seed, PlayerOptions options) : inner_(seed, options) {}
    int Cards = 0, Orders = 0;

    void NewDeal() override { inner_.NewDeal(); }
    CardDecision ChooseCard(const MatchState& s, const ProgressFn& p) override {
        const Knowledge& k = inner_.Player().Knowledge();
        // Once the second half follows a played first half, the lists are no longer used.
        const CardMask hand2 = MaskOf(s.Deal.Hands[2]);
        if (!s.SecondHalfDealt) {
            EXPECT_EQ(k.AbsentMask() & hand2, 0u) << "a card of the human's hand noted as absent";
            EXPECT_EQ(k.AnnouncedLacking() & hand2, 0u) << "he said he had none of this card";
        }
        EXPECT_EQ(k.PresentMask() & ~hand2, 0u) << "a card noted present is not in his hand";
        const CardDecision d = inner_.ChooseCard(s, p);
        EXPECT_EQ(CardLegality(s.Deal, 1, d.Slot, s.Game), kLegal) << "slot " << d.Slot;
        ++Cards;
        return d;
    }
    int ChooseGame(const MatchState& s, const ProgressFn& p) override {
        ++Orders;
        return inner_.ChooseGame(s, p);
    }
    void CardPlayed(const MatchState& s, int player, Card card, Card led) override {
        inner_.CardPlayed(s, player, card, led);
    }
    void FirstHalfPlayed(const MatchState& s) override { inner_.FirstHalfPlayed(s); }
    void Announced(const MatchState& s, int player, bool holds) override {
        inner_.Announced(s, player, holds);
    }
    void ThrownIn(const MatchState& s) override { inner_.ThrownIn(s); }
    void SecondHalfAfterThrowIn(const MatchState& s) override { inner_.SecondHalfAfterThrowIn(s); }

  private:
    ComputerOpponent inner_;
};

TEST(ComputerInTheUpperSeat, PlaysWholeMatchesLegally) {
    // Few samples: the checks are about legality and truth, not the quality of the play.
    for (const PlayerOptions options :
         {PlayerOptions{.Samples = 8},
          PlayerOptions{.Samples = 8, .Level = ComputerLevel::kStrong}})
        for (bool ordered : {true, false}) {
            SCOPED_TRACE(options.Level == ComputerLevel::kStrong ? "strong" : "standard");
            RecordingView view;
            RecordingEnd end;
            CheckedComputer computer(3, options);
            MatchController c(view, end, &computer, 17);
            view.Source = &c.State();
            view.Record = false;
            c.StartMatch(MatchMode::kComputer, {.OrderMode = ordered, .AllGames = true},
                         {.MatchNo = 1});
            ASSERT_TRUE(PlayToEnd(c));
            EXPECT_GT(computer.Cards, 50);
            EXPECT_EQ(computer.Orders, ordered ? 4 : 0);
        }
}

} // namespace
} // namespace zorvan::test
