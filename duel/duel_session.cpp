/*
 * Runs one side of a duel over Qt sockets, with each socket wrapped in a Link that owns a
 * DuelReader. Socket signals only append bytes to the reader and queue a single Deliver call.
 * Deliver pairs the host's waiting connections on the first hello, hands the peer's messages to
 * the On handlers, and rearms the quiet timer for messages that end by silence. The held_ flag
 * keeps the peer's messages back from the handshake until MatchStarted, and epoch_ lets a delivery
 * loop notice that a handler closed or reset the session under it. Host and Join both begin with
 * Close, so each attempt starts from the idle state.
 */
#include "duel/duel_session.h"

#include "kit/socket_steps.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

namespace zorvan {

std::string PaddedPeerName(std::string_view cp1251) {
    // Longer names are cut to 20 bytes and shorter ones blank-padded, so "Mr.X" becomes those 4
    // bytes followed by 16 blanks.
    std::string name(cp1251.substr(0, kPeerNameSize));
    name.resize(kPeerNameSize, ' ');
    return name;
}

QHostAddress PeerHostAddress(const std::array<std::uint8_t, 4>& p) {
    // The first part becomes the most significant byte: {127, 0, 0, 1} gives 0x7F000001, that is
    // 127.0.0.1.
    return QHostAddress(quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3]);
}

struct DuelSession::Link {
    QTcpSocket* socket;
    DuelReader reader;
    bool gone = false;

