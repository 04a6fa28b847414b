#pragma once
// The club's HTTP front: every service answers on one port. Requests are handed to a pool of
// worker threads, so that a slow password derivation never holds up the requests behind it.
#include "server/club_service.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QThreadPool>

#include <functional>

class QHttpServerResponder;

namespace zorvan::club {

class ClubHttp {
  public:
    explicit ClubHttp(ClubService& service);
    ~ClubHttp();

    // The bound port (any free one for 0), or 0 when it cannot listen.
    quint16 Listen(const QHostAddress& address, quint16 port);
    QHttpServer& Server() { return server_; }

  private:
    void Answer(QThreadPool& pool, QHttpServerResponder&& responder,
                std::function<ClubReply()> work);

    ClubService& service_;
    QThreadPool pool_;
    // Requests that carry a password may need a full key derivation: they get workers of their
    // own, so a flood of them cannot keep the reads waiting.
    QThreadPool passwordPool_;
    QHttpServer server_;
};

// The caller's address as the game expects it: IPv4 text without the IPv6 mapping prefix.
QString CallerAddress(const QHostAddress& address);

} // namespace zorvan::club
