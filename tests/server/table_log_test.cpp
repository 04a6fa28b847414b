// The step log in a real database: whole matches of every table rule set played by two real
// clients through a table run whose steps go to the log; after every step the match rebuilt from
// the log alone must stand exactly where the live one stands. Runs on SQLite, and on PostgreSQL
// when a throw-away cluster is given (ZORVAN_TEST_PG="HOST PORT USER").
#include "server/table_leases.h"
#include "server/table_log.h"
#include "server/tournament_matches.h"

#include "game/match_messages.h"
#include "match_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

namespace zorvan::club {
namespace {

using test::Side;

// Everything a rebuilt match must agree on with the live one, as one text.
std::string Snapshot(const TableRun& run) {
    const TableReferee& r = run.Referee();
    const DealPlay& d = r.Deal();
    std::ostringstream s;
    s << "phase " << static_cast<int>(r.Phase()) << " deal " << r.DealNo() << " move "
      << r.SeatOnMove() << " score " << r.MatchScore()[1] << " " << r.MatchScore()[2] << " game "
      << static_cast<int>(d.Game) << " trick " << d.TrickNo << " deal score " << d.DealScore[1]
      << " " << d.DealScore[2] << " flags " << d.SecondHalfDealt << d.ThrownIn << d.EndedEarly
      << d.Over << " pos " << d.State.DeckPos << " len " << d.State.TrickLen << " leader "
      << d.State.Leader << " led " << static_cast<int>(d.State.SuitLed) << "\n";
    for (int i = 1; i <= kDeckSize; ++i)
        s << d.State.Deck[i].Code();
    for (int p = 1; p <= 2; ++p) {
        s << "\nhand " << p << " " << d.State.HandCount[p] << ":";
        for (const Card& c : d.State.Hands[p])
            s << c.Code();
        s << " trick " << d.State.TrickCards[p].Code() << " orders " << r.OrdersUsed(p).to_string();
        s << "\nseat " << p << " taken " << run.Taken(p) << " sent";
        for (const std::string& f : run.History(p))
            s << " " << f;
        s << " chat";
        for (const std::string& f : run.Chat(p))
            s << " " << f;
    }
    return s.str();
}

std::string Frame(int seat, std::string_view step) {
    return WireMessage(seat == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2, step);
}

class TableLogTest : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        DatabaseSettings settings;
        if (GetParam()) {
            const QStringList pg =
                QString::fromLocal8Bit(qgetenv("ZORVAN_TEST_PG")).split(QLatin1Char(' '));
            if (pg.size() != 3) GTEST_SKIP() << "no PostgreSQL cluster given";
            settings.driver = QStringLiteral("QPSQL");
            settings.host = pg[0];
            settings.port = pg[1].toInt();
            settings.user = pg[2];
            settings.name = QStringLiteral("postgres");
        } else {
            ASSERT_TRUE(folder_.isValid());
            settings.name = folder_.filePath(QStringLiteral("club.sqlite"));
        }
        database_ = std::make_unique<ClubDatabase>(settings);
        QString error;
        ASSERT_TRUE(database_->Migrate(&error)) << error.toStdString();
        QSqlQuery query(database_->Connection());
        for (const char* nick : {"Una", "Ivo"}) {
            ASSERT_TRUE(club::Run(query, QStringLiteral("SELECT id FROM accounts WHERE nick = ?"),
                                  {QString::fromLatin1(nick)}));
            if (query.next()) {
                accounts_.push_back(query.value(0).toLongLong());
                continue;
            }
            ASSERT_TRUE(club::Run(
                query,
                QStringLiteral("INSERT INTO accounts (nick, nick_key, pw_hash, pw_salt, "
                               "pw_iterations, city, country_key, country_code, sex, email, "
                               "registered_on, created_at) VALUES (?, ?, ?, ?, 1000, 'Omsk', "
                               "'Russia', '1-001', 'W', 'a@b.c', '2026-01-01', '2026-01-01') "
                               "RETURNING id"),
                {QString::fromLatin1(nick), QString::fromLatin1(nick).toLower(), QByteArray("x"),
                 QByteArray("y")}));
            ASSERT_TRUE(query.next());
            accounts_.push_back(query.value(0).toLongLong());
        }
    }

    // The run of `id` as a restarted server finds it.
    std::optional<LoggedRun> Open(qint64 id) {
        TableLog log(*database_);
        const auto runs = log.Open();
        if (!runs) return std::nullopt;
        for (const LoggedRun& run : *runs)
            if (run.id == id) return run;
        return std::nullopt;
    }

    QTemporaryDir folder_;
    std::unique_ptr<ClubDatabase> database_;
    std::vector<qint64> accounts_;
};

