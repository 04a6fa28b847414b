#include "server/table_server.h"

#include "game/match_messages.h"
#include "game/table_stream.h"
#include "server/server_events.h"

#include <QRandomGenerator>
#include <QTcpSocket>

#include <algorithm>
#include <map>
#include <utility>

namespace zorvan::club {

namespace {

// Frames that mean nothing at a table: a few are forgiven, a stream of them is not a game.
constexpr int kUnknownFrameLimit = 5;
constexpr qint64 kReadBufferBytes = 4096;
constexpr qint64 kChatBacklogBytes = 64 * 1024;

} // namespace

struct TableServer::Connection : QObject {
    QTcpSocket* socket = nullptr;
    int table = 0;
    int seat = 0; // 0 until its "connect" was accepted
    bool closed = false;
    int unknown = 0;
    FrameSplitter frames{false}; // no deals come from a client
    QTimer connectLimit;
    // Since the last bytes came; a connection that answered an ask is expected to go on doing so.
    QElapsedTimer heard;
    bool answers = false;
    std::string waiting; // its "connect" frame, while its table is not hosted here
};

TableServer::TableServer(ClubDatabase& database, TableClock clock,
                         std::optional<std::uint64_t> seed)
    : database_(database), seats_(database), clock_(clock),
      ports_([this](int table, QTcpSocket* socket) { Accept(table, socket); }) {
    if (seed) seeded_.emplace(*seed);
    for (int t = 1; t <= kTableCount; ++t) {
        Table& table = tables_[t];
        table.number = t;
        table.clock.setSingleShot(true);
        connect(&table.clock, &QTimer::timeout, this, [this, &table] { ClockRanOut(table); });
        for (int seat = 1; seat <= 2; ++seat) {
            table.away[seat].setSingleShot(true);
            connect(&table.away[seat], &QTimer::timeout, this, [this, &table, seat] {
                if (Held(table) && !table.seats[seat])
                    Forfeit(table, seat, MatchEnding::kLeft, 'a');
            });
        }
    }
    sweep_.setInterval(1000);
    connect(&sweep_, &QTimer::timeout, this, [this] {
        Expire();
        Count();
    });
    ping_.setInterval(clock_.pingMs);
    connect(&ping_, &QTimer::timeout, this, [this] { Ping(); });
}

// The connections outlive the tables by a moment (they are children): they must not report.
// The leases are given up last, once no port of this server takes a connection any more, so that
// another server takes the tables over at once rather than when their leases run out.
TableServer::~TableServer() {
    keeper_.reset();
    for (QObject* child : children())
        for (QTcpSocket* socket : child->findChildren<QTcpSocket*>())
            socket->disconnect();
    if (!leases_) return;
    for (int t = 1; t <= kTableCount; ++t)
        ports_.Shut(t);
    leases_->ReleaseAll();
}

bool TableServer::Start(const QHostAddress& address, int base, const QString& advertise) {
    if (!ports_.Listen(address, base)) return false;
    // Shut until held: a client must never reach a table that another server hosts.
    for (int t = 1; t <= kTableCount; ++t)
        ports_.Shut(t);
    leases_.emplace(database_, advertise, ports_.Base(), clock_.leaseMs);
    log_.emplace(database_, leases_->Owner());
    const auto began = std::chrono::steady_clock::now();
    const auto round = leases_->Hold();
    if (!round) return false;
    sureUntil_ = began + std::chrono::milliseconds(clock_.leaseMs);
    for (Table& table : tables_) {
        if (table.number == 0) continue;
        const bool held =
            std::find(round->held.begin(), round->held.end(), table.number) != round->held.end();
        if (held && !Take(table)) return false;
    }
    started_ = true;
    sweep_.start();
    // Only a seat that can be held needs its silence noticed: without a rejoin time a silent
    // connection is left to TCP as ever, and no client hears a new frame.
    if (clock_.pingMs > 0 && clock_.rejoinMs > 0) ping_.start();
    // The keeper's reports come to this thread; one still queued when the server goes is dropped
    // with it.
    keeper_ = std::make_unique<LeaseKeeper>(
        database_, *leases_, std::chrono::milliseconds(clock_.leaseRoundMs),
        [this](LeaseReport report) {
            QMetaObject::invokeMethod(
                this, [this, report = std::move(report)] { Leases(report); }, Qt::QueuedConnection);
        });
    return true;
}

namespace {

// A deal the table owes: the first one, or the one seat 1 asked for, when the server that hosted
// the table went before that deal was in the log.
bool DealOwed(const TableRun& run) {
    if (run.Referee().DealNo() == 0) return true;
    const std::vector<LoggedStep>& steps = run.Steps();
    return run.Referee().Phase() == TablePhase::kWaitNext && !steps.empty() &&
           steps.back().seat == 1 &&
           ReadTableFrame(steps.back().frame).Kind == TableFrameKind::kNextDeal;
}

} // namespace

// The table is this server's now. Its open match is rebuilt from its steps and waits for both
// seats as if both connections had just gone; its move clock starts afresh, since the pause of
// the servers is nobody's move. Every other seat of the table is emptied.
bool TableServer::Take(Table& table) {
    const auto runs = log_->Open(table.number);
    if (!runs) return false;
    std::map<int, QString> kept;
    for (const LoggedRun& logged : *runs) {
        std::optional<TableRun> run;
        if (clock_.rejoinMs > 0 && !table.run) run = Rebuild(logged);
        if (!run) {
            if (clock_.rejoinMs > 0)
                qWarning("table %d: the logged match %lld cannot be taken up", table.number,
                         static_cast<long long>(logged.id));
            log_->Abandon(logged.id);
            continue;
        }
        table.run = std::move(run);
        table.runId = logged.id;
        table.logged = static_cast<int>(logged.steps.size());
        table.accounts = logged.start.accounts;
        table.tokens = logged.start.tokens;
        table.started = logged.start.started;
        if (table.run->Referee().Phase() == TablePhase::kMatchOver) {
            // Its last step was logged, its record not yet written.
            const bool recorded = Record(table, 0, MatchEnding::kPlayed);
            Reset(table);
            if (!recorded) return false;
            continue;
        }
        for (int seat = 1; seat <= 2; ++seat) {
            kept[seat] = table.tokens[seat];
            table.away[seat].start(clock_.rejoinMs);
        }
        if (DealOwed(*table.run) && !Deal(table)) return false;
        RestartClock(table);
        qInfo("table %d: match %lld taken up at step %d", table.number,
              static_cast<long long>(logged.id), table.logged);
    }
    if (!seats_.Clear(table.number, kept) || !ports_.Open(table.number)) {
        Reset(table);
        return false;
    }
    table.hosted = true;
    for (const QPointer<Connection>& connection : std::exchange(table.waiting, {}))
        if (connection && !connection->closed && connection->seat == 0) {
            const std::string frame = std::move(connection->waiting);
            Bind(connection, frame);
        }
    return true;
}

// The table goes as in a crash of this server: its seats' connections are closed without a word,
// and its open match stays in the log for whoever holds the table next (this server again, when
// it still holds the lease once the database answers). Closed, not reset: a resume just sent
// still reaches its client, which would otherwise take the lost resume for a seat let go.
void TableServer::Drop(Table& table) {
    Reset(table);
    table.hosted = false;
    ports_.Shut(table.number);
}

void TableServer::DropAll() {
    for (Table& table : tables_)
        if (table.hosted) Drop(table);
}

// A lease round: tables newly held are taken up, tables another server holds now are dropped,
// idle tables above the share go to the others, and the seats are checked.
void TableServer::Leases(const LeaseReport& report) {
    if (report.round) {
        sureUntil_ = std::max(sureUntil_, report.began + std::chrono::milliseconds(clock_.leaseMs));
        for (Table& table : tables_) {
            if (table.number == 0) continue;
            const auto& held = report.round->held;
            const bool holds = std::find(held.begin(), held.end(), table.number) != held.end();
            if (holds && !table.hosted && report.began > table.released) {
                if (Take(table)) {
                    qInfo("table %d: hosted here now", table.number);
                    Events().TookOver();
                }
            } else if (!holds && table.hosted) {
                qWarning("table %d: its lease is gone; the table is given up", table.number);
                Drop(table);
            }
        }
        if (report.tokens) GiveUpIdle(report.round->share, *report.tokens);
    }
    if (report.tokens) CheckSeats(*report.tokens, report.began);
}

// More tables than the share, while other servers hold fewer: tables nobody sits at go, so that
// the others take them.
void TableServer::GiveUpIdle(int share, const std::map<std::pair<int, int>, QString>& tokens) {
    int hosted = 0;
    for (const Table& table : tables_)
        hosted += table.hosted;
    for (int t = kTableCount; t >= 1 && hosted > share; --t) {
        Table& table = tables_[t];
        if (!table.hosted || table.run || table.seats[1] || table.seats[2] ||
            tokens.count({t, 1}) || tokens.count({t, 2}))
            continue;
        Drop(table);
        table.released = std::chrono::steady_clock::now();
        leases_->Release(t);
        --hosted;
    }
}

// Leases the database has not confirmed in time may be another server's by now.
void TableServer::Expire() {
    if (!leases_ || leases_->Owner().isEmpty() || std::chrono::steady_clock::now() < sureUntil_)
        return;
    if (std::any_of(tables_.begin(), tables_.end(), [](const Table& t) { return t.hosted; })) {
        qWarning("the leases were not renewed in time; the tables are given up");
        DropAll();
    }
}

void TableServer::Accept(int table, QTcpSocket* socket) {
    auto* connection = new Connection;
    connection->setParent(this);
    connection->socket = socket;
    socket->setParent(connection);
    socket->setReadBufferSize(kReadBufferBytes);
    connection->table = table;
    connection->connectLimit.setSingleShot(true);
    connect(&connection->connectLimit, &QTimer::timeout, connection, [this, connection] {
        if (connection->seat == 0) Close(connection);
    });
    connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { Read(connection); });
    connect(socket, &QTcpSocket::disconnected, connection,
            [this, connection] { Lost(connection); });
    connection->connectLimit.start(clock_.connectMs);
    connection->heard.start();
}

