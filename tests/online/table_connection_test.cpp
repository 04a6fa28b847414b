// The table connection and the match over it, against a stand-in table server on a real socket
// of 127.0.0.1 that writes exactly the bytes each case needs.
#include "game/match_messages.h"
#include "game/match_recorder.h"
#include "game/table_frames.h"
#include "online/table_play.h"

#include "../duel/event_wait.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <random>

namespace zorvan {
namespace {

using test::WaitFor;

const std::string kToken = "Ab3dE5gH9jK";

std::string Frame(std::string_view step, char seat) {
    std::string f(step);
    f.resize(kOnlineFrameSize, '#');
    f.back() = seat;
    return f;
}

std::string Deal(std::uint64_t seed) {
    DealState deal;
    std::mt19937_64 rng(seed);
    Shuffle(deal, rng);
    return TableDealMessage(deal);
}

// The table's end of one connection.
class StandIn {
  public:
    StandIn() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            peer_ = server_.nextPendingConnection();
            ++connections_;
        });
    }
    int Port() const { return server_.serverPort(); }
    bool Accepted(int connections = 1) {
        return WaitFor([&] { return connections_ >= connections; });
    }
    // The next `n` bytes the client sent; empty when they do not come.
    std::string Read(int n) {
        WaitFor([&] { return peer_->bytesAvailable() >= n; });
        return peer_->read(n).toStdString();
    }
    void Write(const std::string& bytes) {
        peer_->write(bytes.data(), static_cast<qint64>(bytes.size()));
        peer_->flush();
    }
    bool ClientClosed() {
        return WaitFor([this] { return peer_->state() == QAbstractSocket::UnconnectedState; });
    }
    void Close() { peer_->disconnectFromHost(); }

  private:
    QTcpServer server_;
    QTcpSocket* peer_ = nullptr;
    int connections_ = 0;
};

struct Events {
    std::vector<std::string> Seen;
    int Lost = 0;

    void Attach(TableConnection& c) {
        c.OnDeal = [this](std::string_view f) {
            Seen.push_back("deal " + std::to_string(f.size()));
        };
        c.OnStep = [this](std::string_view f) {
            Seen.push_back("step " + std::string(f.substr(0, 3)));
        };
        c.OnChat = [this](std::string_view t, int seat) {
            Seen.push_back("chat " + std::string(t) + " " + std::to_string(seat));
        };
        c.OnEnd = [this](TableEnd e) {
            Seen.push_back(std::string("end ") + static_cast<char>(e));
        };
        c.OnLost = [this] { ++Lost; };
        c.OnCut = [this] { Seen.push_back("cut"); };
        c.OnBack = [this](int clock) { Seen.push_back("back " + std::to_string(clock)); };
        c.OnAway = [this](int seat, int seconds) {
            Seen.push_back("away " + std::to_string(seat) + " " + std::to_string(seconds));
        };
        c.OnReturn = [this](int seat) { Seen.push_back("returned " + std::to_string(seat)); };
    }
};

TEST(TableConnection, SendsTheTokenAndReadsFramesWholeHoweverSplit) {
    StandIn table;
    TableConnection connection;
    Events events;
    events.Attach(connection);
    connection.Connect("127.0.0.1", table.Port(), 2, kToken);
    EXPECT_EQ(connection.CurrentPhase(), TableConnection::Phase::kConnecting);
    ASSERT_TRUE(table.Accepted());
    EXPECT_EQ(table.Read(20), "connect2" + kToken + "2");
    EXPECT_EQ(connection.CurrentPhase(), TableConnection::Phase::kConnected);

    // A card arrives in the same write as the deal, a chat in two parts, two frames at once.
    const std::string chat = Frame("sHello", '1');
    table.Write(Deal(1) + Frame("hh3", '1') + chat.substr(0, 7));
    table.Write(chat.substr(7) + Frame("hs00", '1') + Frame("hh5", '1'));
    ASSERT_TRUE(WaitFor([&] { return events.Seen.size() == 5; }));
    EXPECT_EQ(events.Seen, (std::vector<std::string>{"deal 97", "step hh3", "chat Hello 1",
                                                     "step hs0", "step hh5"}));
    EXPECT_EQ(events.Lost, 0);
}

TEST(TableConnection, EndsAndLosses) {
    struct Row {
        const char* name;
        std::string written; // then the table closes
        std::vector<std::string> events;
        int lost;
    };
    const Row rows[] = {
        {"match ended, then closed", NoticeFrame('e'), {"end e"}, 0},
        {"only the first end counts", NoticeFrame('a') + NoticeFrame('T'), {"end a"}, 0},
        {"time up", NoticeFrame('T'), {"end T"}, 0},
        {"closed during the match", Frame("hh1", '1'), {"step hh1"}, 1},
        {"closed before the deal", "", {}, 1},
    };
    for (const Row& r : rows) {
        StandIn table;
        TableConnection connection;
        Events events;
        events.Attach(connection);
        connection.Connect("127.0.0.1", table.Port(), 1, kToken);
        ASSERT_TRUE(table.Accepted()) << r.name;
        table.Read(20);
        if (!r.written.empty()) table.Write(r.written);
        table.Close();
        WaitFor([&] { return events.Lost > 0 || events.Seen.size() >= r.events.size() + 1; }, 500);
        EXPECT_EQ(events.Seen, r.events) << r.name;
        EXPECT_EQ(events.Lost, r.lost) << r.name;
    }
}

