// Rated matches, world lists and world statistics of the game against the real club server.
#include "online/rated_play.h"
#include "protocol/rating.h"

#include "club_server_process.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <numeric>

namespace zorvan {
namespace {

using testing_support::ClubServerProcess;
using testing_support::TempFolder;

class RatedPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.Running()) << "the club server did not start";
        accounts_ = server_.Origin() + "/accounts.php";
        records_ = server_.Origin() + "/records.php";
        // Statistics and the world top ten both point at this fixture's server.
        settings_.StatsUrl = server_.Origin() + "/stats.php";
        settings_.WorldTopTenUrl = records_;
    }

    // A logged-in account that has never played.
    AccountSession Member(const std::string& nick) {
        // EXPECT rather than ASSERT is used, because the helper must return a value.
        AccountSession s;
        s.user.Nick = nick;
        s.user.Pw = "secret1";
        s.user.City = "Tver";
        s.user.Country1 = "Russia";
        s.user.Country2 = "1-001";
        s.user.EMail = "a@b.ru";
        EXPECT_EQ(CreateAccount(s, client_, accounts_, "13.12.2026"), RegisterResult::Created);
        return s;
    }

    // Reads the club's copy of the record, which can differ from s.game.
    TVelGame ClubRecord(const AccountSession& s) {
        TVelGame g;
        EXPECT_EQ(ReadGameRecord(client_, accounts_, s.user, g), ReadResult::Read);
        return g;
    }

    // Returns false without trying an end when the start fails.
    bool PlayRated(AccountSession& s, long long total) {
        if (!StartRatedMatch(s, client_, accounts_, {})) return false;
        RatedMatchEnd end(s, total);
        return end.Attempt(client_, accounts_);
    }

    TempFolder temp_;
    ClubServerProcess server_{temp_.path()};
    WebClient client_;
    std::string accounts_, records_;
    Settings settings_;
};

TEST_F(RatedPlay, AbandonedMatchLeavesThePenaltyAtTheClub) {
    AccountSession s = Member("Anna");
    ASSERT_TRUE(PlayRated(s, 30)); // K = 1, R = 30 + 1/20
    // Starting a match already records it at the club as lost by 200, while the local record keeps
    // the earlier values.
    ASSERT_TRUE(StartRatedMatch(s, client_, accounts_, {}));
    EXPECT_EQ(s.state, AccountState::PlayingRating);
    EXPECT_EQ(s.game.Kon, 1) << "the local record keeps the values of before the start";
    EXPECT_EQ(s.game.KonL, 1);

    // The program ends here; what the club holds is two matches, the second lost by 200.
    const TVelGame held = ClubRecord(s);
    EXPECT_EQ(held.Kon, 2);
    // The rating is the average total plus matches divided by 20: (30 - 200) / 2 + 2 / 20 = -84.9.
    EXPECT_NEAR(held.Rating, (30.0 - 200.0) / 2 + 2.0 / 20, 1e-9);
    // The abandoned match leaves KonL and Score at 0 at the club.
    EXPECT_EQ(held.KonL, 0);
    EXPECT_EQ(held.Score, 0);

    // The next session starts from the club's record.
    AccountSession later;
    // Only the user data is carried over, and the new session reads its game record from the club.
    later.user = s.user;
    later.state = AccountState::LoggedIn;
    ASSERT_TRUE(PlayRated(later, -10));
    const TVelGame after = ClubRecord(later);
    EXPECT_EQ(after.Kon, 3);
    // (30 - 200 - 10) / 3 + 3 / 20 = -59.85.
    EXPECT_NEAR(after.Rating, (30.0 - 200.0 - 10.0) / 3 + 3.0 / 20, 1e-9);
}

