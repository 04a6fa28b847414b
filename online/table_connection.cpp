#include "online/table_connection.h"

#include "game/match_messages.h"
#include "game/table_frames.h"
#include "kit/socket_steps.h"

#include <QTcpSocket>

namespace zorvan {

TableConnection::TableConnection(QObject* parent) : QObject(parent) {}

TableConnection::~TableConnection() {
    Close();
}

void TableConnection::Connect(const std::string& host, int port, int seat,
                              const std::string& token) {
    Close();
    seat_ = seat;
    token_ = token;
    phase_ = Phase::kConnecting;
    socket_ = new QTcpSocket(this);
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket_, &QTcpSocket::connected, this, [this] {
        phase_ = Phase::kConnected;
        socket_->write(ConnectFrame(seat_, token_).c_str(), kOnlineFrameSize);
    });
    connect(socket_, &QTcpSocket::readyRead, this, [this] { Arrived(); });
    connect(socket_, &QTcpSocket::disconnected, this, [this] { Gone(); });
    connect(socket_, &QTcpSocket::errorOccurred, this, [this] { Gone(); });
    socket_->connectToHost(QString::fromStdString(host), static_cast<quint16>(port));
}

void TableConnection::Send(std::string_view frame) {
    if (phase_ != Phase::kConnected || gone_ || !socket_) return;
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
    if (!socket_) return;
    QTcpSocket* socket = socket_;
    socket_ = nullptr;
    socket->disconnect(this);
    CloseAfterWrites(socket);
}

void TableConnection::Arrived() {
    splitter_.Append(ReadAvailable(*socket_));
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
    if (socket_) socket_->abort();
    if (matchLive && OnLost) OnLost();
}

void TableConnection::Handle(const std::string& frame) {
    switch (frame.front()) {
    case 'b':
        if (OnDeal) OnDeal(frame);
        break;
    case 'h':
        if (OnStep) OnStep(frame);
        break;
    case 's':
        if (OnChat) OnChat(ChatText(frame), frame.back() - '0');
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
    default:
        break; // a frame this side does not know
    }
}

} // namespace zorvan
