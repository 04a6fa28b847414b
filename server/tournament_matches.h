#pragma once
// The end of a table match in the database, in one transaction: the match row, both players'
// tournament score, matches and rating, and both seats freed.
#include "server/club_database.h"

#include <QDateTime>
#include <QString>

#include <array>

namespace zorvan::club {

enum class MatchEnding { kPlayed, kLeft, kTimeOut, kIllegal };

struct TableMatch {
    int table = 0;
    std::array<qint64, 3> accounts{}; // by seat [1..2]
    std::array<QString, 3> tokens;    // the seats' tokens, to free exactly these seats
    std::array<int, 3> totals{};      // over the completed deals
    int deals = 0;                    // completed deals
    int loser = 0;                    // the seat that forfeited; 0 when played to the end
    MatchEnding ending = MatchEnding::kPlayed;
    QDateTime started;
    qint64 run = 0; // its run in the step log; 0 when it has none
    // The server that hosts the table: the match is recorded only while it holds the table's
    // lease. Empty on SQLite, where the one server hosts every table.
    QString owner;
};

bool RecordTableMatch(ClubDatabase& database, const TableMatch& match);

} // namespace zorvan::club