// A seat connected to the stand-in table, its connect frame read, retrying quickly after a cut.
struct SeatAtTable {
    StandIn table;
    TableConnection connection;
    Events events;
    explicit SeatAtTable(int seat) {
        connection.RetryMs = 50;
        events.Attach(connection);
        connection.Connect("127.0.0.1", table.Port(), seat, kToken);
        connected = table.Accepted();
        table.Read(20);
    }
    bool connected = false;
};

// After a cut the connection comes back by itself: of what the table replays only what was not
// here is handed on, and the own steps the table never took leave again, after those made while
// away.
TEST(TableConnection, ComesBackWhereTheMatchStands) {
    SeatAtTable seat(1);
    ASSERT_TRUE(seat.connected);
    StandIn& table = seat.table;
    TableConnection& connection = seat.connection;
    Events& events = seat.events;
    table.Write(Deal(1) + Frame("hh3", '2') + Frame("sHi", '2') + AwayFrame(2, 45) + BackFrame(2));
    ASSERT_TRUE(WaitFor([&] { return events.Seen.size() == 5; }));
    connection.Send(Frame("hb00", '1'));
    EXPECT_EQ(table.Read(20), Frame("hb00", '1'));
    connection.Send(Frame("hh5", '1')); // lost with the connection: the table never takes it
    table.Close();
    ASSERT_TRUE(WaitFor([&] { return connection.Rejoining(); }));
    connection.Send(Frame("hh6", '1'));
    connection.Send(Frame("sBack soon", '1'));
    ASSERT_TRUE(table.Accepted(2));
    EXPECT_EQ(table.Read(20), "connect1" + kToken + "1");
    // The table took one step of this seat (which comes back in the replay) and sent it the deal,
    // two steps and two chat lines.
    table.Write(ResumeFrame({1, 4, 2, 9}) + Deal(1) + Frame("hh3", '2') +
                OwnStepFrame(Frame("hb00", '1')) + Frame("hh7", '2') + Frame("sHi", '2') +
                Frame("sAgain", '2'));
    EXPECT_EQ(table.Read(60), Frame("hh5", '1') + Frame("hh6", '1') + Frame("sBack soon", '1'));
    ASSERT_TRUE(WaitFor([&] { return events.Seen.size() == 9; }));
    EXPECT_EQ(events.Seen, (std::vector<std::string>{"deal 97", "step hh3", "chat Hi 2",
                                                     "away 2 45", "returned 2", "cut", "back 9",
                                                     "step hh7", "chat Again 2"}));
    EXPECT_EQ(events.Lost, 0);
    EXPECT_FALSE(connection.Rejoining());
}

// A table that asks is answered at once and is expected to go on speaking: one that falls silent
// (a stopped process, a route gone) is taken for a cut, and the seconds left to come back are the
// hold the table named, not the connection's own limit.
TEST(TableConnection, AnswersTheTablesAsksAndTakesItsSilenceForACut) {
    SeatAtTable seat(2);
    ASSERT_TRUE(seat.connected);
    StandIn& table = seat.table;
    TableConnection& connection = seat.connection;
    table.Write(Deal(3) + PingFrame({1, 30}));
    EXPECT_EQ(table.Read(20), PongFrame(2));
    // Frames and asks keep it alive; then nothing more comes.
    table.Write(Frame("hb00", '1') + PingFrame({1, 30}));
    EXPECT_EQ(table.Read(20), PongFrame(2));
    EXPECT_FALSE(connection.Rejoining());
    ASSERT_TRUE(table.Accepted(2));
    EXPECT_EQ(table.Read(20), "connect2" + kToken + "2");
    EXPECT_TRUE(connection.Rejoining());
    EXPECT_GT(connection.HoldLeftMs(), 20000);
    EXPECT_LE(connection.HoldLeftMs(), 30000);
    EXPECT_EQ(seat.events.Seen, (std::vector<std::string>{"deal 97", "step hb0", "cut"}));
}

// A table that no longer holds the seat closes the new connections without a word: a loss.
TEST(TableConnection, ATableThatLetTheSeatGoIsALoss) {
    SeatAtTable seat(2);
    ASSERT_TRUE(seat.connected);
    StandIn& table = seat.table;
    Events& events = seat.events;
    table.Write(Deal(2));
    ASSERT_TRUE(WaitFor([&] { return events.Seen.size() == 1; }));
    for (int k = 1; k <= 3; ++k) {
        table.Close();
        if (k == 3) break;
        ASSERT_TRUE(table.Accepted(k + 1)) << k;
        table.Read(20);
    }
    ASSERT_TRUE(WaitFor([&] { return events.Lost == 1; }));
    EXPECT_EQ(events.Seen, (std::vector<std::string>{"deal 97", "cut"}));
}