TEST_P(TableLogTest, RebuiltMatchEqualsTheLiveOneAfterEveryStep) {
    // Tables 1-3 play all fourteen games in order, 4-5 the short fixed order, 6-10 the ordered
    // match.
    for (int table : {2, 5, 7}) {
        SCOPED_TRACE("table " + std::to_string(table));
        TableLog log(*database_);
        RunStart start;
        start.table = table;
        start.accounts = {0, accounts_[0], accounts_[1]};
        start.tokens = {QString(), QStringLiteral("Aaaaaaaaaaa"), QStringLiteral("Bbbbbbbbbbb")};
        start.started = QDateTime::currentDateTimeUtc();
        const auto id = log.Begin(start);
        ASSERT_TRUE(id);
        TableRun live(table);
        int logged = 0;
        int checked = 0;
        // Each new step goes to the log, and the log alone must give the same match.
        auto logAndCompare = [&] {
            while (logged < static_cast<int>(live.Steps().size())) {
                ++logged;
                ASSERT_EQ(log.Append(*id, logged, live.Steps()[logged - 1]), StepWrite::kWritten);
            }
            const auto loaded = Open(*id);
            ASSERT_TRUE(loaded);
            const auto rebuilt = Rebuild(*loaded);
            ASSERT_TRUE(rebuilt) << "after step " << logged;
            ASSERT_EQ(Snapshot(*rebuilt), Snapshot(live)) << "after step " << logged;
            ++checked;
        };

        Side seat1(10 + table), seat2(20 + table);
        std::deque<std::string> toServer;
        seat1.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        seat2.view.OnSend = [&](std::string_view m) { toServer.emplace_back(m); };
        std::mt19937_64 rng(table);
        auto deal = [&] {
            DealState d;
            Shuffle(d, rng);
            const std::string m = live.Deal(d.Deck);
            seat1.inbox.push_back(m);
            seat2.inbox.push_back(m);
            logAndCompare();
        };
        int steps = 0;
        auto server = [&] {
            while (!toServer.empty()) {
                const std::string m = toServer.front();
                toServer.pop_front();
                const int seat = m.back() - '0';
                const Verdict verdict = live.Step(seat, m);
                if (verdict == Verdict::kDeal) {
                    deal();
                    continue;
                }
                ASSERT_TRUE(verdict == Verdict::kRelay || verdict == Verdict::kFinished) << m;
                if (verdict == Verdict::kRelay) (seat == 1 ? seat2 : seat1).inbox.push_back(m);
                logAndCompare();
                // Now and then a chat line, which the log keeps as well.
                if (++steps % 17 == 0) {
                    ASSERT_EQ(live.Step(3 - seat, Frame(3 - seat, ChatStep("Hi there"))),
                              Verdict::kRelay);
                    logAndCompare();
                }
            }
        };
        seat1.c.StartMatch(MatchMode::kOnlineSeat1, TableRules(table), {});
        seat2.c.StartMatch(MatchMode::kOnlineSeat2, TableRules(table), {});
        deal();
        test::RunPair(seat1, seat2, server);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(live.Referee().Phase(), TablePhase::kMatchOver);
        EXPECT_EQ(live.Referee().DealNo(), MatchLength(TableRules(table)));
        EXPECT_GT(checked, 100);

        // Recording the match ends its run: no restarted server takes it up, and a second
        // record of the same run is refused.
        TableMatch match;
        match.table = table;
        match.accounts = {0, accounts_[0], accounts_[1]};
        match.totals = live.Referee().MatchScore();
        match.deals = live.Referee().DealNo();
        match.started = QDateTime::currentDateTimeUtc();
        match.run = *id;
        EXPECT_TRUE(RecordTableMatch(*database_, match));
        EXPECT_FALSE(Open(*id));
        EXPECT_FALSE(RecordTableMatch(*database_, match));
    }
}

// A log that does not read as a match of its table is not taken up.
TEST_P(TableLogTest, ALogThatBreaksTheRulesIsNotRebuilt) {
    std::mt19937_64 rng(5);
    DealState d;
    Shuffle(d, rng);
    TableRun live(4);
    const std::string message = live.Deal(d.Deck);
    std::string forged = message;
    std::swap(forged[1], forged[3]); // two cards exchanged, their ranks not
    struct Case {
        const char* name;
        std::vector<LoggedStep> steps;
        bool rebuilt;
    } cases[] = {
        {"the deal and seat 1's begin", {{0, message}, {1, Frame(1, BeginStep())}}, true},
        {"a card out of turn", {{0, message}, {2, Frame(2, CardStep(1, false))}}, false},
        {"a step before any deal", {{1, Frame(1, BeginStep())}}, false},
        {"a deal that does not read", {{0, forged}}, false},
        {"a frame of no table", {{0, message}, {1, Frame(1, "xyz")}}, false},
    };
    for (const Case& c : cases) {
        LoggedRun run;
        run.start.table = 4;
        run.steps = c.steps;
        EXPECT_EQ(Rebuild(run).has_value(), c.rebuilt) << c.name;
    }
}

