#pragma once
// The step log in the database: a run per table match from its first deal, and each step with
// its sequence number, seat and time, written before the table relays it. The runs still open
// are the matches a restarted server takes up again.
#include "server/club_database.h"
#include "server/table_run.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace zorvan::club {

struct RunStart {
    int table = 0;
    std::array<qint64, 3> accounts{}; // by seat [1..2]
    std::array<QString, 3> tokens;
    QDateTime started;
};

// What became of a step written to the log: written, refused since the writer does not hold the
// table, or not written since the database failed.
enum class StepWrite { kWritten, kNotHeld, kFailed };

struct LoggedRun {
    qint64 id = 0;
    RunStart start;
    std::vector<LoggedStep> steps; // in sequence order, the first numbered 1
};

class TableLog {
  public:
    // With an `owner`, runs begin and steps are written only while it holds the table's lease.
    explicit TableLog(ClubDatabase& database, QString owner = {})
        : database_(database), owner_(std::move(owner)) {}

    // A new run; its id, none when the database fails or the lease is not the owner's.
    std::optional<qint64> Begin(const RunStart& start);
    // Step number `seq` of the run.
    StepWrite Append(qint64 run, int seq, const LoggedStep& step);
    // The runs not yet ended, of one table or (0) of all, with their steps; none when the
    // database fails.
    std::optional<std::vector<LoggedRun>> Open(int table = 0);
    // Ends a run that leaves no record (a server that does not take matches up again).
    bool Abandon(qint64 run);

  private:
    ClubDatabase& database_;
    QString owner_;
};

// Rebuilds a logged match by replaying its steps; none when a step does not fit.
std::optional<TableRun> Rebuild(const LoggedRun& run);

} // namespace zorvan::club
