#pragma once
// Two match controllers joined by in-memory pipes: a duel host and guest, or the two seats of an
// online table with a table server in between. After every message that leaves both pipes empty
// the two sides must hold the same game seen from opposite seats.
#include "match_fixture.h"

#include "game/match_messages.h"

#include <deque>
#include <functional>
#include <random>
#include <string>

namespace zorvan::test {

// A shuffled deal as the table server sends it to both seats.
inline std::string OnlineDeal(std::mt19937_64& rng) {
    DealState d;
    Shuffle(d, rng);
    return DuelDealMessage(d, {}).substr(0, kOnlineDealMessageSize);
}

struct Side {
    RecordingView view;
    RecordingEnd end;
    MatchController c;
    std::deque<std::string> inbox;

    explicit Side(std::uint64_t seed) : c(view, end, nullptr, seed) {
        view.Source = &c.State();
        view.Record = false;
    }
    void Deliver() {
        const std::string m = inbox.front();
        inbox.pop_front();
        if (m[0] == 'b')
            c.ReceiveDeal(m);
        else
            c.ReceiveStep(m);
    }
};

// The other side's state seen from this side, compared field by field.
inline void ExpectMirrored(const MatchState& a, const MatchState& b, const std::string& where) {
    const MatchState m = Mirrored(a);
    SCOPED_TRACE(where);
    for (int i = 1; i <= kDeckSize; ++i)
        ASSERT_EQ(m.Deal.Deck[i], b.Deal.Deck[i]) << i;
    ASSERT_EQ(m.Deal.DeckPos, b.Deal.DeckPos);
    for (int p = 1; p <= 2; ++p) {
        for (int slot = 1; slot <= kHandSlots; ++slot)
            ASSERT_EQ(m.Deal.Hands[p][slot], b.Deal.Hands[p][slot]) << p << " " << slot;
        ASSERT_EQ(m.Deal.HandCount[p], b.Deal.HandCount[p]);
        // Element 8 is the local human's short-match rule; each side applies it to its own.
        for (int k = 1; k <= 7; ++k)
            ASSERT_EQ(m.GamesUsed[p].test(k), b.GamesUsed[p].test(k));
    }
    ASSERT_EQ(m.Deal.TrickCards, b.Deal.TrickCards);
    ASSERT_EQ(m.Deal.SuitLed, b.Deal.SuitLed);
    ASSERT_EQ(m.Deal.TrickLen, b.Deal.TrickLen);
    ASSERT_EQ(m.Deal.Leader, b.Deal.Leader);
    ASSERT_EQ(m.State, b.State);
    ASSERT_EQ(m.ButtonMode, b.ButtonMode);
    ASSERT_EQ(m.Game, b.Game);
    ASSERT_EQ(m.DealScore, b.DealScore);
    ASSERT_EQ(m.MatchScore, b.MatchScore);
    ASSERT_EQ(m.TrickNo, b.TrickNo);
    ASSERT_EQ(m.DealNo, b.DealNo);
    ASSERT_EQ(m.SecondHalfDealt, b.SecondHalfDealt);
    ASSERT_EQ(m.MatchOver, b.MatchOver);
    ASSERT_EQ(m.Rules.OrderMode, b.Rules.OrderMode);
    ASSERT_EQ(m.Rules.LongMatch, b.Rules.LongMatch);
    ASSERT_EQ(m.Rules.AllGames, b.Rules.AllGames);
}

// Runs both sides until both have scored the match; `pacer` is the host or seat 1. Returns the
// number of comparisons made.
inline int RunPair(Side& pacer, Side& follower, const std::function<void()>& server = {}) {
    int compared = 0;
    for (int step = 0; step < 50000; ++step) {
        if (server) server();
        if (!pacer.inbox.empty() || !follower.inbox.empty()) {
            (pacer.inbox.empty() ? follower : pacer).Deliver();
            if (server) server(); // whatever the delivery made a seat send
            if (pacer.inbox.empty() && follower.inbox.empty()) {
                ExpectMirrored(pacer.c.State(), follower.c.State(),
                               "deal " + std::to_string(pacer.c.State().DealNo) + " trick " +
                                   std::to_string(pacer.c.State().TrickNo));
                if (::testing::Test::HasFatalFailure()) return compared;
                ++compared;
            }
            continue;
        }
        if (pacer.c.State().MatchOver && follower.c.State().MatchOver) return compared;
        if (HandWaitsForCard(pacer.c.State())) {
            Step(pacer.c);
        } else if (HandWaitsForCard(follower.c.State())) {
            Step(follower.c);
        } else if (pacer.c.Button7Enabled()) {
            pacer.c.Button7Click();
        } else {
            pacer.c.TimerTick();
            follower.c.TimerTick();
        }
    }
    ADD_FAILURE() << "the match did not end";
    return compared;
}

inline void Join(Side& a, Side& b) {
    a.view.OnSend = [&b](std::string_view m) { b.inbox.emplace_back(m); };
    b.view.OnSend = [&a](std::string_view m) { a.inbox.emplace_back(m); };
}

} // namespace zorvan::test