// Two servers on one database share the tables out, a dead server's tables are taken over, and a
// server that lost a table can neither log its steps nor record its match. On SQLite the one
// server holds every table and nothing is fenced.
TEST_P(TableLogTest, LeasesShareTheTablesOutAndFenceTheLog) {
    const auto tables = [](int first, int last) {
        std::vector<int> range;
        for (int t = first; t <= last; ++t)
            range.push_back(t);
        return range;
    };
    TableLeases a(*database_, QStringLiteral("10.0.0.1"), 8070, 1500);
    if (!GetParam()) {
        const auto round = a.Hold();
        ASSERT_TRUE(round);
        EXPECT_EQ(round->held, tables(1, 10));
        EXPECT_TRUE(a.Owner().isEmpty());
        return;
    }
    {
        QSqlQuery query(database_->Connection());
        ASSERT_TRUE(club::Run(query, QStringLiteral("DELETE FROM table_leases")));
        ASSERT_TRUE(club::Run(query, QStringLiteral("DELETE FROM table_hosts")));
    }
    TableLeases b(*database_, QStringLiteral("10.0.0.2"), 9000, 1500);
    struct Round {
        const char* name;
        TableLeases& leases;
        std::vector<int> held;
        int share;
    } rounds[] = {
        {"A alone takes every table", a, tables(1, 10), 10},
        {"B finds none free", b, {}, 5},
        {"A keeps them, and sees its share", a, tables(1, 10), 5},
    };
    for (const Round& r : rounds) {
        const auto round = r.leases.Hold();
        ASSERT_TRUE(round) << r.name;
        EXPECT_EQ(round->held, r.held) << r.name;
        EXPECT_EQ(round->share, r.share) << r.name;
    }
    for (int t = 6; t <= 10; ++t)
        ASSERT_TRUE(a.Release(t));
    EXPECT_EQ(b.Hold()->held, tables(6, 10));
    const auto holders = TableHolders(*database_);
    ASSERT_TRUE(holders);
    EXPECT_EQ(holders->at(3), std::make_pair(QStringLiteral("10.0.0.1"), 8073));
    EXPECT_EQ(holders->at(7), std::make_pair(QStringLiteral("10.0.0.2"), 9007));

    // Table 7 is B's: A begins no run there and appends no step to B's run.
    RunStart start;
    start.table = 7;
    start.accounts = {0, accounts_[0], accounts_[1]};
    start.tokens = {QString(), QStringLiteral("Aaaaaaaaaaa"), QStringLiteral("Bbbbbbbbbbb")};
    start.started = QDateTime::currentDateTimeUtc();
    TableLog logA(*database_, a.Owner()), logB(*database_, b.Owner());
    EXPECT_FALSE(logA.Begin(start));
    const auto run = logB.Begin(start);
    ASSERT_TRUE(run);
    std::mt19937_64 rng(3);
    DealState d;
    Shuffle(d, rng);
    TableRun live(7);
    const LoggedStep deal{0, live.Deal(d.Deck)};
    EXPECT_EQ(logA.Append(*run, 1, deal), StepWrite::kNotHeld);
    EXPECT_EQ(logB.Append(*run, 1, deal), StepWrite::kWritten);

    // A started again on the same address and ports has its tables back at once.
    TableLeases again(*database_, QStringLiteral("10.0.0.1"), 8070, 1500);
    EXPECT_EQ(again.Hold()->held, tables(1, 5));
    // A dies: once its leases ran out, B takes every table, and only B records table 7's match.
    QThread::msleep(1800);
    EXPECT_EQ(b.Hold()->held, tables(1, 10));
    TableMatch match;
    match.table = 7;
    match.accounts = start.accounts;
    match.tokens = start.tokens;
    match.started = start.started;
    match.run = *run;
    match.owner = a.Owner();
    EXPECT_FALSE(RecordTableMatch(*database_, match));
    match.owner = b.Owner();
    EXPECT_TRUE(RecordTableMatch(*database_, match));
    EXPECT_FALSE(RecordTableMatch(*database_, match));
}

// The cost of the log per step, by hand: --gtest_also_run_disabled_tests --gtest_filter=*Cost*
TEST_P(TableLogTest, DISABLED_CostPerStep) {
    TableLog log(*database_);
    RunStart start;
    start.table = 1;
    start.accounts = {0, accounts_[0], accounts_[1]};
    start.tokens = {QString(), QStringLiteral("Aaaaaaaaaaa"), QStringLiteral("Bbbbbbbbbbb")};
    start.started = QDateTime::currentDateTimeUtc();
    const auto id = log.Begin(start);
    ASSERT_TRUE(id);
    constexpr int kSteps = 5000;
    const std::string step = Frame(1, CardStep(3, false));
    QElapsedTimer timer;
    timer.start();
    for (int seq = 1; seq <= kSteps; ++seq)
        ASSERT_EQ(log.Append(*id, seq, {1 + seq % 2, step}), StepWrite::kWritten);
    const double us = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kSteps;
    std::printf("step log: %.1f us per step over %d steps\n", us, kSteps);
}

INSTANTIATE_TEST_SUITE_P(Databases, TableLogTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PostgreSQL" : "SQLite"; });

} // namespace
} // namespace zorvan::club
