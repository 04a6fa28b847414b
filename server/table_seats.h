#pragma once
// The seats of the ten tables, kept in the database so that the web service that hands them out
// and the table server that plays them agree without sharing memory. A seat holds its account,
// the address it was taken from, the token its connection must show, and whether that
// connection is live.
#include "server/club_database.h"

#include <QString>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

namespace zorvan::club {

// A seat nobody connected to within this time after taking it is free again.
inline constexpr qint64 kConnectLimitMs = 30000;

enum class SeatAnswer { kOk, kTaken, kRefused, kFailed };

struct SeatClaim {
    int table = 0;
    int seat = 0;
    qint64 account = 0;
    QString address;
    bool sameAddressAllowed = false; // both seats may come from one address (a local club)
    bool handBack = false;           // the account's own seat is handed back with its token
};

class TableSeats {
  public:
    explicit TableSeats(ClubDatabase& database) : database_(database) {}

    // Every seat of the table empty but those of the match a server takes up again, by seat and
    // token.
    bool Clear(int table, const std::map<int, QString>& kept = {});

    // Take: a free seat, seat 1 before seat 2, one seat per account; the token on success. With
    // `handBack`, the account's own seat of this table again, with the token it holds.
    SeatAnswer Take(const SeatClaim& claim, QString* token);
    // Leave or clear: the own seat, or a stale one of somebody else; an empty seat is fine.
    SeatAnswer Leave(int table, int seat, qint64 account);

    // The seat's account when `token` is its token and no connection holds it yet; the seat is
    // then marked connected.
    std::optional<qint64> Connect(int table, int seat, std::string_view token);
    // Frees the seat while it still holds that token.
    void Free(int table, int seat, const QString& token);
    // Frees seats nobody connected to in time.
    void DropStale();
    // The token of every taken seat, by (table, seat); none when the database fails.
    std::optional<std::map<std::pair<int, int>, QString>> Tokens();
    // The text "Nick Score Kon Rating Country City Sex IP" of every taken seat of `table` (of
    // all tables for 0); none when the database fails.
    std::optional<std::map<std::pair<int, int>, QString>> Records(int table = 0);

  private:
    ClubDatabase& database_;
};

} // namespace zorvan::club