void TableServer::Read(Connection* connection) {
    while (!connection->closed && connection->socket->bytesAvailable() > 0) {
        connection->frames.Append(connection->socket->read(kReadBufferBytes).toStdString());
        connection->heard.start();
        while (!connection->closed) {
            const std::optional<std::string> frame = connection->frames.Next();
            if (!frame) break;
            if (connection->seat != 0 && ReadTableFrame(*frame).Kind == TableFrameKind::kPong)
                connection->answers = true;
            else if (connection->seat == 0)
                Bind(connection, *frame);
            else
                Handle(tables_[connection->table], connection->seat, *frame);
        }
    }
}

// The first frame must be the seat's "connect" with the token of its seat; anything else, and a
// seat that already has its connection, is closed without a word.
void TableServer::Bind(Connection* connection, std::string_view frame) {
    Table& table = tables_[connection->table];
    const TableFrame read = ReadTableFrame(frame);
    const int seat = read.Digit;
    if (read.Kind != TableFrameKind::kConnect || frame.back() != frame[7]) {
        Close(connection);
        return;
    }
    // The table is being taken up here (after a fault of the database): the seat waits for it
    // within its connect limit, since a close would tell its client that the seat is gone.
    if (!table.hosted) {
        connection->waiting = std::string(frame);
        table.waiting.emplace_back(connection);
        return;
    }
    if (Held(table) && read.Token == table.tokens[seat].toStdString()) {
        Rejoin(table, seat, connection);
        return;
    }
    if (table.seats[seat] != nullptr) {
        Close(connection);
        return;
    }
    const auto account = seats_.Connect(table.number, seat, read.Token);
    if (!account) {
        Close(connection);
        return;
    }
    // The last match's end is still being told; the new players come first.
    if (table.recorded) Finish(table);
    connection->connectLimit.stop();
    connection->seat = seat;
    table.seats[seat] = connection;
    table.bound[seat] = std::chrono::steady_clock::now();
    table.accounts[seat] = *account;
    table.tokens[seat] = QString::fromLatin1(read.Token.data(), kTableTokenSize);
    if (table.seats[1] && table.seats[2]) {
        table.run.emplace(table.number);
        table.started = QDateTime::currentDateTimeUtc();
        const auto run = log_->Begin({table.number, table.accounts, table.tokens, table.started});
        if (!run) {
            qWarning("table %d: the match cannot be logged; the table is given up", table.number);
            Drop(table);
            return;
        }
        table.runId = *run;
        table.logged = 0;
        Deal(table);
    }
}