    Link(QTcpSocket* s, DuelRole local) : socket(s), reader(local) {
        // Low delay turns off Nagle batching, so each short step message leaves at once instead of
        // waiting to be joined with the next.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    }
    ~Link() {
        socket->disconnect(); // nothing of ours listens any more
        CloseAfterWrites(socket);
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;
};

DuelSession::DuelSession(QObject* parent) : QObject(parent) {
    // The clock gives every time passed to the readers; quiet_ is single-shot and rearmed by each
    // Deliver; tick_ drives the once-a-second status check.
    clock_.start();
    quiet_.setSingleShot(true);
    connect(&quiet_, &QTimer::timeout, this, [this] { Deliver(); });
    tick_.setInterval(1000);
    connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
}

DuelSession::~DuelSession() {
    Close();
}

bool DuelSession::Host(const QHostAddress& address, quint16 port) {
    Close();
    role_ = DuelRole::kHost;
    server_ = new QTcpServer(this);
    // On failure the server is deleted and the session stays idle, as the Close above left it.
    if (!server_->listen(address, port)) {
        delete server_;
        server_ = nullptr;
        return false;
    }
    connect(server_, &QTcpServer::newConnection, this, [this] { Accept(); });
    phase_ = Phase::kWaiting;
    guestWaiting_ = false;
    noGames_ = false;
    tick_.start();
    SetStatus(Status::kExpectingPlayers);
    return true;
}

quint16 DuelSession::ListeningPort() const {
    return server_ ? server_->serverPort() : 0;
}

void DuelSession::Join(const QHostAddress& address, quint16 port) {
    Close();
    role_ = DuelRole::kGuest;
    auto* socket = new QTcpSocket(this);
    // The guest has one link from the start, so it goes straight into peer_ rather than into
    // waiting_.
    peer_ = std::make_unique<Link>(socket, DuelRole::kGuest);
    Link* link = peer_.get();
    connect(socket, &QTcpSocket::connected, this, [this, socket] {
        // The hello goes once, as soon as the connection stands.
        if (phase_ == Phase::kWaiting && role_ == DuelRole::kGuest)
            socket->write((std::string(kHelloHead) + ownName_).c_str(), kHelloSize);
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, link] { Arrived(link); });
    connect(socket, &QTcpSocket::disconnected, this, [this, link] { Gone(link); });
    connect(socket, &QTcpSocket::errorOccurred, this, [this, link] { Gone(link); });
    phase_ = Phase::kWaiting;
    guestWaiting_ = true;
    joinTarget_ = address.toString() + QLatin1Char(':') + QString::number(port);
    noGames_ = true; // shown after the first second unless the welcome came first
    tick_.start();
    SetStatus(Status::kExpectingGame);
    socket->connectToHost(address, port);
}

void DuelSession::Close() {
    // Bumping the epoch tells any DeliverFrom loop still running below a handler that its link may
    // be gone.
    ++epoch_;
    quiet_.stop();
    tick_.stop();
    if (server_) {
        server_->close();
        server_->deleteLater();
        server_ = nullptr;
    }
    waiting_.clear();
    // Resetting peer_ destroys the Link, whose destructor disconnects the socket's signals and
    // closes it.
    peer_.reset();
    phase_ = Phase::kIdle;
    status_ = Status::kNone;
    noGames_ = guestWaiting_ = joinFailed_ = false;
    joinTarget_.clear();
    matchStarted_ = held_ = lostTold_ = false;
    deliveryQueued_ = false;
}

void DuelSession::MatchStarted() {
    matchStarted_ = true;
    if (server_) server_->close(); // no second connection ever reaches the game
    // Releasing held_ and scheduling a delivery hands on any step, deal or chat that came while
    // the wait dialog was open, and a postponed loss of the peer.
    held_ = false;
    ScheduleDelivery();
}

void DuelSession::Send(std::string_view cp1251) {
    if (!peer_ || peer_->gone || peer_->socket->state() != QAbstractSocket::ConnectedState) return;
    if (peer_->socket->write(cp1251.data(), static_cast<qint64>(cp1251.size())) < 0) {
        Gone(peer_.get());
        return;
    }
    // For the host, a sent message starting with 'b' is a deal, which moves the phase to kDealt.
    if (role_ == DuelRole::kHost && !cp1251.empty() && cp1251[0] == 'b') phase_ = Phase::kDealt;
}

void DuelSession::Accept() {
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        if (phase_ != Phase::kWaiting || peer_) {
            // A guest is already paired: nobody else gets in.
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setParent(this);
        waiting_.push_back(std::make_unique<Link>(socket, DuelRole::kHost));
        Link* link = waiting_.back().get();
        connect(socket, &QTcpSocket::readyRead, this, [this, link] { Arrived(link); });
        connect(socket, &QTcpSocket::disconnected, this, [this, link] { Gone(link); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, link] { Gone(link); });
        // Bytes that came before readyRead was connected would otherwise sit unread until the next
        // signal.
        if (socket->bytesAvailable() > 0) Arrived(link);
    }
}

// Only reads; the messages are handed on from a queued call.
void DuelSession::Arrived(Link* link) {
    link->reader.Append(ReadAvailable(*link->socket), clock_.elapsed());
    ScheduleDelivery();
}

void DuelSession::Gone(Link* link) {
    // A socket may emit both errorOccurred and disconnected; this flag makes the second one do
    // nothing.
    if (link->gone) return;
    // What arrived before the close is still read first.
    if (link->socket->bytesAvailable() > 0) Arrived(link);
    // The flag is set only after the last read, so the reader is told the peer ended only once
    // nothing more can arrive.
    link->gone = true;
    ScheduleDelivery();
}

void DuelSession::ScheduleDelivery() {
    // Any number of readyRead signals before the event loop runs collapse into one Deliver.
    if (deliveryQueued_) return;
    deliveryQueued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Deliver(); }, Qt::QueuedConnection);
}

