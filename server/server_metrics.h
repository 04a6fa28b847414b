#pragma once
// The operator's counters in the Prometheus text format: requests by family and status, their
// latency, the database's statement time, the tables, recorded matches, refusals by limit and
// rejoins. Kept by prometheus-cpp's registry; every report may come from any thread.
#include "server/server_events.h"

#include <memory>
#include <string>

namespace zorvan::club {

class ServerMetrics : public ServerEvents {
  public:
    ServerMetrics();
    ~ServerMetrics() override;

    void Answered(std::string_view family, int status, double seconds) override;
    void Statement(double seconds) override;
    void Limited(std::string_view limit) override;
    void MatchRecorded() override;
    void Rejoined() override;
    void TookOver() override;
    void Tables(int live, int seated) override;

    // Every metric as a scraper reads it.
    std::string Text() const;

  private:
    struct Families;
    std::unique_ptr<Families> families_;
};

} // namespace zorvan::club