// With a rejoin time a running match waits for a seat whose connection went.
bool TableServer::Held(const Table& table) const {
    return clock_.rejoinMs > 0 && table.run && !table.recorded;
}

// The seat is back (or connects a second time: the newer connection wins). It is sent what the
// table sent it in this match, so that its client stands where the match stands.
void TableServer::Rejoin(Table& table, int seat, Connection* connection) {
    Close(table.seats[seat]);
    table.away[seat].stop();
    connection->connectLimit.stop();
    connection->seat = seat;
    table.seats[seat] = connection;
    table.bound[seat] = std::chrono::steady_clock::now();
    const TableRun& run = *table.run;
    const bool timed = table.clock.isActive() && run.Referee().SeatOnMove() != 0 &&
                       run.Referee().Phase() != TablePhase::kWaitNext;
    const int left = timed ? std::max(0, table.clock.remainingTime() - clock_.graceMs) : 0;
    Send(connection, ResumeFrame({run.Taken(seat), static_cast<int>(run.History(seat).size()),
                                  static_cast<int>(run.Chat(seat).size()), (left + 999) / 1000}));
    for (const std::string& frame : run.History(seat))
        Send(connection, frame);
    for (const std::string& frame : run.Chat(seat))
        Send(connection, frame);
    // The other seat may be away too (both are, after a restart): its notice is not in the replay.
    const QTimer& otherAway = table.away[3 - seat];
    if (!table.seats[3 - seat] && otherAway.isActive())
        Send(connection, AwayFrame(3 - seat, (otherAway.remainingTime() + 999) / 1000));
    Send(table.seats[3 - seat], BackFrame(seat));
    qInfo("table %d: seat %d is back", table.number, seat);
    Events().Rejoined();
}

