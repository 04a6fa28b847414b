// A duel host and guest, or the two seats of an online table with a stand-in table server,
// playing through in-memory pipes.
#include "match_pair.h"

#include "game/match_messages.h"

#include <deque>
#include <functional>
#include <random>

namespace zorvan::test {
namespace {

TEST(Duel, HostAndGuestPlayTheSameMatch) {
    const MatchRules cases[] = {
        {.OrderMode = false, .AllGames = false, .LongMatch = false},
        {.OrderMode = false, .AllGames = true, .LongMatch = false},
        {.OrderMode = true, .AllGames = false, .LongMatch = false},
        {.OrderMode = true, .AllGames = false, .LongMatch = true},
    };
    std::uint64_t seed = 11;
    int throwIns = 0;
    for (const MatchRules& rules : cases) {
        Side host(seed++), guest(seed++);
        Join(host, guest);
        host.c.StartMatch(MatchMode::kDuelHost, rules, {.MatchNo = 3});
        // The guest's own settings do not count: the host's deal message carries them.
        guest.c.StartMatch(MatchMode::kDuelGuest, {.OrderMode = !rules.OrderMode, .AllGames = true},
                           {.MatchNo = 8});
        EXPECT_EQ(guest.c.State().DealNo, 0); // waiting for the first deal
        const int compared = RunPair(host, guest);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_GT(compared, 100);
        const int deals = MatchLength(rules);
        EXPECT_EQ(host.c.State().DealNo, deals);
        EXPECT_EQ(host.c.State().MatchScore[1], guest.c.State().MatchScore[2]);
        // The guest never confirmed anything; both may leave once the match is over.
        for (const auto& m : guest.view.Sent)
            EXPECT_TRUE(m[1] == 'h' || m[1] == 'z') << m;
        EXPECT_TRUE(host.c.Button8Enabled());
        EXPECT_TRUE(guest.c.Button8Enabled());
        guest.c.Button8Click();
        EXPECT_EQ(guest.end.Finished.size(), 1u);
        for (const auto& m : host.view.Sent)
            throwIns += m == "hsns1";
    }
    EXPECT_GT(throwIns, 0); // a thrown-in first half crossed the wire at least once
}

TEST(Duel, BrokenConnectionClosesTheOrderingDialog) {
    Side host(1), guest(2);
    Join(host, guest);
    guest.view.Record = true;
    guest.view.OnOrder = [&guest](OrderingDialog&) { guest.c.BreakOff(true); };
    host.c.StartMatch(MatchMode::kDuelHost, {.OrderMode = true}, {});
    guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
    guest.Deliver(); // the deal: deal 1 is the guest's to lead and order
    ASSERT_EQ(guest.c.State().State, kPlayer2ToPlay);
    host.c.Button7Click();
    guest.Deliver(); // "hb00": the guest's dialog opens, then the connection breaks
    EXPECT_TRUE(guest.view.Has("ordering dialog closed"));
    EXPECT_TRUE(host.inbox.empty()); // no order was sent
    const MatchState& s = guest.c.State();
    EXPECT_TRUE(s.MatchOver);
    EXPECT_EQ(s.State, kDealScored);
    EXPECT_EQ(s.Game, kGameNotOrdered);
    EXPECT_FALSE(guest.c.Button7Enabled());
    EXPECT_TRUE(guest.c.Button8Enabled());
    guest.c.ReceiveStep("hh1#1"); // nothing counts after the break
    EXPECT_EQ(s.Deal.HandCount[1], 8);
    guest.c.Button8Click();
    EXPECT_EQ(guest.end.Finished.size(), 1u);
}

TEST(Duel, GuestIgnoresStepsThatDoNotFit) {
    Side host(5), guest(6);
    Join(host, guest);
    host.c.StartMatch(MatchMode::kDuelHost, {}, {});
    guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
    guest.Deliver();
    const MatchState before = guest.c.State();
    for (const char* m : {"hh1#1", "hs001", "hsns1", "hz301", "hq001", "hb", "xb001"})
        guest.c.ReceiveStep(m);
    EXPECT_EQ(guest.c.State().ButtonMode, 1);
    EXPECT_EQ(guest.c.State().Deal.HandCount, before.Deal.HandCount);
    EXPECT_FALSE(guest.c.ReceiveDeal("b" + std::string(99, '7'))); // not a deck
    EXPECT_EQ(guest.c.State().DealNo, 1);
    guest.c.ForecastKey(); // F10 means nothing in a duel
    EXPECT_FALSE(guest.c.State().ShowForecast);
}

TEST(Duel, MessagesDuringAPauseWaitTheirTurn) {
    Side host(3), guest(4);
    Join(host, guest);
    // The host holds the high cards, so it wins the first trick and leads the second.
    host.c.SetNextDeck(DeckOf({"7к", "8к", "7б", "8б", "7п", "8п", "7ч", "8ч"},
                              {"Кк", "Тк", "Кб", "Тб", "Кп", "Тп", "Кч", "Тч"}));
    host.c.StartMatch(MatchMode::kDuelHost, {}, {});
    guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
    guest.Deliver();
    host.c.Button7Click();
    guest.Deliver();
    ASSERT_EQ(guest.c.State().State, kPlayer2ToPlay); // deal 1 is the guest's to lead
    Step(guest.c);
    host.Deliver();
    Step(host.c);
    guest.Deliver();
    host.c.Button7Click(); // gathers: "hs00"
    ASSERT_EQ(host.c.State().State, kPlayer2ToPlay);
    Step(host.c); // leads the second trick: "hh"
    ASSERT_EQ(guest.inbox.size(), 2u);

    // The card arrives while the guest still pauses after gathering the first trick.
    guest.view.OnPause = [&guest](int) {
        if (!guest.inbox.empty()) guest.Deliver();
    };
    guest.Deliver();
    EXPECT_TRUE(guest.inbox.empty());
    ExpectMirrored(host.c.State(), guest.c.State(), "after the nested delivery");
    EXPECT_EQ(guest.c.State().Deal.TrickLen, 2);
}

TEST(Duel, GuestTakesOnlyAWholeDealMessage) {
    Side host(7), guest(8);
    Join(host, guest);
    host.c.StartMatch(MatchMode::kDuelHost, {.OrderMode = true, .LongMatch = true}, {});
    guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
    const std::string deal = guest.inbox.front();
    ASSERT_EQ(deal.size(), 100u);
    // Cut before its option letters, a deal would leave the guest on rules of its own.
    for (std::size_t size : {97u, 98u, 99u, 101u})
        EXPECT_FALSE(guest.c.ReceiveDeal((deal + "x").substr(0, size))) << size;
    EXPECT_EQ(guest.c.State().DealNo, 0);
    EXPECT_TRUE(guest.c.ReceiveDeal(deal));
    EXPECT_TRUE(guest.c.State().Rules.OrderMode);
    EXPECT_TRUE(guest.c.State().Rules.LongMatch);
}

// Plays the duel with the guest's timer stopped, until `stop` holds with both inboxes empty.
void PlayWithoutGuestTimer(Side& host, Side& guest, const std::function<bool()>& stop) {
    for (int step = 0; step < 50000; ++step) {
        if (!host.inbox.empty() || !guest.inbox.empty()) {
            (host.inbox.empty() ? guest : host).Deliver();
            continue;
        }
        if (stop()) return;
        if (HandWaitsForCard(host.c.State()))
            Step(host.c);
        else if (HandWaitsForCard(guest.c.State()))
            Step(guest.c);
        else if (host.c.Button7Enabled())
            host.c.Button7Click();
        else
            host.c.TimerTick();
    }
    ADD_FAILURE() << "never reached the point";
}

TEST(Duel, LosingThePeerInterruptsUnlessTheMatchWasPlayedOut) {
    struct Case {
        const char* name;
        int deal;            // the guest's deal when the peer goes
        bool afterLastTrick; // the guest's timer has not scored that deal yet
        bool interrupted;
    };
    const MatchRules rules{};
    const int last = MatchLength(rules);
    const Case cases[] = {
        {"waiting for the first deal", 0, false, true},
        {"mid deal", 1, false, true},
        {"a deal played out that does not end the match", 1, true, true},
        {"the last deal played out", last, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Side host(41), guest(42);
        Join(host, guest);
        guest.view.Record = true;
        host.c.StartMatch(MatchMode::kDuelHost, rules, {});
        guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
        if (c.deal == 0) {
            guest.inbox.clear();
        } else {
            const MatchState& g = guest.c.State();
            PlayWithoutGuestTimer(host, guest, [&] {
                return g.DealNo == c.deal &&
                       (c.afterLastTrick ? g.State == kDealOver : g.Deal.TrickLen == 2);
            });
            ASSERT_FALSE(::testing::Test::HasFailure());
        }
        guest.view.Clear();
        EXPECT_EQ(guest.c.PeerLost(), c.interrupted);
        if (c.interrupted) {
            guest.c.LeaveInterrupted();
            EXPECT_FALSE(guest.c.InMatch());
            EXPECT_TRUE(guest.view.Has("menu shown"));
        } else {
            // The deal is scored now, and "Exit to menu" records the match as usual.
            EXPECT_TRUE(guest.c.State().MatchOver);
            ASSERT_TRUE(guest.c.Button8Enabled());
            guest.c.Button8Click();
        }
        EXPECT_EQ(guest.end.Finished.size(), c.interrupted ? 0u : 1u);
        EXPECT_TRUE(guest.end.Abandoned.empty()); // the club row stays
    }
}

TEST(Duel, PeerLostDuringAPauseLeavesAfterIt) {
    Side host(43), guest(44);
    Join(host, guest);
    guest.view.Record = true;
    host.c.StartMatch(MatchMode::kDuelHost, {.OrderMode = true}, {});
    guest.c.StartMatch(MatchMode::kDuelGuest, {}, {});
    guest.Deliver();
    host.c.Button7Click();
    // The guest orders after "hb00" and pauses; the peer goes during that pause.
    bool told = false;
    guest.view.OnPause = [&](int) {
        if (told) return;
        told = guest.c.PeerLost();
        guest.c.LeaveInterrupted();
        EXPECT_TRUE(guest.c.InMatch()); // not inside the pause
    };
    guest.Deliver();
    EXPECT_TRUE(told);
    EXPECT_FALSE(guest.c.InMatch());
    EXPECT_TRUE(guest.view.Has("menu shown"));
    EXPECT_TRUE(guest.end.Finished.empty());
    EXPECT_TRUE(guest.end.Abandoned.empty());
}

TEST(Online, MoveClockFollowsThePlayerOnMove) {
    Side seat1(31), seat2(32);
    Join(seat1, seat2); // the table server only relays here
    seat1.view.Record = true;
    std::mt19937_64 rng(5);
    const std::string deal = OnlineDeal(rng);
    seat1.c.StartMatch(MatchMode::kOnlineSeat1, {}, {});
    seat2.c.StartMatch(MatchMode::kOnlineSeat2, {}, {});
    ASSERT_TRUE(seat1.c.ReceiveDeal(deal));
    ASSERT_TRUE(seat2.c.ReceiveDeal(deal));
    // At seat 1 its own player is player 2; deal 1 is seat 2's to lead.
    EXPECT_EQ(seat1.view.Lines("clock").back(), "clock 2"); // seat 1 must begin the deal
    seat1.c.Button7Click();
    EXPECT_EQ(seat1.view.Lines("clock").back(), "clock 1");
    seat2.Deliver();
    Step(seat2.c);
    seat1.Deliver();
    EXPECT_EQ(seat1.view.Lines("clock").back(), "clock 2");
    Step(seat1.c); // completes the trick: seat 1 confirms it
    EXPECT_EQ(seat1.c.State().State, kTrickComplete);
    EXPECT_EQ(seat1.view.Lines("clock").back(), "clock 2");
    seat1.c.Button7Click();
    EXPECT_EQ(seat1.view.Lines("clock").back(),
              "clock " + std::to_string(seat1.c.State().Deal.Leader));
}

TEST(Online, TwoSeatsAndTheTableServer) {
    for (bool ordered : {false, true}) {
        const MatchRules rules{.OrderMode = ordered, .AllGames = !ordered, .LongMatch = false};
        Side seat1(21), seat2(22);
        std::deque<std::string> toServer;
        std::vector<std::string> finals;
        seat1.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        seat2.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        std::mt19937_64 rng(99);
        auto deal = [&] {
            const std::string m = OnlineDeal(rng);
            seat1.inbox.push_back(m);
            seat2.inbox.push_back(m);
        };
        // Relays every frame to the other seat; "bnext" makes it deal, "o" ends the match.
        auto server = [&] {
            while (!toServer.empty()) {
                const std::string m = toServer.front();
                toServer.pop_front();
                ASSERT_EQ(m.size(), 20u) << m;
                if (m.starts_with("bnext"))
                    deal();
                else if (m[0] == 'o')
                    finals.push_back(m);
                else
                    (m[19] == '1' ? seat2 : seat1).inbox.push_back(m);
            }
        };
        seat1.c.StartMatch(MatchMode::kOnlineSeat1, rules, {});
        seat2.c.StartMatch(MatchMode::kOnlineSeat2, rules, {});
        deal();
        RunPair(seat1, seat2, server);
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        EXPECT_EQ(seat1.c.State().DealNo, MatchLength(rules));
        EXPECT_TRUE(seat1.c.Button8Enabled());
        EXPECT_FALSE(seat2.c.Button8Enabled()); // only seat 1 leaves the ended match
        seat1.c.Button8Click();
        server();
        ASSERT_EQ(finals.size(), 1u);
        char want[32];
        std::snprintf(want, sizeof want, "o%5d%5d", seat1.c.State().MatchScore[2],
                      -seat1.c.State().MatchScore[2]);
        EXPECT_TRUE(finals[0].starts_with(want)) << finals[0];
    }
}

} // namespace
} // namespace zorvan::test
