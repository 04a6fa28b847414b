#include "extras/radio_stream.h"

#include <QByteArray>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zorvan {
namespace {

// A second of a 440 Hz tone as a 16-bit mono WAV, made here so the test needs no files.
QByteArray ToneWav(int ms) {
    const int rate = 22050, frames = rate * ms / 1000;
    QByteArray pcm;
    for (int i = 0; i < frames; ++i) {
        const auto s = static_cast<qint16>(8000 * std::sin(i * 2 * M_PI * 440 / rate));
        pcm.append(static_cast<char>(s & 0xFF)).append(static_cast<char>((s >> 8) & 0xFF));
    }
    auto u32 = [](quint32 v) {
        QByteArray b(4, 0);
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        return b;
    };
    auto u16 = [](quint16 v) {
        QByteArray b(2, 0);
        b[0] = static_cast<char>(v & 0xFF);
        b[1] = static_cast<char>(v >> 8);
        return b;
    };
    QByteArray wav = "RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
                     u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" + u32(pcm.size());
    return wav + pcm;
}

// A radio station on 127.0.0.1: "/tone.wav" sends the whole tone, "/stall.wav" its first
// part and then nothing while holding the connection, anything else 404.
class Station : public QObject {
  public:
    Station() {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Answer(s); });
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    ++closed;
                    s->deleteLater();
                });
            }
        });
    }
    QString Url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
    }
    std::vector<QByteArray> requests;
    int closed = 0;
    QByteArray tone = ToneWav(1000);

  private:
    void Answer(QTcpSocket* s) {
        const QByteArray head = s->readAll();
        if (!head.startsWith("GET ")) return;
        const QByteArray path = head.mid(4, head.indexOf(' ', 4) - 4);
        requests.push_back(path);
        if (path == "/tone.wav" || path == "/stall.wav") {
            const QByteArray body = path == "/tone.wav" ? tone : tone.left(6000);
            s->write("HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\n\r\n" + body);
            if (path == "/tone.wav") s->disconnectFromHost();
        } else {
            s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
        }
    }
    QTcpServer server_;
};

bool WaitFor(const RadioStream& stream, RadioStream::State state, int ms = 10000) {
    return QTest::qWaitFor([&] { return stream.state() == state; }, ms);
}

TEST(RadioStream, ConnectsReadsAndStops) {
    Station station;
    RadioStream stream;
    std::vector<RadioStream::State> seen;
    stream.OnState = [&](RadioStream::State s) { seen.push_back(s); };
    stream.Play(station.Url("/tone.wav"), 50);
    EXPECT_EQ(stream.state(), RadioStream::State::Connecting); // nothing waited for
    ASSERT_TRUE(WaitFor(stream, RadioStream::State::Playing));
    ASSERT_EQ(station.requests.size(), 1u);
    EXPECT_EQ(station.requests[0], "/tone.wav");
    EXPECT_GT(stream.PositionMs(), 0);
    stream.Stop();
    EXPECT_EQ(stream.state(), RadioStream::State::Stopped);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.back(), RadioStream::State::Stopped);
}

TEST(RadioStream, ASongPlaysToItsEnd) {
    Station station;
    RadioStream stream;
    stream.Play(station.Url("/tone.wav"), 0);
    EXPECT_TRUE(WaitFor(stream, RadioStream::State::Ended));
    EXPECT_GE(stream.PositionMs(), 900);
}

TEST(RadioStream, DeadStationNotFoundAndBadAddressesFail) {
    Station station;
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
        EXPECT_EQ(stream.state(), RadioStream::State::Failed) << url; // refused at once
    }
}

TEST(RadioStream, AStalledStreamIsGivenUp) {
    Station station;
    RadioStream stream;
    stream.SetStallLimit(1000);
    stream.Play(station.Url("/stall.wav"), 30);
    EXPECT_TRUE(WaitFor(stream, RadioStream::State::Stalled));
    stream.Stop();
    EXPECT_EQ(stream.state(), RadioStream::State::Stopped);
}

} // namespace
} // namespace zorvan
