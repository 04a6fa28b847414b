// Two real match controllers play through the table server over real sockets on 127.0.0.1, with
// the server's clocks shortened so that the limits on seat 1's confirmations show in a test.
#include "server/table_server.h"

#include "game/match_messages.h"
#include "game/scoring.h"
#include "game/table_stream.h"
#include "match_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <tuple>

namespace zorvan::club {
namespace {

using test::Side;

// One player over a real socket: frames its controller sends go straight to the socket, and
// incoming bytes are split into frames, with server notices beginning 'e', 'a' or 'T' kept in
// notices and every other frame queued for the controller.
struct Client {
    Side side;
    QTcpSocket socket;
    FrameSplitter frames{true};
    std::string notices; // "e", "a", "T" as they came

    Client(int port, int seat, const QString& token) : side(seat) {
        side.view.OnSend = [this](std::string_view m) {
            socket.write(m.data(), static_cast<qint64>(m.size()));
        };
        // A read may carry part of a frame or several frames, so bytes are appended and each
        // complete frame is taken off in turn.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] {
            frames.Append(socket.readAll().toStdString());
            while (const auto frame = frames.Next()) {
                if (frame->front() == 'e' || frame->front() == 'a' || frame->front() == 'T')
                    notices += frame->front();
                else
                    side.inbox.push_back(*frame);
            }
        });
        socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
        // Waits up to five seconds; the EXPECT reports a failed connection without stopping the
        // test.
        EXPECT_TRUE(socket.waitForConnected(5000));
        // The first frame gives the seat and the token TableSeats handed out for it.
        socket.write(QByteArray::fromStdString(ConnectFrame(seat, token.toStdString())));
    }
};

// The database file lives in the temporary folder, so each test starts from an empty database.
DatabaseSettings Settings(const QTemporaryDir& folder) {
    DatabaseSettings settings;
    settings.name = folder.filePath(QStringLiteral("club.sqlite"));
    return settings;
}

class TableMatch : public ::testing::Test {
  protected:
    // Migrate builds the schema before the server opens it; the 60 s limit at match end keeps that
    // clock out of the way unless a test starts a server with a shorter one.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        QString error;
        ASSERT_TRUE(database_.Migrate(&error)) << error.toStdString();
        StartServer(60000);
    }

    // The move clock is never reached while both play; seat 1's confirmations have short limits.
    void StartServer(int matchEndMs) {
        // Port 0 leaves the base port to the system; each table's port is Base() plus the table
        // number. Calling this again replaces the server, destroying the previous one.
        TableClock clock;
        clock.moveMs = 10000;
        clock.nextRoundMs = 300;
        clock.matchEndMs = matchEndMs;
        server_ = std::make_unique<TableServer>(database_, clock, 7);
        ASSERT_TRUE(server_->Start(QHostAddress::LocalHost, 0, QStringLiteral("127.0.0.1")));
    }

    // Inserts an account with fixed filler fields and the lowercased nick as its key, and returns
    // the new row's id for TableSeats.
    qint64 Account(const QString& nick) {
        QSqlQuery query(database_.Connection());
        EXPECT_TRUE(club::Run(
            query,
            QStringLiteral("INSERT INTO accounts (nick, nick_key, pw_hash, pw_salt, pw_iterations, "
                           "city, country_key, country_code, sex, email, registered_on, "
                           "created_at) VALUES (?, ?, x'00', x'00', 1000, 'Omsk', 'Russia', "
                           "'1-001', 'W', 'a@b.c', '2026-01-01', '2026-01-01')"),
            {nick, nick.toLower()}));
        return query.lastInsertId().toLongLong();
    }

    // Both seats of `table` taken and connected, as the table service and the clients do it.
    std::pair<std::unique_ptr<Client>, std::unique_ptr<Client>> Seat(int table) {
        // The nicks carry the table number, so seating another table never repeats an account.
        TableSeats seats(database_);
        QString first, second;
        const qint64 a = Account(QStringLiteral("One%1").arg(table));
        const qint64 b = Account(QStringLiteral("Two%1").arg(table));
        // Take writes each seat's token into first and second, which the clients then send in
        // their connect frames.
        EXPECT_EQ(seats.Take({table, 1, a, QStringLiteral("127.0.0.1"), true}, &first),
                  SeatAnswer::kOk);
        EXPECT_EQ(seats.Take({table, 2, b, QStringLiteral("127.0.0.1"), true}, &second),
                  SeatAnswer::kOk);
        auto one = std::make_unique<Client>(server_->Base() + table, 1, first);
        auto two = std::make_unique<Client>(server_->Base() + table, 2, second);
        const MatchRules rules = TableRules(table);
        one->side.c.StartMatch(MatchMode::kOnlineSeat1, rules, {});
        two->side.c.StartMatch(MatchMode::kOnlineSeat2, rules, {});
        return {std::move(one), std::move(two)};
    }

    // Runs the network and both players until `done`; seat 1 confirms only while `confirms`.
    static bool Play(Client& one, Client& two, const std::function<bool()>& done,
                     const std::function<bool(const MatchState&)>& confirms) {
        // Each pass pumps Qt events for up to 5 ms, hands both controllers their queued frames,
        // checks done, then does one thing: plays a card for whichever hand waits, else lets seat
        // 1 confirm when confirms allows, else ticks both timers. After 60 s it gives up and
        // returns false.
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            while (!one.side.inbox.empty())
                one.side.Deliver();
            while (!two.side.inbox.empty())
                two.side.Deliver();
            if (done()) return true;
            MatchController& c1 = one.side.c;
            MatchController& c2 = two.side.c;
            if (HandWaitsForCard(c1.State())) {
                test::Step(c1);
            } else if (HandWaitsForCard(c2.State())) {
                test::Step(c2);
            } else if (c1.Button7Enabled() && confirms(c1.State())) {
                c1.Button7Click();
            } else {
                c1.TimerTick();
                c2.TimerTick();
            }
        }
        return false;
    }

    // outcome, loser seat (0 for none), reason, deals, total1, total2
    using Row = std::tuple<std::string, int, std::string, int, int, int>;

    // Reads the table's rows from tournament_matches in the column order of Row.
    std::vector<Row> Matches(int table) {
        QSqlQuery query(database_.Connection());
        EXPECT_TRUE(
            club::Run(query,
                      QStringLiteral("SELECT outcome, loser_seat, reason, deals, total1, total2 "
                                     "FROM tournament_matches WHERE table_no = ?"),
                      {table}));
        std::vector<Row> rows;
        while (query.next())
            rows.emplace_back(query.value(0).toString().toStdString(), query.value(1).toInt(),
                              query.value(2).toString().toStdString(), query.value(3).toInt(),
                              query.value(4).toInt(), query.value(5).toInt());
        return rows;
    }

    QTemporaryDir folder_;
    // Built from folder_, which is declared first and so is constructed first.
    ClubDatabase database_{Settings(folder_)};
    std::unique_ptr<TableServer> server_;
};