void DuelSession::Deliver() {
    deliveryQueued_ = false;
    const qint64 now = clock_.elapsed();
    // The host's connections that have not said hello yet.
    for (std::size_t i = 0; i < waiting_.size();) {
        Link& link = *waiting_[i];
        // Next is asked even after pairing so each reader keeps consuming, but a message pairs
        // only while the host still waits.
        if (const auto m = link.reader.Next(now, link.gone); m && phase_ == Phase::kWaiting) {
            Paired(link, *m);
            // Paired cleared waiting_, so the index is no longer valid.
            break; // the others are closed now
        }
        // A refused connection, one that did not start with a hello, and a closed one are removed,
        // which destroys their Link.
        if (link.reader.Refused() || link.gone) {
            waiting_.erase(waiting_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++i;
    }
    // A false answer means the session was closed or reset, so no timer is set from links that no
    // longer count.
    if (peer_ && !DeliverFrom(*peer_)) return;

    std::optional<DuelReader::Millis> due;
    for (const auto& link : waiting_)
        if (const auto d = link->reader.Deadline()) due = std::min(due.value_or(*d), *d);
    if (peer_ && !held_)
        if (const auto d = peer_->reader.Deadline()) due = std::min(due.value_or(*d), *d);
    // The extra 1 ms makes sure the quiet period has fully passed when Next is asked again: a
    // deadline of 2300 at 2000 starts the timer at 301 ms. The peer's deadline is skipped while
    // held, since its messages are not read then.
    if (due)
        quiet_.start(
            static_cast<int>(std::max<DuelReader::Millis>(0, *due - clock_.elapsed()) + 1));
}

// False when a handler closed the session or the link went away meanwhile.
bool DuelSession::DeliverFrom(Link& link) {
    const int epoch = epoch_;
    // While held, messages stay in the reader's buffer until MatchStarted resumes delivery.
    while (!held_) {
        const auto m = link.reader.Next(clock_.elapsed(), link.gone);
        if (!m) break;
        switch (m->kind) {
        case PeerMessage::Kind::kWelcome:
            // A welcome at any other time is ignored.
            if (role_ == DuelRole::kGuest && phase_ == Phase::kWaiting) Paired(link, *m);
            break;
        case PeerMessage::Kind::kStep:
            if (OnStep) OnStep(m->text);
            break;
        case PeerMessage::Kind::kDeal:
            // The guest's first deal ends its waiting.
            guestWaiting_ = false;
            if (OnDeal) OnDeal(m->text);
            break;
        case PeerMessage::Kind::kChat:
            if (OnChat) OnChat(m->text);
            break;
        case PeerMessage::Kind::kHello:
            break;
        }
        if (epoch != epoch_) return false;
    }
    if (!link.gone) return true;
    // The server is still listening here, since MatchStarted has not closed it.
    if (role_ == DuelRole::kHost && !matchStarted_) {
        // The guest left before the host pressed OK: wait for another one.
        ++epoch_;
        peer_.reset();
        held_ = false;
        phase_ = Phase::kWaiting;
        tick_.start();
        SetStatus(Status::kExpectingPlayers);
        if (OnStatus) OnStatus();
        return false;
    }
    // The loss of the peer is postponed: MatchStarted clears held_ and schedules a delivery that
    // reaches the lines below.
    if (held_) return true; // told once the guest's match has started
    // The guest's link closed before any welcome was taken.
    if (!link.reader.Paired()) {
        // The guest found no game there: no box, the status line says so at the next second.
        noGames_ = true;
        joinFailed_ = true;
        ++epoch_;
        peer_.reset();
        if (OnStatus) OnStatus();
        return false;
    }
    if (!lostTold_) {
        lostTold_ = true;
        if (OnPeerLost) OnPeerLost();
    }
    // True only if OnPeerLost did not close the session.
    return epoch == epoch_;
}

void DuelSession::Paired(Link& link, const PeerMessage& m) {
    if (role_ == DuelRole::kHost) {
        // The link is found in waiting_ by address and moved into peer_ before waiting_ is
        // cleared, which would otherwise destroy it.
        const auto it = std::find_if(waiting_.begin(), waiting_.end(),
                                     [&](const auto& l) { return l.get() == &link; });
        peer_ = std::move(*it);
        waiting_.clear(); // other callers are not this game's guest
    }
    phase_ = Phase::kPaired;
    opponentName_ = m.text;
    held_ = true; // until this side's match has started
    tick_.stop();
    // Send goes through peer_, which is set by now; the welcome is the 8-byte head plus the
    // 20-byte name.
    if (role_ == DuelRole::kHost) Send(std::string(kWelcomeHead) + ownName_);
    if (OnPaired) OnPaired();
    if (OnStatus) OnStatus();
}

void DuelSession::Tick() {
    // Join sets noGames_ at once and DeliverFrom sets it when the attempt fails, so a guest still
    // waiting at a tick sees kNoGames; a host's noGames_ stays false.
    if (phase_ == Phase::kWaiting && noGames_) SetStatus(Status::kNoGames);
}

void DuelSession::SetStatus(Status s) {
    // Setting the same status again raises no event.
    if (status_ == s) return;
    status_ = s;
    if (OnStatus) OnStatus();
}

} // namespace zorvan
