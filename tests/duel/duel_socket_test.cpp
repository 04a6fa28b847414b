// The duel over real TCP on 127.0.0.1: two headless players play whole matches, and raw sockets
// written in chosen pieces stand in for a peer that splits, glues, probes or disappears.
#include "duel/duel_bot.h"
#include "game/deal_state.h"
#include "game/match_messages.h"
#include "game/scoring.h"
#include "tests/duel/event_wait.h"

#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace zorvan {
namespace {

using test::WaitFor;

// Every socket in these tests binds or connects to the IPv4 loopback address, so no traffic leaves
// the machine.
const QHostAddress kLoop(QHostAddress::LocalHost);

// Pads with trailing spaces, or cuts, to exactly kPeerNameSize bytes, which is the width a name
// has in the hello and welcome messages; for example "Host" becomes "Host" followed by spaces up
// to that width.
std::string Name(std::string_view n) {
    std::string s(n);
    s.resize(kPeerNameSize, ' ');
    return s;
}

// Options for a bot that joins the host on `port`; Pauses is off here, as it is for the host in
// the whole-match test.
DuelBotOptions GuestOf(quint16 port, std::string name) {
    DuelBotOptions o;
    o.Host = false;
    o.Port = port;
    o.Name = std::move(name);
    o.Pauses = false;
    return o;
}

// Wraps a DuelBot and records every line it reports plus its exit code; `code` stays -1 until
// OnDone fires, which is how the tests know the bot has finished.
struct Bot {
    std::unique_ptr<DuelBot> bot;
    std::vector<std::string> lines;
    int code = -1;

    // Both callbacks capture `this`, so a Bot has to stay where it was built for as long as the
    // bot can call them.
    explicit Bot(DuelBotOptions o) : bot(std::make_unique<DuelBot>(std::move(o))) {
        bot->OnLine = [this](const std::string& l) { lines.push_back(l); };
        bot->OnDone = [this](int c) { code = c; };
    }
    // This is a prefix match only, so With("deal") also returns any other line that begins with
    // those letters; lines come back in the order they arrived.
    std::vector<std::string> With(std::string_view prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.starts_with(prefix)) out.push_back(l);
        return out;
    }
};

// A raw peer: writes what the test says, keeps what it receives.
struct Raw {
    QTcpSocket socket;
    // Grows with each readyRead, so a message split across several reads ends up whole here.
    QByteArray received;
    // Set when the other end drops the connection; the tests poll it through WaitFor to see the
    // host turn a peer away.
    bool closed = false;

    Raw() {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
    }
    // Blocks for at most 5 seconds and returns true once the TCP connection is up, before the host
    // has handled anything on it.
    bool Connect(quint16 port) {
        socket.connectToHost(kLoop, port);
        return socket.waitForConnected(5000);
    }
    // flush sends the bytes now instead of waiting for the event loop, so each piece leaves as a
    // separate write when the test spaces the pieces out.
    void Write(std::string_view bytes) {
        socket.write(bytes.data(), static_cast<qint64>(bytes.size()));
        socket.flush();
    }
};

// Each rule set gets a fresh host and guest and must end with both bots returning code 0 after a
// full match.
TEST(DuelSockets, TwoPlayersPlayWholeMatches) {
    const MatchRules cases[] = {
        {.OrderMode = false, .AllGames = false, .LongMatch = false},
        {.OrderMode = false, .AllGames = true, .LongMatch = false},
        {.OrderMode = true, .AllGames = false, .LongMatch = false},
        {.OrderMode = true, .AllGames = false, .LongMatch = true},
    };
    // The seed goes up by one per case (5, 6, 7, 8), so each case is repeatable but the cases
    // differ from one another.
    std::uint64_t seed = 5;
    for (const MatchRules& rules : cases) {
        Bot host({.Host = true,
                  .Name = "Hostess",
                  .Seed = seed++,
                  .Rules = rules,
                  .Pauses = false,
                  .Say = "gl hf"});
        ASSERT_TRUE(host.bot->Start());
        // The guest can only learn the port once the host has started and is listening.
        const quint16 port = host.bot->Session().ListeningPort();
        Bot guest(GuestOf(port, "Гость"));
        ASSERT_TRUE(guest.bot->Start());
        // Allows one minute for both bots to finish; if either code is still -1 at that point, the
        // test fails here.
        ASSERT_TRUE(WaitFor([&] { return host.code >= 0 && guest.code >= 0; }, 60000));
        EXPECT_EQ(host.code, 0);
        EXPECT_EQ(guest.code, 0);
        EXPECT_EQ(host.With("paired"), std::vector<std::string>{"paired Гость"});
        EXPECT_EQ(guest.With("paired"), std::vector<std::string>{"paired Hostess"});
        // There is one "deal" line per deal played, so the count must equal MatchLength for these
        // rules.
        EXPECT_EQ(host.With("deal").size(), static_cast<std::size_t>(MatchLength(rules)));
        EXPECT_EQ(guest.With("deal").size(), host.With("deal").size());
        // The guest gets one chat line per deal, and the first one carries the host's Say text.
        EXPECT_EQ(guest.With("chat").size(), host.With("deal").size());
        EXPECT_EQ(guest.With("chat").front(), "chat gl hf");
        // No "message" lines means the guest was never shown an interruption box.
        EXPECT_TRUE(guest.With("message").empty());
        // The same final scores, seen from opposite seats.
        const MatchState& h = host.bot->Controller().State();
        const MatchState& g = guest.bot->Controller().State();
        // Each side numbers the seats from its own point of view, so the host's seat-1 score is
        // the guest's seat-2 score.
        EXPECT_EQ(h.MatchScore[1], g.MatchScore[2]);
        EXPECT_EQ(h.MatchScore[2], g.MatchScore[1]);
        ASSERT_EQ(host.With("match").size(), 1u);
        EXPECT_EQ(host.With("match")[0], "match score1=" + std::to_string(h.MatchScore[1]) +
                                             " score2=" + std::to_string(h.MatchScore[2]));
    }
}

