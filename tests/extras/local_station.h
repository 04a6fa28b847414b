#pragma once
// A radio station on 127.0.0.1 for the tests: "/tone.wav" and every song of "/musik/" send a
// second of tone made here, "/stall.wav" its first part and then nothing while holding the
// connection, anything else 404.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <cmath>
#include <vector>

namespace zorvan {

// A second of a 440 Hz tone as a 16-bit mono WAV, made here so the test needs no files.
inline QByteArray ToneWav(int ms) {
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

class LocalStation : public QObject {
  public:
    LocalStation() {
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
        const bool whole = path == "/tone.wav" || path.startsWith("/musik/");
        if (whole || path == "/stall.wav") {
            const QByteArray body = whole ? tone : tone.left(6000);
            s->write("HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\n\r\n" + body);
            if (whole) s->disconnectFromHost();
        } else {
            s->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
            s->disconnectFromHost();
        }
    }
    QTcpServer server_;
};

} // namespace zorvan
