// The table referee between two real match controllers, and alone against steps that break the
// rules; the tournament's result and rating rules.
#include "server/table_referee.h"
#include "server/tournament_rating.h"

#include "game/match_messages.h"
#include "game/scoring.h"
#include "match_pair.h"

#include <gtest/gtest.h>

#include <random>

namespace zorvan::club {
namespace {

using test::Side;

// Wraps a step in the online wire message of the sending seat; any seat number other than 1 is
// built as seat 2.
std::string Frame(int seat, std::string_view step) {
    return WireMessage(seat == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2, step);
}

// Both seats' own clients play a whole match with every frame passing the referee: it must take
// every step they make as allowed and count the same totals they do.
TEST(TableReferee, ClientsPlayWholeMatchesThroughIt) {
    // Each of the four tables gets its own rules from TableRules, so the referee is checked
    // against more than one rule set.
    for (int table : {1, 4, 6, 10}) {
        SCOPED_TRACE("table " + std::to_string(table));
        const MatchRules rules = TableRules(table);
        TableReferee referee(table);
        Side seat1(100 + table), seat2(200 + table);
        std::deque<std::string> toServer;
        // Both clients write into one queue, so the server lambda judges frames in the order they
        // were sent.
        seat1.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        seat2.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        // Seeding with the table number keeps each table's deals the same from run to run.
        std::mt19937_64 rng(table);
        // Shuffles a fresh deck, has the referee start the deal, and hands the same deal message
        // to both seats.
        auto deal = [&] {
            DealState d;
            Shuffle(d, rng);
            const std::string m = referee.StartDeal(d.Deck);
            // An ASSERT here only leaves the lambda, not the test, which is why HasFatalFailure is
            // checked after RunPair.
            ASSERT_EQ(m.size(), static_cast<std::size_t>(kOnlineDealMessageSize));
            seat1.inbox.push_back(m);
            seat2.inbox.push_back(m);
        };
        bool finished = false;
        auto server = [&] {
            while (!toServer.empty()) {
                const std::string m = toServer.front();
                toServer.pop_front();
                // Relies on every frame ending with its seat's digit, '1' or '2'.
                const int seat = m.back() - '0';
                const Verdict verdict = referee.Judge(seat, ReadTableFrame(m));
                // kDeal means the referee wants the next deal, so one is dealt at once; apart from
                // kFinished, every other verdict must be kRelay, and the frame goes on to the
                // opposite seat.
                if (verdict == Verdict::kDeal) {
                    deal();
                } else if (verdict == Verdict::kFinished) {
                    finished = true;
                } else {
                    ASSERT_EQ(verdict, Verdict::kRelay) << "seat " << seat << ": " << m;
                    (seat == 1 ? seat2 : seat1).inbox.push_back(m);
                }
            }
        };
        seat1.c.StartMatch(MatchMode::kOnlineSeat1, rules, {});
        seat2.c.StartMatch(MatchMode::kOnlineSeat2, rules, {});
        deal();
        test::RunPair(seat1, seat2, server);
        // Stops this table if an ASSERT inside deal() or server() failed, since those only
        // returned from the lambda.
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(referee.Phase(), TablePhase::kMatchOver);
        // The referee counted every deal that the rules make up a match.
        EXPECT_EQ(referee.DealNo(), MatchLength(rules));
        EXPECT_EQ(referee.SeatOnMove(), 0);
        // Each client is its own player 2.
        EXPECT_EQ(referee.MatchScore()[1], seat1.c.State().MatchScore[2]);
        EXPECT_EQ(referee.MatchScore()[2], seat2.c.State().MatchScore[2]);

        // After the last deal only chat, leaving and seat 1's exit mean anything.
        EXPECT_EQ(referee.Judge(2, ReadTableFrame(Frame(2, "hh1"))), Verdict::kIgnore);
        // A final-score step from seat 2 after the match is ignored as well, as is seat 2's "hh1".
        EXPECT_EQ(referee.Judge(2, ReadTableFrame(Frame(2, FinalScoreStep(0)))), Verdict::kIgnore);
        // Seat 1's Button8 click queues its exit frame, and draining the queue must end in
        // kFinished.
        seat1.c.Button8Click();
        server();
        EXPECT_TRUE(finished);
    }
}

// One scripted step: its label for failure output, the seat that sends it, the step text and the
// verdict expected.
struct Case {
    const char* name;
    int seat;
    std::string step;
    Verdict verdict;
};

// Judges the cases in order on the same referee, so each case sees the state left by the ones
// before it; a mismatch is reported under the case's name and the rest still run.
void Expect(TableReferee& referee, std::initializer_list<Case> cases) {
    for (const Case& c : cases)
        EXPECT_EQ(referee.Judge(c.seat, ReadTableFrame(Frame(c.seat, c.step))), c.verdict)
            << c.name;
}

// Seat 1 holds deck 1..8 and seat 2 deck 9..16; deal 1 at table 4 is "no tricks", led by seat 2.
TEST(TableReferee, StepsOutOfTurnOrAgainstTheRulesLoseTheMatch) {
    TableReferee referee(4);
    referee.StartDeal(test::DeckOf({"7к", "8к", "9к", "7б", "8б", "9б", "7п", "8п"}, {"1к"}));
    // The order is the point: the same card step forfeits before "seat 1 begins" and is relayed
    // after the lead, and "TOut" is ignored from the seat not on move but is a time-out from the
    // seat that is.
    Expect(referee,
           {
               {"seat 2 begins", 2, BeginStep(), Verdict::kForfeit},
               {"a card before the deal began", 1, CardStep(1, false), Verdict::kForfeit},
               {"the other seat's clock", 2, "TOut", Verdict::kIgnore},
               {"next deal in the middle of one", 1, NextDealStep(), Verdict::kForfeit},
               {"leaving the match as if ended", 1, FinalScoreStep(0), Verdict::kForfeit},
               {"an order at a fixed-order table", 1, OrderStep(1), Verdict::kForfeit},
               {"noise", 1, "xyz", Verdict::kUnknown},
               {"chat", 2, "sHello", Verdict::kRelay},
               {"seat 1 begins", 1, BeginStep(), Verdict::kRelay},
               {"seat 1 plays in seat 2's turn", 1, CardStep(1, false), Verdict::kForfeit},
               {"no card in slot 9", 2, CardStep(9, false), Verdict::kForfeit},
               {"seat 2 leads the ten of clubs", 2, CardStep(1, false), Verdict::kRelay},
               {"seat 1 does not follow suit", 1, CardStep(8, false), Verdict::kForfeit},
               {"seat 1's own clock", 1, "TOut", Verdict::kTimeOut},
               {"seat 1 follows suit", 1, CardStep(1, false), Verdict::kRelay},
               {"seat 2 gathers", 2, GatherStep(), Verdict::kForfeit},
               {"a card before the trick is gathered", 2, CardStep(1, false), Verdict::kForfeit},
               {"seat 1 gathers", 1, GatherStep(), Verdict::kRelay},
               {"leaving", 2, "disA", Verdict::kLeave},
           });
    // After one whole trick each hand has given up one of its eight cards.
    EXPECT_EQ(referee.Deal().State.HandCount[1], 7);
    EXPECT_EQ(referee.Deal().State.HandCount[2], 7);
}

// Deal 1 at an ordered table is seat 2's to order; the short match has used "take tricks" twice
// for both at the start.
TEST(TableReferee, OnlyTheLeaderOrdersAnOpenGame) {
    TableReferee referee(6);
    std::mt19937_64 rng(3);
    DealState d;
    Shuffle(d, rng);
    referee.StartDeal(d.Deck);
    // Only seat 2's first valid order is relayed; a card before it, seat 1's order, and any order
    // after it all forfeit.
    Expect(referee, {
                        {"an order before the deal began", 2, OrderStep(1), Verdict::kForfeit},
                        {"seat 1 begins", 1, BeginStep(), Verdict::kRelay},
                        {"a card before the order", 2, CardStep(1, false), Verdict::kForfeit},
                        {"seat 1 orders in seat 2's deal", 1, OrderStep(1), Verdict::kForfeit},
                        {"an order the start rules used", 2, OrderStep(8), Verdict::kForfeit},
                        {"seat 2 orders no tricks", 2, OrderStep(1), Verdict::kRelay},
                        {"a second order", 2, OrderStep(2), Verdict::kForfeit},
                    });
    // The accepted OrderStep(1) set the deal's game to kNoTricks.
    EXPECT_EQ(referee.Deal().Game, kNoTricks);
    // Used orders are kept per seat: the bit is set for seat 2 only.
    EXPECT_TRUE(referee.OrdersUsed(2).test(1));
    EXPECT_FALSE(referee.OrdersUsed(1).test(1));
}

// TournamentRating(score, kon) divides and rounds to the nearest whole number, and an exact half
// goes to the even one: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2 and -0.5 gives 0; other values
// round normally, as 3.25 to 3 and -2.95 to -3; with no matches the rating is 0.
TEST(TournamentRating, HalvesGoToTheEvenNeighbour) {
    struct Row {
        long long score, kon, rating;
    } rows[] = {
        {0, 0, 0},       // no matches yet
        {30, 1, 30},     // 30.05
        {-250, 1, -250}, // -249.95
        {20, 10, 2},     // 2.5
        {30, 10, 4},     // 3.5
        {-30, 10, -2},   // -2.5
        {-10, 10, 0},    // -0.5
        {30, 20, 2},     // 2.5
        {50, 20, 4},     // 3.5
        {15, 5, 3},      // 3.25
        {-16, 5, -3},    // -2.95
    };
    for (const Row& r : rows)
        EXPECT_EQ(TournamentRating(r.score, r.kon), r.rating) << r.score << " " << r.kon;
}

// The second argument names the forfeiting seat: 0 leaves the totals as they are, and 1 or 2 takes
// kForfeitPenalty from that seat's total only; element 0 stays 0.
TEST(TournamentRating, TheSeatThatForfeitsPaysThePenalty) {
    EXPECT_EQ(MatchResults({0, 40, -10}, 0), (std::array<long long, 3>{0, 40, -10}));
    EXPECT_EQ(MatchResults({0, 40, -10}, 1),
              (std::array<long long, 3>{0, 40 - kForfeitPenalty, -10}));
    EXPECT_EQ(MatchResults({0, 0, 0}, 2), (std::array<long long, 3>{0, 0, -kForfeitPenalty}));
}

} // namespace
} // namespace zorvan::club