// Only a socket that sends the hello gets paired; a stray HTTP request, a silent connection and a
// latecomer are all turned away.
TEST(DuelSockets, HostPairsWithTheCallerThatSaysHelloAndNobodyElse) {
    DuelSession host;
    host.SetOwnName("Host");
    std::vector<std::string> steps;
    int paired = 0;
    host.OnPaired = [&] { ++paired; };
    host.OnStep = [&](std::string_view m) { steps.emplace_back(m); };
    // Port 0 lets the system pick a free port, and ListeningPort reads it back.
    ASSERT_TRUE(host.Host(kLoop, 0));
    const quint16 port = host.ListeningPort();

    // The three peers are one that speaks another protocol, one that connects and says nothing,
    // and the real guest.
    Raw probe, silent, guest;
    ASSERT_TRUE(probe.Connect(port));
    probe.Write("GET / HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(WaitFor([&] { return probe.closed; })); // not a guest of this game
    ASSERT_TRUE(silent.Connect(port));

    // The hello arrives in three pieces.
    ASSERT_TRUE(guest.Connect(port));
    // The name contains CR LF on purpose, to check that the host keeps the raw bytes instead of
    // treating them as a line end.
    const std::string hello = std::string(kHelloHead) + Name("Guest\r\n");
    // Cuts the hello at offsets 4 and 20 and waits 30 ms between pieces, so the host has to put
    // the hello back together across separate reads.
    for (const std::string& piece : {hello.substr(0, 4), hello.substr(4, 16), hello.substr(20)}) {
        guest.Write(piece);
        QTest::qWait(30);
    }
    ASSERT_TRUE(WaitFor([&] { return paired == 1; }));
    EXPECT_EQ(host.OpponentName(), Name("Guest\r\n")); // kept as it came, for the records
    EXPECT_EQ(host.CurrentPhase(), DuelSession::Phase::kPaired);
    // Waits for the whole welcome, since it can also arrive in several reads.
    ASSERT_TRUE(WaitFor([&] { return guest.received.size() >= kWelcomeSize; }));
    EXPECT_EQ(guest.received.toStdString(), std::string(kWelcomeHead) + Name("Host"));
    // The connection that never sent a hello is closed by the host as well.
    EXPECT_TRUE(WaitFor([&] { return silent.closed; }));

    // Nobody else gets in while a guest is paired, and nothing they send counts.
    Raw late;
    ASSERT_TRUE(late.Connect(port));
    // These bytes look like a game step, yet they must never reach OnStep.
    late.Write("hh2#2");
    EXPECT_TRUE(WaitFor([&] { return late.closed; }));
    // The guest's steps are sent only after the host reports that the match has started, as in a
    // real game.
    host.MatchStarted();
    guest.Write("hh1#2");
    ASSERT_TRUE(WaitFor([&] { return !steps.empty(); }));
    // A later step of the guest marks the point by which anything else would have shown.
    guest.Write("hb002");
    ASSERT_TRUE(WaitFor([&] { return steps.size() >= 2; }));
    // Only the guest's two steps appear, in the order sent; nothing from the latecomer got
    // through.
    EXPECT_EQ(steps, (std::vector<std::string>{"hh1#2", "hb002"}));
    EXPECT_EQ(paired, 1);
}

// A guest that pairs and then leaves before the match starts sends the host back to waiting
// without an OnPeerLost, and the next guest can still pair.
TEST(DuelSockets, GuestThatLeavesBeforeTheHostsOkIsForgotten) {
    DuelSession host;
    int paired = 0, lost = 0;
    host.OnPaired = [&] { ++paired; };
    host.OnPeerLost = [&] { ++lost; };
    ASSERT_TRUE(host.Host(kLoop, 0));
    {
        // Destroyed at the closing brace, which closes its socket after pairing has happened.
        Raw first;
        ASSERT_TRUE(first.Connect(host.ListeningPort()));
        first.Write(std::string(kHelloHead) + Name("First"));
        ASSERT_TRUE(WaitFor([&] { return paired == 1; }));
    }
    ASSERT_TRUE(WaitFor([&] { return host.CurrentPhase() == DuelSession::Phase::kWaiting; }));
    EXPECT_EQ(host.CurrentStatus(), DuelSession::Status::kExpectingPlayers);
    Raw second;
    ASSERT_TRUE(second.Connect(host.ListeningPort()));
    second.Write(std::string(kHelloHead) + Name("Second"));
    ASSERT_TRUE(WaitFor([&] { return paired == 2; }));
    EXPECT_EQ(host.OpponentName(), Name("Second"));
    // A guest that leaves before the match begins does not count as a lost peer.
    EXPECT_EQ(lost, 0);
}

TEST(DuelSockets, GuestPlaysWhatCameBeforeTheHostVanished) {
    // A plain QTcpServer plays the host, so the test decides exactly which bytes the guest gets
    // and when the link drops.
    QTcpServer server;
    ASSERT_TRUE(server.listen(kLoop, 0));
    Bot guest(GuestOf(server.serverPort(), "Guest"));
    ASSERT_TRUE(guest.bot->Start());
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray hello;
    // Calling readAll inside the condition collects the hello however many reads it comes in.
    ASSERT_TRUE(WaitFor([&] {
        hello += peer->readAll();
        return hello.size() >= kHelloSize;
    }));
    EXPECT_EQ(hello.toStdString(), std::string(kHelloHead) + Name("Guest"));

    // Welcome, the first deal and "begin" in one write, then the host is gone at once.
    DealState d;
    std::mt19937_64 rng(12);
    Shuffle(d, rng);
    // Everything is sent in one buffer, so the guest itself must split the stream into welcome,
    // deal and step.
    const std::string burst =
        std::string(kWelcomeHead) + Name("Host") + DuelDealMessage(d, {}) + "hb001";
    peer->write(burst.data(), static_cast<qint64>(burst.size()));
    peer->flush();
    // Disconnects right after the flush, so the close can reach the guest together with the data.
    peer->disconnectFromHost();

    ASSERT_TRUE(WaitFor([&] { return guest.code >= 0; }));
    // After losing its host partway through, the guest bot ends with code 3, not the 0 of a
    // finished match.
    EXPECT_EQ(guest.code, 3);
    EXPECT_EQ(guest.With("paired"), std::vector<std::string>{"paired Host"});
    EXPECT_EQ(guest.With("deal"), std::vector<std::string>{"deal 1"});
    EXPECT_EQ(guest.With("message"),
              std::vector<std::string>{"message Server has interrupted game! Press OK for exit "
                                       "to the main menu..."});
    const MatchState& s = guest.bot->Controller().State();
    EXPECT_EQ(s.DealNo, 1);
    EXPECT_EQ(s.ButtonMode, 2); // "begin" was played before the loss was told
    EXPECT_FALSE(guest.bot->Controller().InMatch());
}

// Covers two ways of having no host: a refused connection, and one that is accepted and then
// closed at once. Both must end in kNoGames rather than an interruption.
TEST(DuelSockets, GuestWithoutAHostShowsThatThereAreNoGames) {
    struct Case {
        const char* name;
        bool hostAcceptsThenCloses;
    };
    for (const Case& c : {Case{"nobody listens", false}, Case{"host closes at once", true}}) {
        SCOPED_TRACE(c.name);
        QTcpServer server;
        ASSERT_TRUE(server.listen(kLoop, 0));
        const quint16 port = server.serverPort();
        // The lambda captures `server` by reference; the server lives for the whole loop
        // iteration.
        if (c.hostAcceptsThenCloses)
            QObject::connect(&server, &QTcpServer::newConnection,
                             [&] { server.nextPendingConnection()->close(); });
        else
            server.close();
        DuelSession guest;
        int lost = 0;
        guest.OnPeerLost = [&] { ++lost; };
        guest.Join(kLoop, port);
        // Right after Join, before any network result has come in, the status is already
        // kExpectingGame.
        EXPECT_EQ(guest.CurrentStatus(), DuelSession::Status::kExpectingGame);
        EXPECT_TRUE(
            WaitFor([&] { return guest.CurrentStatus() == DuelSession::Status::kNoGames; }));
        EXPECT_EQ(guest.CurrentPhase(), DuelSession::Phase::kWaiting);
        EXPECT_EQ(lost, 0); // no interruption box before pairing
    }
}

// Another server already holds the port, so Host must fail and the session must stay idle.
TEST(DuelSockets, HostThatCannotListenSaysSo) {
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(kLoop, 0));
    DuelSession host;
    EXPECT_FALSE(host.Host(kLoop, taken.serverPort()));
    EXPECT_EQ(host.CurrentPhase(), DuelSession::Phase::kIdle);
}

} // namespace
} // namespace zorvan