// The connection went: the seat keeps its clock and has the rejoin time to come back.
void TableServer::Away(Table& table, int seat) {
    table.seats[seat] = nullptr;
    table.away[seat].start(clock_.rejoinMs);
    Send(table.seats[3 - seat], AwayFrame(seat, (clock_.rejoinMs + 999) / 1000));
    qInfo("table %d: seat %d is away", table.number, seat);
}

// The steps the run took since the last write.
StepWrite TableServer::Write(Table& table) {
    const std::vector<LoggedStep>& steps = table.run->Steps();
    while (table.logged < static_cast<int>(steps.size())) {
        const StepWrite written = log_->Append(table.runId, table.logged + 1,
                                               steps[static_cast<std::size_t>(table.logged)]);
        if (written != StepWrite::kWritten) {
            qWarning("table %d: step %d is not logged", table.number, table.logged + 1);
            return written;
        }
        ++table.logged;
    }
    return StepWrite::kWritten;
}

// Each step is in the database before it is relayed. One that is not gives the table up, since a
// step relayed but not logged would be missing from the match taken up again; when the database
// failed, every table goes at once rather than each waiting on it in turn. False when the table
// was given up.
bool TableServer::Log(Table& table) {
    switch (Write(table)) {
    case StepWrite::kWritten:
        return true;
    case StepWrite::kNotHeld:
        Drop(table);
        return false;
    case StepWrite::kFailed:
        DropAll();
        return false;
    }
    return false;
}

// The end of a match already recorded: a notice not logged changes no match.
void TableServer::LogNotice(Table& table) {
    Write(table);
}