// Lets seat 1 confirm every time.
auto Always = [](const MatchState&) { return true; };

// The server's warnings while a test runs.
std::vector<std::string> warnings;
// Keeps only warnings; the list is global because a Qt message handler is a plain function.
void KeepWarnings(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) warnings.push_back(text.toStdString());
}

TEST_F(TableMatch, APlayedMatchIsRecordedAndSeatOneEndsIt) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    // At table 4 the match is twelve deals long, as the checks below show.
    auto [one, two] = Seat(4);
    // The table records the match at its last trick, before seat 1 leaves it.
    ASSERT_TRUE(Play(
        *one, *two,
        [&] {
            // Waiting on the record as well as on MatchOver makes sure the table wrote it before
            // seat 1 ends the match.
            return one->side.c.State().MatchOver && two->side.c.State().MatchOver &&
                   !Matches(4).empty();
        },
        Always));
    // Each controller keeps its own total in MatchScore[2], and the record must hold both.
    const int total1 = one->side.c.State().MatchScore[2],
              total2 = two->side.c.State().MatchScore[2];
    EXPECT_EQ(one->side.c.State().DealNo, 12);
    EXPECT_EQ(Matches(4), (std::vector<Row>{{"complete", 0, "played", 12, total1, total2}}));
    one->side.c.Button8Click(); // "o"
    // Waits for seat 2's first notice; it must be "e", and seat 1 gets none.
    ASSERT_TRUE(Play(
        *one, *two, [&] { return !two->notices.empty(); }, Always));
    EXPECT_EQ(two->notices, "e");
    EXPECT_EQ(one->notices, "");
    qInstallMessageHandler(previous);
    // No warning means seat 1's final report matched the table's record.
    EXPECT_EQ(warnings, std::vector<std::string>{}) << "seat 1's report agrees with the table";
}

// Seat 1 reports totals of its own making: the table's record stands and the operator is warned.
TEST_F(TableMatch, AFinalScoreThatDisagreesIsWarnedOf) {
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(KeepWarnings);
    auto [one, two] = Seat(6);
    ASSERT_TRUE(Play(
        *one, *two, [&] { return one->side.c.State().MatchOver && !Matches(6).empty(); }, Always));
    const int total = one->side.c.State().MatchScore[2];
    // Written straight to the socket, past the controller, with a total five more than the true
    // one so it cannot agree.
    one->socket.write(
        QByteArray::fromStdString(WireMessage(MatchMode::kOnlineSeat1, FinalScoreStep(total + 5))));
    ASSERT_TRUE(Play(
        *one, *two, [&] { return !two->notices.empty(); }, Always));
    qInstallMessageHandler(previous);
    // Exactly one warning, naming the step seat 1 reported.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("seat 1 reported " + FinalScoreStep(total + 5)), std::string::npos)
        << warnings[0];
    // The stored total for seat 1 is still the table's own.
    EXPECT_EQ(std::get<4>(Matches(6)[0]), total);
}

TEST_F(TableMatch, SeatOneThatNeverAsksForTheNextDealLoses) {
    auto [one, two] = Seat(5);
    // confirms returns false while the deal is scored, so seat 1 never asks for the next deal and
    // the 300 ms next-round clock runs out after deal 1.
    ASSERT_TRUE(Play(
        *one, *two, [&] { return !two->notices.empty(); },
        [](const MatchState& s) { return s.State != kDealScored; }));
    // Seat 2 hears of the time-out, and the match is stored as seat 1's forfeit after one deal.
    EXPECT_EQ(two->notices, "T");
    EXPECT_EQ(Matches(5),
              (std::vector<Row>{{"forfeit", 1, "timeout", 1, one->side.c.State().MatchScore[2],
                                 two->side.c.State().MatchScore[2]}}));
}

TEST_F(TableMatch, SeatTwoHearsTheEndWhenSeatOneStaysSilent) {
    // Restarts the server with a 300 ms limit at match end; Play never presses Button8, so seat 1
    // never sends its exit.
    StartServer(300);
    auto [one, two] = Seat(1);
    ASSERT_TRUE(Play(
        *one, *two, [&] { return !two->notices.empty(); }, Always));
    EXPECT_EQ(two->notices, "e");
    // Table 1 plays fourteen deals before the clock ends the match.
    EXPECT_EQ(one->side.c.State().DealNo, 14);
    ASSERT_EQ(Matches(1).size(), 1u);
    EXPECT_EQ(std::get<0>(Matches(1)[0]), "complete");
}

} // namespace
} // namespace zorvan::club