TEST(TableConnection, RefusedConnectionIsALoss) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const int port = closed.serverPort();
    closed.close();
    TableConnection connection;
    Events events;
    events.Attach(connection);
    connection.Connect("127.0.0.1", port, 1, kToken);
    EXPECT_TRUE(WaitFor([&] { return events.Lost == 1; }));
}

// The match side: a controller behind the connection, as the window and the bot hold it.
class TableMatch : public ::testing::Test, protected RecordingView, protected MatchEndHandler {
  protected:
    TableMatch() : controller_(*this, *this, nullptr, 1), play_(controller_, connection_) {
        Record = false;
        AnimationOn = false;
        Source = &controller_.State();
        OnSend = [this](std::string_view m) { connection_.Send(m); };
    }
    void MoveClockTo(int player) override { play_.MoveClockTo(player); }
    void FinishMatch(const MatchSummary&) override {}
    void AbandonMatch(const MatchSummary&) override {}

    void Seat(int table, int seat) {
        play_.Seated(table, seat, {.MatchNo = 1});
        connection_.Connect("127.0.0.1", stand_.Port(), seat, kToken);
        ASSERT_TRUE(stand_.Accepted());
        stand_.Read(20);
    }

    StandIn stand_;
    TableConnection connection_;
    MatchController controller_;
    TablePlay play_;
};

TEST_F(TableMatch, FirstDealStartsTheMatchWithTheTablesRules) {
    std::vector<bool> deals;
    play_.OnDeal = [&](bool first) { deals.push_back(first); };
    Seat(6, 2);
    EXPECT_FALSE(controller_.InMatch()) << "no match before the deal";
    stand_.Write(Deal(7));
    ASSERT_TRUE(WaitFor([&] { return !deals.empty(); }));
    EXPECT_EQ(deals, std::vector<bool>{true});
    const MatchState& s = controller_.State();
    EXPECT_EQ(s.Mode, MatchMode::kOnlineSeat2);
    EXPECT_TRUE(s.Rules.OrderMode);
    EXPECT_EQ(s.DealNo, 1);
    EXPECT_EQ(play_.Clock().Player(), 1) << "seat 1 (the remote player here) begins the deal";
    EXPECT_EQ(play_.Clock().Seconds(), MoveClock::kMoveSeconds);
}

TEST_F(TableMatch, OwnClockRunsOutSendsTimeOutAndEndsTheMatch) {
    Seat(4, 1);
    stand_.Write(Deal(3));
    ASSERT_TRUE(WaitFor([&] { return controller_.InMatch(); }));
    ASSERT_EQ(play_.Clock().Player(), 2) << "seat 1 is the local player";
    std::vector<std::string> sounds;
    bool timeUp = false;
    play_.OnClock = [&](std::string_view sound) {
        if (!sound.empty()) sounds.emplace_back(sound);
    };
    play_.OnOwnTimeUp = [&] { timeUp = true; };
    for (int i = 0; i < MoveClock::kMoveSeconds; ++i)
        play_.Tick();
    EXPECT_TRUE(timeUp);
    // 25..8 tick "A", 7..1 tick "B", and 0 is the end.
    ASSERT_EQ(sounds.size(), 25u);
    EXPECT_EQ(sounds[17], "STimerA");
    EXPECT_EQ(sounds[18], "STimerB");
    EXPECT_EQ(stand_.Read(20), Frame("TOut", '1'));
    EXPECT_TRUE(stand_.ClientClosed());
    EXPECT_TRUE(controller_.State().MatchOver);
    EXPECT_EQ(controller_.State().State, kDealScored);
    EXPECT_TRUE(controller_.Button8Enabled());
}

TEST_F(TableMatch, OpponentLeavingEndsTheMatchOnce) {
    std::vector<TableEnd> ends;
    play_.OnEnd = [&](TableEnd e) { ends.push_back(e); };
    Seat(4, 2);
    stand_.Write(Deal(5) + NoticeFrame('a'));
    ASSERT_TRUE(WaitFor([&] { return !ends.empty(); }));
    EXPECT_EQ(ends, std::vector<TableEnd>{TableEnd::kOpponentLeft});
    EXPECT_TRUE(controller_.State().MatchOver);
    EXPECT_TRUE(controller_.Button8Enabled());
    EXPECT_EQ(play_.Clock().Player(), 0) << "both clocks stop";
    EXPECT_EQ(connection_.CurrentPhase(), TableConnection::Phase::kEnded);
}

} // namespace
} // namespace zorvan
