#include "server/table_server.h"

#include "game/match_messages.h"

#include <QRandomGenerator>
#include <QTcpSocket>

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
    std::string buffer;
    QTimer connectLimit;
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
    }
    sweep_.setInterval(1000);
    connect(&sweep_, &QTimer::timeout, this, [this] { CheckSeats(); });
}

// The connections outlive the tables by a moment (they are children): they must not report.
TableServer::~TableServer() {
    for (QObject* child : children())
        for (QTcpSocket* socket : child->findChildren<QTcpSocket*>())
            socket->disconnect();
}

bool TableServer::Start(const QHostAddress& address, int base) {
    if (!seats_.ClearAll() || !ports_.Listen(address, base)) return false;
    sweep_.start();
    return true;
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
}

void TableServer::Read(Connection* connection) {
    while (!connection->closed && connection->socket->bytesAvailable() > 0) {
        connection->buffer += connection->socket->read(kReadBufferBytes).toStdString();
        std::size_t at = 0;
        while (!connection->closed && connection->buffer.size() - at >= kOnlineFrameSize) {
            const std::string frame = connection->buffer.substr(at, kOnlineFrameSize);
            at += kOnlineFrameSize;
            if (connection->seat == 0)
                Bind(connection, frame);
            else
                Handle(tables_[connection->table], connection->seat, frame);
        }
        connection->buffer.erase(0, at);
    }
}

// The first frame must be the seat's "connect" with the token of its seat; anything else, and a
// seat that already has its connection, is closed without a word.
void TableServer::Bind(Connection* connection, std::string_view frame) {
    Table& table = tables_[connection->table];
    const TableFrame read = ReadTableFrame(frame);
    const int seat = read.Digit;
    if (read.Kind != TableFrameKind::kConnect || frame.back() != frame[7] ||
        table.seats[seat] != nullptr) {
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
    table.accounts[seat] = *account;
    table.tokens[seat] = QString::fromLatin1(read.Token.data(), kTableTokenSize);
    if (table.seats[1] && table.seats[2]) {
        table.referee.emplace(table.number);
        table.started = QDateTime::currentDateTimeUtc();
        Deal(table);
    }
}

void TableServer::Handle(Table& table, int seat, std::string_view frame) {
    Connection* connection = table.seats[seat];
    const TableFrame read = ReadTableFrame(frame);
    if (!table.referee) { // waiting for the other seat
        if (read.Kind == TableFrameKind::kLeave ||
            (read.Kind == TableFrameKind::kUnknown && ++connection->unknown >= kUnknownFrameLimit))
            LeaveBeforeDeal(table, seat);
        return;
    }
    switch (table.referee->Judge(seat, read)) {
    case Verdict::kIgnore:
        return;
    case Verdict::kUnknown:
        if (++connection->unknown >= kUnknownFrameLimit) Departed(table, seat);
        return;
    case Verdict::kRelay: {
        std::string relayed(frame);
        relayed.back() = static_cast<char>('0' + seat); // the colour the other side shows
        Connection* other = table.seats[3 - seat];
        if (read.Kind == TableFrameKind::kChat) {
            // Chat at a seat that does not read would pile up here without end; steps never do.
            if (other && other->socket->bytesToWrite() < kChatBacklogBytes) Send(other, relayed);
            return;
        }
        Send(other, relayed);
        if (table.referee->Phase() == TablePhase::kMatchOver && !table.recorded) {
            Record(table, 0, MatchEnding::kPlayed);
            table.recorded = true;
        }
        RestartClock(table);
        return;
    }
    case Verdict::kDeal:
        Deal(table);
        return;
    case Verdict::kFinished: {
        const std::string expected = FinalScoreStep(table.referee->MatchScore()[2]);
        if (frame.substr(0, expected.size()) != expected)
            qInfo("table %d: seat 1 reported %.11s, the table counted %s", table.number,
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

void TableServer::Deal(Table& table) {
    DealState shuffled;
    if (seeded_)
        Shuffle(shuffled, *seeded_);
    else
        Shuffle(shuffled, *QRandomGenerator::system());
    const std::string message = table.referee->StartDeal(shuffled.Deck);
    for (int seat = 1; seat <= 2; ++seat)
        Send(table.seats[seat], message);
    RestartClock(table);
}

void TableServer::RestartClock(Table& table) {
    const TablePhase phase = table.referee->Phase();
    table.clock.start(phase == TablePhase::kMatchOver  ? clock_.matchEndMs
                      : phase == TablePhase::kWaitNext ? clock_.nextRoundMs
                                                       : clock_.moveMs + clock_.graceMs);
}

void TableServer::ClockRanOut(Table& table) {
    if (!table.referee) return;
    if (table.recorded)
        Finish(table);
    else
        Forfeit(table, table.referee->SeatOnMove(), MatchEnding::kTimeOut, 'T');
}

void TableServer::Forfeit(Table& table, int loser, MatchEnding ending, char notice) {
    Record(table, loser, ending);
    if (Connection* other = table.seats[3 - loser]) Send(other, NoticeFrame(notice));
    Reset(table);
}

// The match is over and recorded: seat 2 hears of it, and the table is free again.
void TableServer::Finish(Table& table) {
    if (Connection* second = table.seats[2]) Send(second, NoticeFrame('e'));
    Reset(table);
}

// A seat goes, by its own word, by its connection or by the table service.
void TableServer::Departed(Table& table, int seat) {
    if (!table.referee) {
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
    if (connection->seat != 0) Departed(tables_[connection->table], connection->seat);
    connection->closed = true;
    connection->deleteLater();
}

// Seats the table service freed while their connection lived, and seats nobody connected to.
void TableServer::CheckSeats() {
    seats_.DropStale();
    const auto tokens = seats_.Tokens();
    if (!tokens) return;
    for (int t = 1; t <= kTableCount; ++t) {
        Table& table = tables_[t];
        if (table.recorded) continue; // its seats are free already
        if (!table.referee && table.seats[2] && !tokens->count({t, 1})) {
            LeaveBeforeDeal(table, 1); // seat 2 waits for nobody
            continue;
        }
        for (int seat = 1; seat <= 2; ++seat) {
            if (!table.seats[seat]) continue;
            const auto held = tokens->find({t, seat});
            if (held == tokens->end() || held->second != table.tokens[seat]) {
                Departed(table, seat);
                break;
            }
        }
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

void TableServer::Reset(Table& table) {
    table.clock.stop();
    for (int seat = 1; seat <= 2; ++seat)
        Close(table.seats[seat]);
    table.referee.reset();
    table.recorded = false;
    table.accounts = {};
    table.tokens = {};
}

void TableServer::Record(Table& table, int loser, MatchEnding ending) {
    const TableReferee& referee = *table.referee;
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
    if (RecordTableMatch(database_, match)) return;
    // The seats must not stay held by connections that are gone, or both players could never sit
    // again until the server restarts.
    qWarning("table %d: the match could not be recorded", table.number);
    for (int seat = 1; seat <= 2; ++seat)
        seats_.Free(table.number, seat, table.tokens[seat]);
}

} // namespace zorvan::club