void TableServer::Handle(Table& table, int seat, std::string_view frame) {
    Connection* connection = table.seats[seat];
    const TableFrame read = ReadTableFrame(frame);
    if (!table.run) { // waiting for the other seat
        if (read.Kind == TableFrameKind::kLeave ||
            (read.Kind == TableFrameKind::kUnknown && ++connection->unknown >= kUnknownFrameLimit))
            LeaveBeforeDeal(table, seat);
        return;
    }
    const Verdict verdict = table.run->Step(seat, frame);
    if (!Log(table)) return;
    switch (verdict) {
    case Verdict::kIgnore:
        return;
    case Verdict::kUnknown:
        if (++connection->unknown >= kUnknownFrameLimit) Departed(table, seat);
        return;
    case Verdict::kRelay: {
        const std::string relayed = Relayed(frame, seat); // the colour the other side shows
        Connection* other = table.seats[3 - seat];
        if (read.Kind == TableFrameKind::kChat) {
            // Chat at a seat that does not read would pile up here without end; steps never do.
            if (other && other->socket->bytesToWrite() < kChatBacklogBytes) Send(other, relayed);
            return;
        }
        // The last trick ends the match: it is recorded before anybody hears of it.
        if (table.run->Referee().Phase() == TablePhase::kMatchOver && !table.recorded) {
            if (!Record(table, 0, MatchEnding::kPlayed)) {
                Drop(table);
                return;
            }
            table.recorded = true;
        }
        Send(other, relayed);
        RestartClock(table);
        return;
    }
    case Verdict::kDeal:
        Deal(table);
        return;
    case Verdict::kFinished: {
        // Seat 1 reports its own total first.
        const std::string expected = FinalScoreStep(table.run->Referee().MatchScore()[1]);
        if (frame.substr(0, expected.size()) != expected)
            qWarning("table %d: seat 1 reported %.11s, the table counted %s", table.number,
                     frame.data(), expected.c_str());
        Finish(table);
        return;
    }
    case Verdict::kTimeOut:
        Forfeit(table, seat, MatchEnding::kTimeOut, 'T');
        return;
    case Verdict::kLeave:
        Departed(table, seat);
        return;
    case Verdict::kForfeit:
        Forfeit(table, seat, MatchEnding::kIllegal, 'a');
        return;
    }
}

bool TableServer::Deal(Table& table) {
    DealState shuffled;
    if (seeded_)
        Shuffle(shuffled, *seeded_);
    else
        Shuffle(shuffled, *QRandomGenerator::system());
    const std::string message = table.run->Deal(shuffled.Deck);
    if (!Log(table)) return false;
    for (int seat = 1; seat <= 2; ++seat)
        Send(table.seats[seat], message);
    RestartClock(table);
    return true;
}

void TableServer::RestartClock(Table& table) {
    const TablePhase phase = table.run->Referee().Phase();
    table.clock.start(phase == TablePhase::kMatchOver  ? clock_.matchEndMs
                      : phase == TablePhase::kWaitNext ? clock_.nextRoundMs
                                                       : clock_.moveMs + clock_.graceMs);
}

void TableServer::ClockRanOut(Table& table) {
    if (!table.run) return;
    if (table.recorded)
        Finish(table);
    else
        Forfeit(table, table.run->Referee().SeatOnMove(), MatchEnding::kTimeOut, 'T');
}

void TableServer::Forfeit(Table& table, int loser, MatchEnding ending, char notice) {
    if (!Record(table, loser, ending)) {
        Drop(table);
        return;
    }
    table.run->Notice(NoticeFrame(notice));
    LogNotice(table);
    if (Connection* other = table.seats[3 - loser]) Send(other, NoticeFrame(notice));
    Reset(table);
}

// The match is over and recorded: seat 2 hears of it, and the table is free again.
void TableServer::Finish(Table& table) {
    table.run->Notice(NoticeFrame('e'));
    LogNotice(table);
    if (Connection* second = table.seats[2]) Send(second, NoticeFrame('e'));
    Reset(table);
}

// A seat goes, by its own word, by its connection or by the table service.
void TableServer::Departed(Table& table, int seat) {
    if (!table.run) {
        LeaveBeforeDeal(table, seat);
    } else if (!table.recorded) {
        Forfeit(table, seat, MatchEnding::kLeft, 'a');
    } else if (seat == 1) {
        Finish(table);
    } else {
        Close(table.seats[2]);
    }
}

// Before the deal nothing is lost; seat 2 cannot leave a table by itself, so it goes with
// seat 1.
void TableServer::LeaveBeforeDeal(Table& table, int seat) {
    seats_.Free(table.number, seat, table.tokens[seat]);
    if (seat == 1) {
        if (const auto tokens = seats_.Tokens()) {
            const auto second = tokens->find({table.number, 2});
            if (second != tokens->end()) seats_.Free(table.number, 2, second->second);
        }
        Reset(table);
    } else {
        Close(table.seats[seat]);
    }
}

void TableServer::Lost(Connection* connection) {
    if (connection->seat != 0) {
        Table& table = tables_[connection->table];
        if (Held(table))
            Away(table, connection->seat);
        else
            Departed(table, connection->seat);
    }
    connection->closed = true;
    connection->deleteLater();
}

