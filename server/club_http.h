#pragma once
// The club's HTTP front: every service answers on one port. Requests are handed to a pool of
// worker threads, so that a slow password derivation never holds up the requests behind it.
// Sockets are served on a network thread of their own, and every client is bounded: what it may
// send, how long it may take, how many connections one address may hold, and what the server
// holds for it (one request at a time; files go out from disk as fast as the client reads).
#include "server/club_service.h"

#include <QByteArray>
#include <QHostAddress>
#include <QString>

#include <chrono>
#include <cstddef>
#include <memory>

namespace zorvan::club {

struct HttpLimits {
    std::size_t headerBytes = 16 * 1024;         // request line and fields; beyond: 431
    std::size_t bodyBytes = kLargestPictureBody; // declared or streamed; beyond: 413
    int idleSeconds = 30;           // waiting for a request, or for a reader to take more
    int requestSeconds = 60;        // from a request's first byte to its last
    int connectionsPerAddress = 64; // more from one address are closed at once
};

class ClubHttp {
  public:
    explicit ClubHttp(ClubService& service, HttpLimits limits = {});
    ~ClubHttp();
    ClubHttp(const ClubHttp&) = delete;
    ClubHttp& operator=(const ClubHttp&) = delete;

    // HTTPS only, with a PEM certificate chain and its private key; false (and `error`) when
    // they cannot be used together. Called before Listen; called again while it listens (a
    // renewed certificate), new connections get the new pair and open ones keep theirs.
    bool UseTls(const QByteArray& certificate, const QByteArray& key, QString* error);
    // The bound port (any free one for 0), or 0 when it cannot listen.
    quint16 Listen(const QHostAddress& address, quint16 port);
    // Stops accepting and waits, at most `limit`, for the requests already read to be answered;
    // a connection waiting for its next request is closed when the object goes.
    void Stop(std::chrono::milliseconds limit);

    struct Front;

  private:
    std::unique_ptr<Front> front_;
};

// The caller's address as the game expects it: IPv4 text without the IPv6 mapping prefix.
QString CallerAddress(const QHostAddress& address);

} // namespace zorvan::club
