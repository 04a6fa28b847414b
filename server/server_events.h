#pragma once
// What the server tells its operator's counters: each part of the server reports here what it
// did, and the metrics (when the program sets them up) count it. Until then every report is
// dropped, so the parts and their tests need nothing of it. Plain C++.
#include <string_view>

namespace zorvan::club {

class ServerEvents {
  public:
    virtual ~ServerEvents() = default;
    // A request of `family` answered with `status` after `seconds`.
    virtual void Answered(std::string_view /*family*/, int /*status*/, double /*seconds*/) {}
    // A database statement took `seconds`, whether it succeeded or not.
    virtual void Statement(double /*seconds*/) {}
    // A request refused by the limit named `limit` (per minute, per address...).
    virtual void Limited(std::string_view /*limit*/) {}
    virtual void MatchRecorded() {}
    virtual void Rejoined() {}
    // A table this server took up after its start: another server's, or its own again.
    virtual void TookOver() {}
    // Tables with a running match, and seats whose connection is there.
    virtual void Tables(int /*live*/, int /*seated*/) {}
};

// The process's receiver; set once by the program before it serves anything.
ServerEvents& Events();
void SetEvents(ServerEvents* events);

} // namespace zorvan::club
