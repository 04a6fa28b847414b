#pragma once
// One side of a duel: the host's listening socket or the guest's connection, the pairing
// handshake, the connection phase and flags, the names, and the rules for losing the peer. No
// widgets: the wait dialog and the headless player both drive it and listen to its events.
//
// Every message is handed on from a queued call, never from inside the socket's own signal, so
// a handler may run a modal dialog or a pause while more bytes arrive.
#include "duel/duel_reader.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTcpServer;
class QTcpSocket;

namespace zorvan {

// Names as kept in the club file: CP1251, blank-padded to 20.
std::string PaddedPeerName(std::string_view cp1251);
// The address of four decimal parts, as ParsePeerAddress reads them.
QHostAddress PeerHostAddress(const std::array<std::uint8_t, 4>& parts);

class DuelSession : public QObject {
    Q_OBJECT

  public:
    enum class Phase : std::uint8_t { kIdle = 0, kWaiting = 1, kPaired = 2, kDealt = 3 };
    // What the wait dialog's status line says.
    enum class Status : std::uint8_t { kNone, kExpectingPlayers, kExpectingGame, kNoGames };

    explicit DuelSession(QObject* parent = nullptr);
    ~DuelSession() override;

    // The own player name (CP1251) that the hello or the welcome carries.
    void SetOwnName(std::string_view cp1251) { ownName_ = PaddedPeerName(cp1251); }

    // Host: listen; false (and idle) when the port cannot be had.
    bool Host(const QHostAddress& address, quint16 port);
    quint16 ListeningPort() const;
    // Guest: start connecting; the outcome arrives as events.
    void Join(const QHostAddress& address, quint16 port);
    // Cancel in the wait dialog, leaving the match, or the program closing: every socket is
    // closed and the session is idle; no event follows.
    void Close();
    // The match has started on this side: the host takes no further connection, and messages
    // held since the handshake are handed on.
    void MatchStarted();

    // One whole message to the peer, in a single write. Dropped when there is no peer; a
    // failed write counts as losing the peer.
    void Send(std::string_view cp1251);

    DuelRole Role() const { return role_; }
    Phase CurrentPhase() const { return phase_; }
    Status CurrentStatus() const { return status_; }
    bool NoGames() const { return noGames_; }
    // The guest's attempt is over without a game: refused, cut, or closed before the welcome.
    bool JoinFailed() const { return joinFailed_; }
    // The address and port the guest tried, as "address:port"; empty for a host.
    const QString& JoinTarget() const { return joinTarget_; }
    bool GuestWaiting() const { return guestWaiting_; }
    // The peer's name as received: 20 bytes, for the records.
    const std::string& OpponentName() const { return opponentName_; }
    bool MatchRunning() const { return matchStarted_; }

    // Events. Each may be left empty.
    std::function<void()> OnStatus; // the status line, the phase or a flag changed
    std::function<void()> OnPaired;
    std::function<void(std::string_view)> OnStep; // 5 bytes
    std::function<void(std::string_view)> OnDeal; // 100 bytes
    std::function<void(std::string_view)> OnChat; // the text after "s"
    // The peer is gone after the match started on this side (the guest: once paired). Comes
    // once, after everything it sent before has been handed on.
    std::function<void()> OnPeerLost;

  private:
    struct Link;

    void Accept();
    void Arrived(Link* link);
    void Gone(Link* link);
    void ScheduleDelivery();
    void Deliver();
    bool DeliverFrom(Link& link);
    void Paired(Link& link, const PeerMessage& m);
    void Tick();
    void SetStatus(Status s);

    QTcpServer* server_ = nullptr;
    std::vector<std::unique_ptr<Link>> waiting_; // the host's connections before a hello
    std::unique_ptr<Link> peer_;
    DuelRole role_ = DuelRole::kHost;
    Phase phase_ = Phase::kIdle;
    Status status_ = Status::kNone;
    bool noGames_ = false, guestWaiting_ = false, joinFailed_ = false;
    QString joinTarget_;
    bool matchStarted_ = false;
    bool held_ = false; // between the handshake and the start of the match
    bool deliveryQueued_ = false;
    bool lostTold_ = false;
    int epoch_ = 0; // counts Close calls, so that a delivery notices one made by a handler
    std::string ownName_ = PaddedPeerName("Mr.X");
    std::string opponentName_;
    QElapsedTimer clock_;
    QTimer quiet_; // a message that ends by quiet
    QTimer tick_;  // the wait dialog's second
};

} // namespace zorvan