TEST_F(RatedPlay, TwentyMatchesCompleteACycleAndEarnTheFirstPlace) {
    AccountSession s = Member("Anna");
    std::vector<long long> totals;
    for (int i = 0; i < rating::kCycleMatches; ++i)
        totals.push_back(i % 2 ? 25 : -5);
    totals[6] = 192; // the largest totals a match can have
    totals[7] = -192;
    const long long sum = std::accumulate(totals.begin(), totals.end(), 0LL);

    for (std::size_t i = 0; i < totals.size(); ++i) {
        ASSERT_TRUE(StartRatedMatch(s, client_, accounts_, {})) << "match " << i;
        RatedMatchEnd end(s, totals[i]);
        ASSERT_TRUE(end.Attempt(client_, accounts_)) << "match " << i;
        EXPECT_EQ(s.state, AccountState::LoggedIn);
        const bool last = i + 1 == totals.size();
        EXPECT_EQ(end.CycleCompleted(), last);
        const TVelGame held = ClubRecord(s);
        // KonL counts matches within the cycle and returns to 0 on the 20th.
        EXPECT_EQ(held.KonL, last ? 0 : static_cast<long long>(i + 1)) << "match " << i;
        EXPECT_EQ(s.game.KonL, held.KonL);
        if (last) {
            EXPECT_EQ(end.CycleScore(), sum);
            EXPECT_EQ(held.Kon, 20);
            EXPECT_EQ(held.Best, sum);
            EXPECT_NEAR(held.Rating, static_cast<double>(sum) / 20 + 1, 1e-6);
            EXPECT_EQ(held.Sessions, 1);
            EXPECT_EQ(held.Score, 0);
        }
    }
    EXPECT_EQ(s.game.Place, 1);

    // The completed cycle is submitted to the account list and takes first place. The balance is
    // re-read and equals CoinsForPlace(1).
    const auto place = SubmitAccountCycle(s, client_, records_, accounts_, sum);
    ASSERT_EQ(place, 1);
    EXPECT_EQ(s.user.R04, CoinsForPlace(1))
        << "the club credits the place and the balance is re-read";
    // The same cycle submitted again gets no place.
    EXPECT_FALSE(SubmitAccountCycle(s, client_, records_, accounts_, sum))
        << "a cycle enters the list once";
    const auto list = ReadTopTen(client_, records_, kGidAccount);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].Nick, "Anna");
    EXPECT_EQ((*list)[0].Score, sum);
    // The account list shows Country1, while the local list below shows the code instead.
    EXPECT_EQ((*list)[0].Country, "Russia");
}

TEST_F(RatedPlay, RepeatedFinishAppliesTheResultOnce) {
    AccountSession s = Member("Anna");
    ASSERT_TRUE(StartRatedMatch(s, client_, accounts_, {}));
    RatedMatchEnd end(s, 40);
    // A save to a missing page fails and the local Kon stays 0.
    EXPECT_FALSE(end.Attempt(client_, server_.Origin() + "/missing.php"));
    EXPECT_EQ(s.game.Kon, 0) << "a failed attempt keeps the local record";
    ASSERT_TRUE(end.Attempt(client_, accounts_));
    // "Repeat?" after an "ok" that never arrived: the same record again, nothing added twice.
    ASSERT_TRUE(end.Attempt(client_, accounts_));
    const TVelGame held = ClubRecord(s);
    EXPECT_EQ(held.Kon, 1);
    EXPECT_EQ(held.Score, 40);
    EXPECT_NEAR(held.Rating, 40.05, 1e-9);
}

TEST_F(RatedPlay, FinishAsksAgainAndLeavesThePenaltyOnNo) {
    AccountSession s = Member("Anna");
    ASSERT_TRUE(StartRatedMatch(s, client_, accounts_, {}));
    int asked = 0;
    // The first hook answers the repeat question with yes twice, then no on the third failure, so
    // three saves are tried. The second hook, the list retry, is empty.
    const RatedEndHooks hooks{[&] { return ++asked < 3; }, {}};
    const RatedMatchOutcome lost =
        FinishRatedMatch(s, client_, server_.Origin() + "/missing.php", records_, 40, hooks);
    EXPECT_FALSE(lost.saved);
    EXPECT_EQ(asked, 3) << "asked after each of the three failed saves";
    EXPECT_EQ(s.state, AccountState::LoggedIn) << "the rated match is over either way";
    EXPECT_EQ(s.game.Kon, 0);
    EXPECT_EQ(ClubRecord(s).Kon, 1);
    // The start's penalty stays: -200 + 1 / 20.
    EXPECT_NEAR(ClubRecord(s).Rating, -200 + 0.05, 1e-9) << "the club keeps the penalty";
}

