// Whole matches and single moments of a match against the computer, through a recording view.
#include "match_fixture.h"

#include "game/scoring.h"

#include <algorithm>

namespace zorvan::test {
namespace {

class ControllerTest : public ::testing::Test {
  protected:
    RecordingView view;
    RecordingEnd end;
    LowestOpponent computer;
    MatchController c{view, end, &computer, 7};

    void SetUp() override { view.Source = &c.State(); }

    void Start(MatchRules rules = {}, int matchNo = 1) {
        c.StartMatch(MatchMode::kComputer, rules, {.MatchNo = matchNo, .RunningScore = 40});
    }
    void Click(int slot, MouseButton b = MouseButton::kLeft) {
        c.CardClick(RecordingView::XOfSlot(slot), b);
    }
    int SlotOf(int player, const char* code) const {
        for (int slot = 1; slot <= kHandSlots; ++slot)
            if (c.State().Deal.Hands[player][slot] == C(code)) return slot;
        ADD_FAILURE() << code << " not in hand " << player;
        return 0;
    }
    // Ordered mode, deal 1 of match 1: the human leads and orders `game` through the dialog.
    void StartOrdered(int game, const std::array<Card, kDeckSize + 1>& deck,
                      bool longMatch = true) {
        view.OnOrder = [game](OrderingDialog& d) { d.Press(game); };
        c.SetNextDeck(deck);
        Start({.OrderMode = true, .AllGames = false, .LongMatch = longMatch});
        ASSERT_EQ(c.State().State, kPlayer2ToPlay);
        c.Button7Click();
    }
};

TEST_F(ControllerTest, FixedOrderMatchesRunAllTheirDeals) {
    for (bool all : {false, true}) {
        Start({.OrderMode = false, .AllGames = all});
        std::vector<int> games;
        std::array<int, 3> sum{};
        int lastDeal = 0;
        for (int i = 0; i < 20000 && !c.State().MatchOver; ++i) {
            if (c.State().DealNo != lastDeal) {
                lastDeal = c.State().DealNo;
                games.push_back(c.State().Game);
            }
            const bool scoring = c.State().State == kDealOver;
            const auto before = c.State().DealScore;
            Step(c);
            if (scoring)
                for (int p = 1; p <= 2; ++p)
                    sum[p] += before[p];
        }
        const MatchState& s = c.State();
        ASSERT_TRUE(s.MatchOver);
        const int deals = all ? 14 : 12;
        EXPECT_EQ(s.DealNo, deals);
        ASSERT_EQ(static_cast<int>(games.size()), deals);
        for (int d = 1; d <= deals; ++d)
            EXPECT_EQ(games[d - 1], FixedOrderGame(d, all)) << d;
        EXPECT_EQ(s.MatchScore, sum);
        EXPECT_EQ(s.State, kThrownInOrMatchOver);
        EXPECT_FALSE(c.Button7Enabled());
        EXPECT_TRUE(c.Button8Enabled());
        EXPECT_EQ(view.Lines("sound WKoGutX").size() + view.Lines("sound WKoBadX").size(),
                  static_cast<std::size_t>(deals - 1));
        EXPECT_TRUE(view.Has(s.MatchScore[2] < 0 ? "sound WKoBads" : "sound WKoGood"));
        EXPECT_TRUE(view.Lines("pause 2500").empty()); // only network matches wait at the end
        // The boards are drawn once more when the match is over, so the totals show as final.
        EXPECT_EQ(view.Lines("draw scores final").size(), 1u);
        // Every deal's end is announced once, after its hands are shown face up.
        EXPECT_EQ(view.Lines("deal ended").size(), static_cast<std::size_t>(deals));
        EXPECT_EQ(view.Log.back(), "deal ended");
        EXPECT_TRUE(view.Sent.empty());

        // Either way out of a finished match records it; the pop-up's item asks nothing.
        if (all)
            c.QuitMenu();
        else
            c.Button8Click();
        EXPECT_FALSE(view.Has("ask leave"));
        EXPECT_TRUE(end.Abandoned.empty());
        ASSERT_EQ(end.Finished.size(), all ? 2u : 1u);
        EXPECT_EQ(end.Finished.back().MatchScore, s.MatchScore);
        EXPECT_EQ(end.Finished.back().DealsPlayed, deals);
        EXPECT_FALSE(c.State().GameOn);
        EXPECT_EQ(view.Log.back(), "menu items off");
        EXPECT_TRUE(view.Has("timer 20 on"));
        view.Clear();
    }
}

TEST_F(ControllerTest, OrderedMatchesLetBothLeadersOrder) {
    for (bool longMatch : {false, true}) {
        int dialogs = 0;
        view.OnOrder = [&](OrderingDialog& d) {
            ++dialogs;
            for (int k = 8; k >= 1 && !d.Answered(); --k)
                d.Press(k); // the human takes tricks first
        };
        Start({.OrderMode = true, .AllGames = false, .LongMatch = longMatch});
        ASSERT_TRUE(PlayToEnd(c));
        const MatchState& s = c.State();
        const int deals = longMatch ? 16 : 8;
        EXPECT_EQ(s.DealNo, deals);
        EXPECT_EQ(dialogs, deals / 2); // the leaders alternate, the human orders every other deal
        // Every orderable game of each player was ordered exactly once ("Take tricks" twice).
        for (int p = 1; p <= 2; ++p)
            for (int k = 1; k <= 8; ++k)
                EXPECT_TRUE(s.GamesUsed[p].test(k) || (!longMatch && k < 7)) << p << " " << k;
        EXPECT_EQ(static_cast<int>(view.Lines("say 1 I think... ").size()), deals / 2);
        EXPECT_EQ(static_cast<int>(view.Lines("pause 1000").size()), deals);
        EXPECT_TRUE(view.Sent.empty());
        c.Button8Click();
        view.Clear();
    }
}

TEST_F(ControllerTest, ComputerLeadsOnTheTickAndTheHumanAnswers) {
    Start({}, 2); // match 2, deal 1: the computer leads
    ASSERT_EQ(c.State().State, kPlayer1ToPlay);
    EXPECT_TRUE(view.Has("button7 To Begin of Round enabled"));
    EXPECT_TRUE(view.Has("button8 Exit to menu disabled"));
    EXPECT_TRUE(view.Has("sound WTasoKo"));
    c.TimerTick(); // the timer is stopped until the deal begins
    EXPECT_EQ(c.State().Deal.TrickLen, 1);

    c.Button7Click();
    EXPECT_EQ(c.State().ButtonMode, 2);
    EXPECT_EQ(c.Button7Caption(), "OK");
    EXPECT_FALSE(c.Button7Enabled());
    Click(1); // not the human's turn
    EXPECT_EQ(c.State().Deal.TrickLen, 1);

    c.TimerTick();
    ASSERT_EQ(c.State().State, kPlayer2ToPlay);
    EXPECT_EQ(c.State().Deal.TrickLen, 2);
    EXPECT_FALSE(c.Button7Enabled());

    Click(LowestLegalSlot(c.State(), 2));
    EXPECT_EQ(c.State().State, kTrickComplete);
    EXPECT_TRUE(c.Button7Enabled());
    c.TimerTick(); // nothing until OK
    EXPECT_EQ(c.State().State, kTrickComplete);

    const int winner = c.State().Deal.Leader;
    view.Clear();
    c.Button7Click();
    EXPECT_EQ(view.Lines("fly trick")[0], "fly trick " + std::to_string(winner));
    EXPECT_TRUE(view.Has("pause 700"));
    EXPECT_EQ(c.State().State, winner);
    EXPECT_EQ(c.State().TrickNo, 2);
    EXPECT_FALSE(c.Button7Enabled());
    if (winner == 1) { // it leads again at the next tick, without a click
        c.TimerTick();
        EXPECT_EQ(c.State().State, kPlayer2ToPlay);
    }
}

TEST_F(ControllerTest, HumanClicks) {
    // Match 2, deal 1 (game 1): the computer leads its lowest club.
    c.SetNextDeck(DeckOf({"7к", "8к", "9к", "7б", "8б", "9б", "7п", "8п"},
                         {"Тк", "Кк", "Тб", "Кб", "Тп", "Кп", "Тч", "Кч"}));
    Start({}, 2);
    const MatchState& s = c.State();
    c.Button7Click();
    Click(1); // not the human's turn
    EXPECT_EQ(s.Deal.HandCount[2], 8);
    c.TimerTick();
    ASSERT_EQ(s.State, kPlayer2ToPlay);
    ASSERT_EQ(s.Deal.SuitLed, kClubs);

    // A right click names the card and never plays it; a click beside the hand does nothing.
    view.Clear();
    Click(SlotOf(2, "Кк"), MouseButton::kRight);
    EXPECT_EQ(view.Log, std::vector<std::string>{"speak Кк"});
    c.CardClick(RecordingView::kFirstLeft - 5, MouseButton::kLeft);
    c.CardClick(RecordingView::XOfSlot(8) + RecordingView::kCardWidth, MouseButton::kLeft);
    EXPECT_EQ(s.Deal.HandCount[2], 8);

    // Holding clubs, the human must follow clubs.
    Click(SlotOf(2, "Тб"));
    EXPECT_EQ(view.Log, (std::vector<std::string>{"speak Кк", "sound WWrongs"}));
    EXPECT_EQ(s.Deal.HandCount[2], 8);
    EXPECT_EQ(s.State, kPlayer2ToPlay);
    EXPECT_FALSE(c.CardPlayableAt(RecordingView::XOfSlot(SlotOf(2, "Тб"))));
    EXPECT_TRUE(c.CardPlayableAt(RecordingView::XOfSlot(SlotOf(2, "Тк"))));

    Click(SlotOf(2, "Кк"));
    EXPECT_EQ(s.State, kTrickComplete);
    EXPECT_TRUE(view.Has("fly table 2 1 Кк"));
    EXPECT_TRUE(view.Has("sound WHodsDo"));
    EXPECT_EQ(s.Deal.Hands[2][1], C("Тк")); // the hand closes up
    EXPECT_EQ(s.Deal.HandCount[2], 7);
    EXPECT_EQ(s.DealScore[2], -1);
    EXPECT_TRUE(c.Button7Enabled());
    c.Button7Click();
    ASSERT_EQ(s.State, kPlayer2ToPlay); // the king won: the human leads

    // Game 1 lets a heart be led at any time; the Zorvan sounds apart.
    view.Clear();
    Click(SlotOf(2, "Кч"));
    EXPECT_TRUE(view.Has("sound WSays40"));
    EXPECT_EQ(s.State, kPlayer1ToPlay);
}

TEST_F(ControllerTest, ComputerLearnsAtTheMomentsOfTheDeal) {
    c.SetNextDeck(DeckOf({"7к", "8к", "9к", "7б", "8б", "9б", "7п", "8п"},
                         {"Тк", "Кк", "Тб", "Кб", "Тп", "Кп", "Тч", "Кч"}));
    Start({.OrderMode = true, .AllGames = false, .LongMatch = true}, 1);
    view.OnOrder = [](OrderingDialog& d) { d.Press(5); }; // "To not take Zorvan"
    c.Button7Click();
    EXPECT_EQ(c.State().Game, kNoZorvan);
    EXPECT_TRUE(view.Has("sound WDing_1"));
    EXPECT_TRUE(view.Has("say 1 No Zorvan"));
    EXPECT_TRUE(view.Has("say 2 There are Zorvan"));
    EXPECT_TRUE(view.Has("pause 1500"));
    Click(SlotOf(2, "Кк"));
    c.TimerTick();
    const std::vector<std::string> want = {"new deal",          "announced 1 none",
                                           "announced 2 holds", "first half played",
                                           "card 2 Кк ##",      "card 1 7к Кк"};
    EXPECT_EQ(computer.Heard, want);
}

TEST_F(ControllerTest, ThrowInDealsTheSecondHalfAtOnce) {
    // No king in either first half: game 2 is thrown in.
    StartOrdered(kNoBoys, DeckOf({"7к", "8к", "9к", "7б", "8б", "9б", "7п", "8п"},
                                 {"1к", "Вк", "1б", "Вб", "1п", "Вп", "7ч", "8ч"}));
    const MatchState& s = c.State();
    EXPECT_TRUE(view.Has("say 1 No Boys"));
    EXPECT_TRUE(view.Has("say 2 No Boys"));
    EXPECT_TRUE(view.Has("sound WDiPass"));
    ASSERT_EQ(s.State, kThrownInOrMatchOver);
    EXPECT_FALSE(s.MatchOver);
    EXPECT_TRUE(c.Button7Enabled());
    Click(1); // no play in a thrown-in half
    EXPECT_EQ(s.Deal.HandCount[2], 8);

    view.Clear();
    c.Button7Click();
    // The cards leave from where they lie, last slot first; the computer's face down.
    const auto side = view.Lines("fly side");
    ASSERT_EQ(side.size(), 16u);
    EXPECT_EQ(side[0], "fly side 1 8 8п down");
    EXPECT_EQ(side[8], "fly side 2 8 8ч up");
    EXPECT_EQ(side[15], "fly side 2 1 1к up");
    // The leader (the human) takes deck cards 17, 19, ... first.
    const auto stock = view.Lines("fly stock");
    ASSERT_EQ(stock.size(), 16u);
    EXPECT_EQ(stock[0], "fly stock 2 1 " + s.Deal.Deck[17].Utf8());
    EXPECT_EQ(stock[1], "fly stock 1 1 " + s.Deal.Deck[18].Utf8());
    EXPECT_EQ(s.Deal.DeckPos, kDeckPosStockEmpty);
    EXPECT_EQ(s.Deal.HandCount[1], 8);
    EXPECT_EQ(s.Deal.HandCount[2], 8);
    EXPECT_FALSE(s.SecondHalfDealt);
    EXPECT_EQ(s.State, kPlayer2ToPlay);
    EXPECT_FALSE(c.Button7Enabled());
    EXPECT_EQ(computer.Heard.back(), "second half after throw-in 8");
    EXPECT_EQ(computer.Heard[computer.Heard.size() - 2], "thrown in 8 8");

    // Every king is in the second half, and the deal ends when the last one is taken.
    for (int i = 0; i < 200 && s.State != kDealOver; ++i)
        Step(c);
    EXPECT_EQ(s.State, kDealOver);
    EXPECT_EQ(s.DealScore[1] + s.DealScore[2], -16);
    EXPECT_EQ(std::count(computer.Heard.begin(), computer.Heard.end(), "first half played"), 0);
}

TEST_F(ControllerTest, FourthQueenEndsTheDealAtOnce) {
    // The human leads an ace, then his four queens: the fourth queen falls in trick 5.
    StartOrdered(kNoGirls, DeckOf({"7ч", "7б", "7к", "7п", "8ч", "8б", "8к", "8п"},
                                  {"Дч", "Дб", "Дк", "Дп", "Тч", "Тб", "Тк", "Тп"}));
    const MatchState& s = c.State();
    ASSERT_EQ(s.Game, kNoGirls);
    for (const char* lead : {"Тк", "Дк", "Дб", "Дч", "Дп"}) {
        ASSERT_EQ(s.State, kPlayer2ToPlay) << lead;
        Click(SlotOf(2, lead));
        c.TimerTick();
        ASSERT_EQ(s.State, kTrickComplete) << lead;
        c.Button7Click();
    }
    EXPECT_EQ(s.State, kDealOver);
    EXPECT_EQ(s.TrickNo, 6);
    EXPECT_EQ(s.DealScore[2], -16);
    EXPECT_EQ(s.Deal.DeckPos, kDeckPosFirstHalfDealt); // the stock is never dealt
    view.Clear();
    c.TimerTick();
    EXPECT_EQ(s.State, kDealScored);
    EXPECT_EQ(s.MatchScore[2], -16);
    EXPECT_TRUE(view.Has("hand 1 up"));
    EXPECT_TRUE(view.Has("sound WKoBadX"));
    EXPECT_TRUE(view.Has("button7 Next Round enabled"));
    EXPECT_TRUE(view.Has("button8 Exit to menu disabled"));
    c.Button8Click(); // not over yet
    EXPECT_TRUE(end.Finished.empty());
    c.Button7Click();
    EXPECT_EQ(s.DealNo, 2);
    EXPECT_EQ(s.MatchScore[2], -16);
    EXPECT_EQ(s.DealScore[2], 0);
}

TEST_F(ControllerTest, SecondHalfFollowsThePlayedFirstHalf) {
    Start();
    const MatchState& s = c.State();
    for (int i = 0; i < 500 && s.TrickNo < 9; ++i)
        Step(c);
    ASSERT_EQ(s.TrickNo, 9);
    EXPECT_TRUE(s.SecondHalfDealt);
    EXPECT_EQ(s.Deal.DeckPos, kDeckPosStockEmpty);
    EXPECT_EQ(s.Deal.HandCount[1] + s.Deal.HandCount[2], 16);
    EXPECT_EQ(s.State, s.Deal.Leader);
}

TEST_F(ControllerTest, LeavingEarly) {
    Start();
    c.Button7Click();
    view.LeaveAnswer = false;
    view.Clear();
    c.QuitMenu();
    EXPECT_EQ(view.Log, (std::vector<std::string>{"sound WOpenFo", "ask leave"}));
    EXPECT_TRUE(c.State().GameOn);

    view.LeaveAnswer = true;
    c.QuitMenu();
    ASSERT_EQ(end.Abandoned.size(), 1u);
    EXPECT_TRUE(end.Finished.empty());
    EXPECT_FALSE(c.State().GameOn);
    EXPECT_FALSE(c.InMatch());
    EXPECT_TRUE(view.Has("menu shown"));
    // The abandoned match takes no more input.
    view.Clear();
    c.Button7Click();
    c.TimerTick();
    Click(1);
    c.Button8Click();
    EXPECT_TRUE(view.Log.empty());
}

TEST_F(ControllerTest, ScoreSheetAndForecast) {
    Start();
    c.ScoreSheetMenu();
    EXPECT_TRUE(view.Has("score sheet 1 40 0"));
    c.ForecastKey();
    EXPECT_TRUE(view.Has("caption Прогноз"));
    c.Button7Click();
    PlayToEnd(c);
    // The computer's forecast went to the caption while it was on.
    EXPECT_TRUE(view.Has("caption forecast"));
    view.Clear();
    c.Button8Click();
    EXPECT_TRUE(view.Has("caption Прогноз"));
    c.ForecastKey();
    EXPECT_EQ(view.Log.back(), "caption");
}

TEST_F(ControllerTest, RemoteMessagesMeanNothingAgainstTheComputer) {
    Start();
    const MatchState before = c.State();
    c.ReceiveStep("hb001");
    c.ReceiveStep("hh1#1");
    EXPECT_FALSE(c.ReceiveDeal(std::string(100, 'b')));
    EXPECT_EQ(c.State().ButtonMode, 1);
    EXPECT_EQ(c.State().Deal.HandCount, before.Deal.HandCount);
}

TEST(SlotAtX, CardsOverlap) {
    HandLayout layout;
    layout.Count = 3;
    layout.CardWidth = 70;
    layout.Left = {0, 10, 30, 50};
    struct Row {
        int x, slot;
    } rows[] = {{9, 0}, {10, 1}, {29, 1}, {30, 2}, {50, 3}, {119, 3}, {120, 0}};
    for (const Row& r : rows)
        EXPECT_EQ(SlotAtX(layout, r.x), r.slot) << r.x;
    layout.Count = 0;
    EXPECT_EQ(SlotAtX(layout, 10), 0); // an empty hand never answers
}

// Every deal of a match is recorded as it was played: the record replays by the rules to the
// deal scores on the table, thrown-in first halves and early ends included.
TEST(DealRecordOfAMatch, ReplaysToTheScoresOnTheTable) {
    for (bool ordered : {false, true}) {
        RecordingView view;
        RecordingEnd end;
        LowestOpponent computer;
        MatchController c(view, end, &computer, ordered ? 5 : 6);
        view.Source = &c.State();
        c.StartMatch(MatchMode::kComputer, {.OrderMode = ordered, .AllGames = true},
                     {.MatchNo = 1});
        int deals = 0;
        for (int i = 0; i < 20000 && !c.State().MatchOver; ++i) {
            view.Clear();
            Step(c);
            if (!view.Has("deal ended")) continue;
            ++deals;
            const RecordedDeal& d = c.DealRecord();
            EXPECT_EQ(d.DealNo, c.State().DealNo);
            EXPECT_EQ(d.Game, c.State().Game);
            EXPECT_EQ(d.Orderer != 0, ordered);
            std::string error;
            const auto steps = ReplayDeal(d, &error);
            ASSERT_TRUE(steps) << "deal " << deals << ": " << error;
            // The scores after the last card: replay it onto the scores before it.
            std::array<int, 3> score{};
            if (!steps->empty()) {
                const PlayStep& last = steps->back();
                score[last.Player] = last.OwnScore;
                score[OtherPlayer(last.Player)] = last.OtherScore;
                const int leader = last.Led.IsEmpty() ? last.Player : OtherPlayer(last.Player);
                const Card first = last.Led.IsEmpty() ? last.Played : last.Led;
                const Card second = last.Led.IsEmpty() ? Card{} : last.Played;
                ASSERT_FALSE(second.IsEmpty()) << "a deal never ends on a lead";
                const int winner = TrickWinner(first, second, leader);
                int held = 0;
                for (int slot = 1; slot <= kHandSlots; ++slot)
                    held += last.Own[slot].IsEmpty() ? 0 : 1;
                score[winner] =
                    TrickPoints(held - 1, d.Game, first, second, ordered, score[winner]);
            }
            EXPECT_EQ(score[1], c.State().DealScore[1]) << "deal " << deals;
            EXPECT_EQ(score[2], c.State().DealScore[2]) << "deal " << deals;
        }
        EXPECT_EQ(deals, ordered ? 8 : 14);
    }
}

} // namespace
} // namespace zorvan::test
