#include "online/table_connection.h"

#include "game/match_messages.h"
#include "game/table_frames.h"
#include "kit/socket_steps.h"

#include <QTcpSocket>

namespace zorvan {

namespace {

// A table that closes two new connections in a row without resuming has let the seat go; one
// could be a cut that met the new connection.
constexpr int kRefusalLimit = 2;

} // namespace

TableConnection::TableConnection(QObject* parent) : QObject(parent) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { Retry(); });
    silence_.setSingleShot(true);
    connect(&silence_, &QTimer::timeout, this, [this] {
        // A program that was itself held up may find the table's words waiting: read them first.
        if (!socket_ || !live_ || socket_->waitForReadyRead(0)) return;
        Gone();
    });
}

TableConnection::~TableConnection() {
    Close();
}

void TableConnection::Connect(const std::string& host, int port, int seat,
                              const std::string& token) {
    Close();
    seat_ = seat;
    host_ = host;
    port_ = port;
    token_ = token;
    holdMs_ = 0;
    phase_ = Phase::kConnecting;
    Open();
}

void TableConnection::Open() {
    reached_ = false;
    socket_ = new QTcpSocket(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        phase_ = Phase::kConnected;
        reached_ = true;
        live_ = !rejoining_; // a new connection is live once the table resumed it
        socket_->write(ConnectFrame(seat_, token_).c_str(), kOnlineFrameSize);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { Arrived(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { Gone(); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { Gone(); });
    socket_->connectToHost(QString::fromStdString(host_), static_cast<quint16>(port_));
}

int TableConnection::RejoinLeftMs() const {
    return rejoining_ ? std::max(0, RejoinMs - static_cast<int>(cutAt_.elapsed())) : 0;
}

int TableConnection::HoldLeftMs() const {
    const int hold = holdMs_ > 0 ? holdMs_ : RejoinMs;
    return rejoining_ ? std::max(0, hold - static_cast<int>(cutAt_.elapsed())) : 0;
}

// The table's ask is answered at once; it names how often it asks and how long it holds a seat.
void TableConnection::Asked(std::string_view frame) {
    const auto ping = ReadPingFrame(frame);
    if (!ping) return;
    holdMs_ = ping->HoldSeconds * 1000;
    silence_.setInterval(kSilentPings * ping->EverySeconds * 1000);
    silence_.start();
    if (socket_ && !gone_) Write(PongFrame(seat_));
}

void TableConnection::Send(std::string_view frame) {
    if (phase_ != Phase::kConnected) return;
    const bool chat = !frame.empty() && frame.front() == 's';
    if (matchBegun_ && !chat) ownSteps_.emplace_back(frame);
    if (!live_ || gone_ || !socket_) {
        if (matchBegun_ && chat) waitingChat_.emplace_back(frame);
        return;
    }
    Write(frame);
}

void TableConnection::Write(std::string_view frame) {
    socket_->write(frame.data(), static_cast<qint64>(frame.size()));
}

void TableConnection::Leave() {
    Send(WireMessage(seat_ == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2, LeaveStep()));
    Drop(Phase::kIdle);
}

void TableConnection::TimeOut() {
    Send(
        WireMessage(seat_ == 1 ? MatchMode::kOnlineSeat1 : MatchMode::kOnlineSeat2, TimeOutStep()));
    Drop(Phase::kEnded);
}

void TableConnection::Finish() {
    Drop(Phase::kEnded);
}

void TableConnection::Close() {
    Drop(Phase::kIdle);
}

void TableConnection::Drop(Phase next) {
    ++epoch_;
    phase_ = next;
    frames_.clear();
    splitter_ = FrameSplitter(true);
    gone_ = false;
    lostTold_ = false;
    matchBegun_ = rejoining_ = live_ = learning_ = false;
    ownSteps_.clear();
    waitingChat_.clear();
    receivedSteps_ = receivedChat_ = 0;
    replaySteps_ = replayChat_ = knownSteps_ = knownChat_ = knownOwn_ = 0;
    refusals_ = 0;
    retry_.stop();
    silence_.stop();
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    CloseAfterWrites(socket);
}

// The frames still queued are kept: they came before the break and are handed on in order.
void TableConnection::BeginRejoin() {
    if (socket_) {
        QTcpSocket* socket = socket_;
        socket_ = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    splitter_ = FrameSplitter(true);
    gone_ = lostTold_ = live_ = false;
    silence_.stop();
    if (!rejoining_) {
        rejoining_ = true;
        refusals_ = 0;
        cutAt_.start();
        if (OnCut) OnCut();
        if (!rejoining_) return; // the handler ended the match
        Open();
        return;
    }
    retry_.start(std::min(RetryMs, RejoinLeftMs()));
}

void TableConnection::Retry() {
    if (!rejoining_ || socket_) return;
    if (RejoinLeftMs() <= 0 || refusals_ >= kRefusalLimit) {
        rejoining_ = false;
        if (OnLost) OnLost();
        return;
    }
    if (Locate) {
        std::string host = host_;
        int port = port_;
        // A table found somewhere else is a new server: its refusals are counted afresh.
        if (Locate(host, port) && (host != host_ || port != port_)) {
            host_ = host;
            port_ = port;
            refusals_ = 0;
        }
    }
    Open();
}

// The table holds the seat again: what it replays that is here already is passed by, and the
// own steps it never got leave again.
void TableConnection::Resumed(std::string_view frame) {
    const auto header = ReadResumeFrame(frame);
    // A program started again hears it on its first connection.
    if (!header || (!rejoining_ && matchBegun_)) return;
    const int own = static_cast<int>(ownSteps_.size());
    if (header->Sent < receivedSteps_ + std::min(own, header->Taken)) {
        // The table knows less than this side has seen: it cannot stand there.
        Drop(Phase::kIdle);
        if (OnLost) OnLost();
        return;
    }
    rejoining_ = false;
    live_ = true;
    refusals_ = 0;
    replaySteps_ = header->Sent;
    replayChat_ = header->Chat;
    knownSteps_ = receivedSteps_;
    knownChat_ = receivedChat_;
    knownOwn_ = own;
    for (int k = header->Taken; k < own; ++k)
        Write(ownSteps_[static_cast<std::size_t>(k)]);
    for (const std::string& chat : waitingChat_)
        Write(chat);
    waitingChat_.clear();
    if (OnBack) OnBack(header->ClockSeconds);
    learning_ = header->Taken > own;
    if (learning_ && OnReplay) OnReplay(true);
    ReplayDone();
}

// An own step of the replay: passed by when this side made it, else learnt.
void TableConnection::OwnReplayed(std::string_view frame) {
    if (replaySteps_ == 0) return; // only a replay holds own steps
    --replaySteps_;
    if (knownOwn_ > 0) {
        --knownOwn_;
    } else {
        ownSteps_.push_back(StepOfOwnFrame(frame, seat_));
        if (OnOwnStep) OnOwnStep(ownSteps_.back());
    }
    ReplayDone();
}

void TableConnection::ReplayDone() {
    if (!learning_ || replaySteps_ > 0 || replayChat_ > 0) return;
    learning_ = false;
    if (OnReplay) OnReplay(false);
}

// True when a frame of the table's replay is here already and is passed by.
bool TableConnection::Replayed(bool chat) {
    int& replay = chat ? replayChat_ : replaySteps_;
    int& known = chat ? knownChat_ : knownSteps_;
    if (replay == 0) return false;
    --replay;
    if (known == 0) return false;
    --known;
    return true;
}

void TableConnection::Arrived() {
    splitter_.Append(ReadAvailable(*socket_));
    if (silence_.interval() > 0) silence_.start(); // the table has asked before: it still speaks
    while (auto frame = splitter_.Next())
        frames_.push_back(std::move(*frame));
    ScheduleDelivery();
}

void TableConnection::Gone() {
    if (gone_ || !socket_) return;
    // What arrived before the close is still read first.
    if (socket_->bytesAvailable() > 0) Arrived();
    gone_ = true;
    ScheduleDelivery();
}

void TableConnection::ScheduleDelivery() {
    if (deliveryQueued_) return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void TableConnection::Deliver() {
    deliveryQueued_ = false;
    const int epoch = epoch_;
    while (!frames_.empty()) {
        const std::string frame = std::move(frames_.front());
        frames_.pop_front();
        Handle(frame);
        if (epoch != epoch_) return;
    }
    if (!gone_ || lostTold_) return;
    lostTold_ = true;
    const bool matchLive = phase_ == Phase::kConnecting || phase_ == Phase::kConnected;
    if (matchLive && RejoinMs > 0 && (matchBegun_ || rejoining_)) {
        if (rejoining_ && reached_) ++refusals_;
        BeginRejoin();
        return;
    }
    if (socket_) socket_->abort();
    if (matchLive && OnLost) OnLost();
}

void TableConnection::Handle(const std::string& frame) {
    switch (frame.front()) {
    case 'b':
        if (!Replayed(false)) {
            matchBegun_ = true;
            ++receivedSteps_;
            if (OnDeal) OnDeal(frame);
        }
        ReplayDone();
        break;
    case 'h':
        if (!Replayed(false)) {
            ++receivedSteps_;
            if (OnStep) OnStep(frame);
        }
        ReplayDone();
        break;
    case 's':
        if (!Replayed(true)) {
            ++receivedChat_;
            if (OnChat) OnChat(ChatText(frame), frame.back() - '0');
        }
        ReplayDone();
        break;
    case 'O':
        OwnReplayed(frame);
        break;
    case 'e':
        phase_ = Phase::kEnded;
        if (OnEnd) OnEnd(TableEnd::kMatchEnded);
        break;
    case 'a':
    case 'T':
        if (phase_ == Phase::kEnded) break;
        phase_ = Phase::kEnded;
        if (OnEnd) OnEnd(static_cast<TableEnd>(frame.front()));
        break;
    case 'R':
        Resumed(frame);
        break;
    case 'w':
        if (OnAway)
            OnAway(frame[1] - '0',
                   (frame[2] - '0') * 100 + (frame[3] - '0') * 10 + (frame[4] - '0'));
        break;
    case 'W':
        if (OnReturn) OnReturn(frame[1] - '0');
        break;
    case 'p':
        Asked(frame);
        break;
    default:
        break; // a frame this side does not know
    }
}

} // namespace zorvan