TEST_F(RatedPlay, CycleEndSubmitsOnceAndCreditsThePlace) {
    AccountSession anna = Member("Anna");
    AccountSession boris = Member("Boris");
    // Each player plays 19 matches, so the next match completes the cycle: Anna 20 × 20 = 400 and
    // Boris 20 × 10 = 200.
    for (int i = 0; i + 1 < rating::kCycleMatches; ++i) {
        ASSERT_TRUE(PlayRated(anna, 20));
        ASSERT_TRUE(PlayRated(boris, 10));
    }
    int submissions = 0;
    // The list retry answers yes on its first call and no on its second, so two calls mean one
    // retry. Anna's list submission succeeds, so the hook is never called for her.
    const RatedEndHooks never{{}, [&] { return ++submissions < 2; }};

    ASSERT_TRUE(StartRatedMatch(anna, client_, accounts_, {}));
    const RatedMatchOutcome first = FinishRatedMatch(anna, client_, accounts_, records_, 20, never);
    EXPECT_TRUE(first.saved && first.cycleCompleted);
    EXPECT_EQ(first.cycleScore, 400);
    EXPECT_EQ(first.place, 1);
    EXPECT_EQ(first.coins, 25);
    EXPECT_EQ(anna.user.R04, 25) << "the balance is read after the club credited it";
    EXPECT_EQ(submissions, 0);

    // The list cannot be reached: asked again once, then given up with nothing credited.
    ASSERT_TRUE(StartRatedMatch(boris, client_, accounts_, {}));
    const RatedMatchOutcome second =
        FinishRatedMatch(boris, client_, accounts_, server_.Origin() + "/missing.php", 10, never);
    EXPECT_TRUE(second.saved && second.cycleCompleted);
    EXPECT_FALSE(second.place);
    EXPECT_EQ(second.coins, 0);
    EXPECT_EQ(submissions, 2);
    // Boris's cycle can still be entered later. It takes place 2 behind Anna's 400, and his
    // balance becomes CoinsForPlace(2), which is 10.
    EXPECT_EQ(SubmitAccountCycle(boris, client_, records_, accounts_, 200), 2)
        << "the unsent cycle is still the club's to enter";
    EXPECT_EQ(boris.user.R04, 10);
}

TEST_F(RatedPlay, StartWithoutTheClubStartsNothing) {
    AccountSession s = Member("Anna");
    std::vector<std::chrono::milliseconds> waits;
    // The first hook records every wait instead of sleeping.
    const RetryHooks hooks{[&](std::chrono::milliseconds ms) { waits.push_back(ms); }, {}};
    // A wrong password reads nothing: no save is tried.
    AccountSession wrong = s;
    wrong.user.Pw = "secret2";
    // The start fails at reading, leaves the session logged out, waits for nothing, and adds no
    // match at the club.
    EXPECT_FALSE(StartRatedMatch(wrong, client_, accounts_, hooks));
    EXPECT_EQ(wrong.state, AccountState::NotLoggedIn);
    EXPECT_TRUE(waits.empty());
    EXPECT_EQ(ClubRecord(s).Kon, 0);
}

TEST_F(RatedPlay, WorldListsKeepTheBestFirstAndFindOwnEntries) {
    struct Case {
        const char* nick;
        const char* city;
        long long score;
    };
    // Bob of Oslo enters twice, and Bob of Rome counts as a different player for the own-places
    // lookup.
    for (const Case& c : {Case{"Bob", "Oslo", 120}, Case{"Anna", "Tver", 300},
                          Case{"Bob", "Oslo", 300}, Case{"Bob", "Rome", -40}}) {
        settings_.WorldNick = c.nick;
        settings_.City = c.city;
        settings_.CountryCode = "1-001";
        settings_.Sex = "W";
        ASSERT_TRUE(PassportComplete(settings_)) << c.nick;
        EXPECT_TRUE(SubmitRecord(client_, records_, kGidLocal, PassportEntry(settings_, c.score)));
    }
    EXPECT_EQ(CountRecords(client_, records_, kGidLocal), 4);
    EXPECT_EQ(CountRecords(client_, records_, kGidOtherEdition), 0);

    const auto top = ReadTopTen(client_, records_, kGidLocal);
    ASSERT_TRUE(top);
    ASSERT_EQ(top->size(), 4u);
    // Anna's 300 was sent before Bob's 300, so she stays ahead.
    EXPECT_EQ((*top)[0].Nick, "Anna") << "equal scores: the earlier entry first";
    EXPECT_EQ((*top)[1].Score, 300);
    EXPECT_EQ((*top)[3].Score, -40);
    EXPECT_EQ((*top)[0].Country, "1-001");
    EXPECT_EQ((*top)[0].R07, "W");
    EXPECT_EQ((*top)[0].R08, "5.7f");

    // Own places match both nick and city: Bob of Oslo's 300 at place 2 and 120 at place 3, but
    // not his Rome entry.
    const auto own = ReadOwnPlaces(client_, records_, kGidLocal, "Bob", "Oslo");
    ASSERT_TRUE(own);
    ASSERT_EQ(own->size(), 2u);
    EXPECT_EQ((*own)[0].Place, 2);
    EXPECT_EQ((*own)[1].Place, 3);

    // What the club refuses reads as not sent.
    RecordEntry tooHigh = PassportEntry(settings_, 3841);
    // The club refuses a score of 3841, and a one-letter nick, and either refusal reads as not
    // sent.
    EXPECT_FALSE(SubmitRecord(client_, records_, kGidLocal, tooHigh));
    RecordEntry noOne = PassportEntry(settings_, 10);
    noOne.nick = "B";
    EXPECT_FALSE(SubmitRecord(client_, records_, kGidLocal, noOne));
    // List 61 is unknown and a missing page gives nothing, both reading as no list.
    EXPECT_FALSE(ReadTopTen(client_, records_, 61)) << "an unknown list";
    EXPECT_FALSE(ReadTopTen(client_, server_.Origin() + "/nothing.php", kGidLocal));
}