// Seats the table service freed while their connection lived, and seats nobody connected to.
// The tokens were read on the keeper's thread no earlier than `read`: a seat bound since is not
// judged by them.
void TableServer::CheckSeats(const std::map<std::pair<int, int>, QString>& swept,
                             std::chrono::steady_clock::time_point read) {
    const auto* tokens = &swept;
    for (int t = 1; t <= kTableCount; ++t) {
        Table& table = tables_[t];
        if (!table.hosted || table.recorded) continue; // its seats are free already
        if (!table.run && table.seats[2] && table.bound[2] < read && !tokens->count({t, 1})) {
            LeaveBeforeDeal(table, 1); // seat 2 waits for nobody
            continue;
        }
        for (int seat = 1; seat <= 2; ++seat) {
            if (!table.seats[seat] && !table.away[seat].isActive()) continue;
            if (table.seats[seat] && table.bound[seat] >= read) continue;
            const auto held = tokens->find({t, seat});
            if (held == tokens->end() || held->second != table.tokens[seat]) {
                Departed(table, seat);
                break;
            }
        }
    }
}

// Every seated connection is asked; one that answered before and has been silent for
// kSilentPings asks is stopped, not closed (a wedged peer may never take the close), and goes as
// a closed one does: the seat is held for the rejoin time.
void TableServer::Ping() {
    // A server that was itself held up (stopped, swapped out) heard nobody meanwhile: the
    // connections are given their silence afresh rather than judged by it.
    const bool late = lastPing_.isValid() && lastPing_.hasExpired(2 * clock_.pingMs);
    lastPing_.start();
    const std::string ask = PingFrame({clock_.pingMs / 1000, (clock_.rejoinMs + 999) / 1000});
    for (Table& table : tables_)
        for (int seat = 1; seat <= 2; ++seat) {
            Connection* connection = table.seats[seat];
            if (!connection) continue;
            if (late) connection->heard.start();
            if (connection->answers && connection->heard.hasExpired(kSilentPings * clock_.pingMs)) {
                qInfo("table %d: seat %d went silent", table.number, seat);
                connection->socket->disconnect(connection);
                Lost(connection);
                connection->socket->abort();
                continue;
            }
            Send(connection, ask);
        }
}

void TableServer::Send(Connection* connection, const std::string& bytes) {
    if (connection && !connection->closed)
        connection->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// What was written still goes out before the connection closes.
void TableServer::Close(Connection* connection) {
    if (!connection || connection->closed) return;
    if (connection->seat != 0) {
        tables_[connection->table].seats[connection->seat] = nullptr;
        connection->seat = 0;
    }
    connection->closed = true;
    connection->socket->disconnectFromHost();
}

// For the operator's counters, once a second with the sweep.
void TableServer::Count() const {
    int live = 0, seated = 0;
    for (int t = 1; t <= kTableCount; ++t) {
        const Table& table = tables_[t];
        live += table.run && !table.recorded;
        seated += (table.seats[1] != nullptr) + (table.seats[2] != nullptr);
    }
    Events().Tables(live, seated);
}

void TableServer::Reset(Table& table) {
    table.clock.stop();
    for (int seat = 1; seat <= 2; ++seat) {
        Close(table.seats[seat]);
        table.away[seat].stop();
    }
    table.run.reset();
    table.runId = 0;
    table.logged = 0;
    table.recorded = false;
    table.accounts = {};
    table.tokens = {};
}

// False when the match is not recorded: the table is then given up and its match taken up again
// from the log, by this server or the one that holds the table now.
bool TableServer::Record(Table& table, int loser, MatchEnding ending) {
    const TableReferee& referee = table.run->Referee();
    const TablePhase phase = referee.Phase();
    TableMatch match;
    match.table = table.number;
    match.accounts = table.accounts;
    match.tokens = table.tokens;
    match.totals = referee.MatchScore();
    match.deals = referee.DealNo() -
                  (phase == TablePhase::kWaitNext || phase == TablePhase::kMatchOver ? 0 : 1);
    match.loser = loser;
    match.ending = ending;
    match.started = table.started;
    match.run = table.runId;
    match.owner = leases_->Owner();
    if (RecordTableMatch(database_, match)) {
        Events().MatchRecorded();
        return true;
    }
    qWarning("table %d: the match could not be recorded; the table is given up", table.number);
    return false;
}

} // namespace zorvan::club
