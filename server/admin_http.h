#pragma once
// The operator's port, apart from the club's: GET /healthz (200 while the database answers a
// read within the time-out, 503 otherwise) and GET /metrics (the counters for a scraper). Both
// are served on a thread of their own; the database is asked on another, so that a database
// that hangs never holds up either answer.
#include "server/club_database.h"
#include "server/server_metrics.h"

#include <QHostAddress>

#include <chrono>
#include <memory>

namespace zorvan::club {

class AdminHttp {
  public:
    AdminHttp(ClubDatabase& database, const ServerMetrics& metrics,
              std::chrono::milliseconds healthLimit);
    ~AdminHttp();
    AdminHttp(const AdminHttp&) = delete;
    AdminHttp& operator=(const AdminHttp&) = delete;

    // The bound port (any free one for 0), or 0 when it cannot listen.
    quint16 Listen(const QHostAddress& address, quint16 port);

    struct Admin;

  private:
    std::unique_ptr<Admin> admin_;
};

} // namespace zorvan::club