TEST(Passport, NickAndCityChecks) {
    struct Case {
        const char* nick;
        const char* city;
        bool complete;
    } const cases[] = {
        {"Anna", "Tver", true},
        {"Incognito", "Tver", false},
        {"A", "Tver", false},
        {"Anna Maria", "Tver", false},
        {"Abcdefghijklm", "Tver", false},
        {"Anna", "\xD2\xE2\xE5\xF0\xFC", true}, // a Cyrillic city is allowed
        {"Anna", "", false},
        {"Anna", "Abcdefghijklmnop", false},
    };
    for (const Case& c : cases) {
        Settings s;
        s.WorldNick = c.nick;
        s.City = c.city;
        EXPECT_EQ(PassportComplete(s), c.complete) << c.nick << " / " << c.city;
    }
}

TEST_F(RatedPlay, StatisticsCountStartsMatchesAndLikes) {
    const auto fresh = ReadStatistics(client_, settings_.StatsUrl);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Stat1, 0);
    EXPECT_EQ(fresh->Stat4, "#");

    settings_.StatsRegistered = false;
    EXPECT_FALSE(ReportProgramStart(settings_, "idd", client_));
    // Only "zdo" registers a start, and only while StatsRegistered is false. Registering sets the
    // flag, which stops a second report.
    EXPECT_TRUE(ReportProgramStart(settings_, "zdo", client_)) << "the first start is registered";
    EXPECT_TRUE(settings_.StatsRegistered);
    EXPECT_FALSE(ReportProgramStart(settings_, "zdo", client_));

    struct Case {
        MatchSide side;
        long long total;
        bool cycle;
    } const matches[] = {
        {MatchSide::Computer, 57, false},   {MatchSide::Computer, -192, true},
        {MatchSide::DuelHost, 80, false},   {MatchSide::DuelGuest, -80, true},
        {MatchSide::TableSeat1, 12, false}, {MatchSide::TableSeat2, -12, false},
    };
    for (const Case& m : matches)
        EXPECT_TRUE(AddMatchStatistics(client_, settings_.StatsUrl,
                                       StatisticsOfMatch(m.side, m.total, m.cycle, 1)));
    // A total of 193, one more than the largest a match can have, is refused.
    MatchStatistics outOfBounds = StatisticsOfMatch(MatchSide::Computer, 193, false, 1);
    EXPECT_FALSE(AddMatchStatistics(client_, settings_.StatsUrl, outOfBounds));

    settings_.LikeSent = false;
    settings_.WorldNick = "Incognito";
    // A like needs a nick other than Incognito, and LikeSent then allows no second like.
    EXPECT_FALSE(SendLike(settings_, client_)) << "a like needs a nick";
    settings_.WorldNick = "Anna";
    EXPECT_TRUE(SendLike(settings_, client_));
    EXPECT_TRUE(settings_.LikeSent);
    EXPECT_FALSE(SendLike(settings_, client_)) << "one like per installation";

    const auto read = ReadStatistics(client_, settings_.StatsUrl);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Stat1, 2);
    EXPECT_EQ(read->Stat2, 1);
    EXPECT_EQ(read->Stat3, 1);
    EXPECT_EQ(read->Stat4, "Anna");
    const std::array<long long, 12> x{2, 1, 57, 192, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(read->StatX, x) << "a duel guest and seat 2 add nothing";
    EXPECT_FALSE(ReadStatistics(client_, server_.Origin() + "/nothing.php"));
}

TEST(Coins, PlacesOfTheAccountList) {
    // Place 1 earns 25 coins, places 2 to 10 earn 10, and place 11 or place 0 earns nothing.
    const std::pair<long long, int> cases[] = {{1, 25}, {2, 10}, {10, 10}, {11, 0}, {0, 0}};
    for (const auto& [place, coins] : cases)
        EXPECT_EQ(CoinsForPlace(place), coins) << place;
}

} // namespace
} // namespace zorvan
