/*
 * Drives RadioStream against a LocalStation served on this machine, waiting on its state while Qt
 * events run. One stream connects, plays and is stopped. Another runs to Ended. Dead ports and
 * missing paths fail after a wait, while non-http addresses fail at once inside Play. A stream
 * that stops receiving data reaches Stalled within its stall limit.
 */
#include "extras/radio_stream.h"
#include "local_station.h"

#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

bool WaitFor(const RadioStream& stream, RadioStream::State state, int ms = 10000) {
    // qWaitFor keeps processing events until the state matches or ms elapse. The default is ten
    // seconds. The result says whether the state was reached.
    return QTest::qWaitFor([&] { return stream.state() == state; }, ms);
}

TEST(RadioStream, ConnectsReadsAndStops) {
    LocalStation station;
    RadioStream stream;
    std::vector<RadioStream::State> seen;
    stream.OnState = [&](RadioStream::State s) { seen.push_back(s); };
    stream.Play(station.Url("/tone.wav"), 50);
    // Play returns before any network work happens, so the state is Connecting straight after the
    // call.
    EXPECT_EQ(stream.state(), RadioStream::State::Connecting); // nothing waited for
    ASSERT_TRUE(WaitFor(stream, RadioStream::State::Playing));
    ASSERT_EQ(station.requests.size(), 1u);
    EXPECT_EQ(station.requests[0], "/tone.wav");
    EXPECT_GT(stream.PositionMs(), 0);
    stream.Stop();
    EXPECT_EQ(stream.state(), RadioStream::State::Stopped);
    // At least three transitions were reported, for example Connecting, Playing and Stopped, and
    // Stopped came last.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), RadioStream::State::Stopped);
}

TEST(RadioStream, ASongPlaysToItsEnd) {
    LocalStation station;
    RadioStream stream;
    stream.Play(station.Url("/tone.wav"), 0);
    EXPECT_TRUE(WaitFor(stream, RadioStream::State::Ended));
    EXPECT_GE(stream.PositionMs(), 900);
}

TEST(RadioStream, DeadStationNotFoundAndBadAddressesFail) {
    LocalStation station;
    // Listening on port 0 gets a free port from the system. Closing the server at the end of the
    // block leaves that port with nothing behind it, so connecting there is refused.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        deadPort = probe.serverPort();
    } // nothing listens there any more
    const QString cases[] = {QStringLiteral("http://127.0.0.1:%1/live.mp3").arg(deadPort),
                             station.Url("/missing.mp3")};
    for (const QString& url : cases) {
        RadioStream stream;
        stream.Play(url, 30);
        EXPECT_TRUE(WaitFor(stream, RadioStream::State::Failed)) << url.toStdString();
    }
    for (const char* url : {"file:///etc/passwd", "", "ftp://127.0.0.1/x.mp3", "no address"}) {
        RadioStream stream;
        stream.Play(QString::fromLatin1(url), 30);
        // These addresses fail synchronously inside Play, with no event processing needed.
        EXPECT_EQ(stream.state(), RadioStream::State::Failed) << url; // refused at once
    }
}

TEST(RadioStream, AStalledStreamIsGivenUp) {
    LocalStation station;
    RadioStream stream;
    // Lowering the stall limit to one second lets the stalled path be reached well inside the
    // ten-second wait.
    stream.SetStallLimit(1000);
    stream.Play(station.Url("/stall.wav"), 30);
    EXPECT_TRUE(WaitFor(stream, RadioStream::State::Stalled));
    stream.Stop();
    EXPECT_EQ(stream.state(), RadioStream::State::Stopped);
}

} // namespace
} // namespace zorvan
