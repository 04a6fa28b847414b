#pragma once
// The game's connection to a tournament table (`CS`): connecting, the "connect" frame with the
// seat token, the phase, whole frames cut from the stream and sorted by kind. No widgets: the
// main window and the table bot both drive it.
//
// Frames are handed on from a queued call, never from inside the socket's signal, so a handler
// may run a pause or a modal box while more bytes arrive; the order of arrival is kept, and a
// loss of the connection is told only after every frame that came before it.
//
// Once the match has begun, a connection that breaks is opened again by itself (at once, then
// every RetryMs) with the same "connect" frame until RejoinMs have passed: a table that holds the
// seat answers with the resume header and what it sent, of which the frames already here are
// passed by, and the own steps the table never got are sent again. Steps sent meanwhile wait.
// A table that closes the new connection without that answer has let the seat go: a loss.
//
// A table that asks ("p") is answered, and once it has asked, a connection that stays silent for
// kSilentPings of its asks is taken for broken (a wedged table, a route gone) and opened again.
#include "game/table_stream.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class QTcpSocket;

namespace zorvan {

// How the table server ends a match: by its own frame's letter.
enum class TableEnd : char {
    kMatchEnded = 'e',
    kOpponentLeft = 'a',
    kOpponentTimeUp = 'T',
};

class TableConnection : public QObject {
  public:
    enum class Phase : std::uint8_t { kIdle = 0, kConnecting = 1, kConnected = 2, kEnded = 10 };

    explicit TableConnection(QObject* parent = nullptr);
    ~TableConnection() override;

    // Starts connecting for `seat` with the token the table service gave; phase 1. The
    // "connect" frame leaves as soon as the connection stands (phase 2).
    void Connect(const std::string& host, int port, int seat, const std::string& token);
    // One whole 20-byte frame; dropped unless connected.
    void Send(std::string_view frame);
    // The player left the seat: "disA" leaves first; phase 0.
    void Leave();
    // The own clock ran out: "TOut" leaves before the close; phase 10.
    void TimeOut();
    // The match is over on this side (after "Exit to menu"): whatever was written still leaves;
    // phase 10.
    void Finish();
    // Closes without a word; phase 0. No event follows.
    void Close();

    Phase CurrentPhase() const { return phase_; }
    int Seat() const { return seat_; }
    // The connection broke and is being opened again.
    bool Rejoining() const { return rejoining_; }
    // The table replays own steps this side never knew of (the program was started again):
    // nothing of the own side may act until the replay is over.
    bool Replaying() const { return learning_; }
    // Milliseconds left to come back while rejoining.
    int RejoinLeftMs() const;
    // Milliseconds the table still holds the seat while rejoining: by the hold the table named in
    // its asks, else by RejoinMs.
    int HoldLeftMs() const;

    int RejoinMs = 60000; // 0: a break is a loss at once
    int RetryMs = 1500;
    // Asked before each new try after the first: where the table listens now (another club
    // server may have taken it over), through the table service; false leaves the address as it is.
    std::function<bool(std::string& host, int& port)> Locate;

    // Events; each may be left empty.
    std::function<void(std::string_view)> OnDeal; // 97 bytes
    std::function<void(std::string_view)> OnStep; // a relayed "h" frame
    // A relayed chat text (up to its first "#") and the seat digit of its sender.
    std::function<void(std::string_view text, int seat)> OnChat;
    std::function<void(TableEnd)> OnEnd; // "e"; "a" and "T" only while the match is not over
    // The connection failed or closed while phase 1 or 2 (not after the match ended), and could
    // not be had again. Comes once.
    std::function<void()> OnLost;
    // The connection broke during the match and is being opened again; it is back, with the
    // seconds the table's move clock has left (0: none runs).
    std::function<void()> OnCut;
    std::function<void(int clockSeconds)> OnBack;
    // A program started again learns the match: a replay of own steps begins (true) and ends, and
    // each own step the table took comes as it stood in the match.
    std::function<void(bool)> OnReplay;
    std::function<void(std::string_view)> OnOwnStep;
    // The other seat's connection went and the table holds it `seconds`; it is back.
    std::function<void(int seat, int seconds)> OnAway;
    std::function<void(int seat)> OnReturn;

  private:
    void Open();
    void Write(std::string_view frame);
    void BeginRejoin();
    void Retry();
    void Resumed(std::string_view frame);
    bool Replayed(bool chat);
    void OwnReplayed(std::string_view frame);
    void ReplayDone();
    void Arrived();
    void Gone();
    void ScheduleDelivery();
    void Deliver();
    void Handle(const std::string& frame);
    void Drop(Phase next);
    void Asked(std::string_view frame);

    QTcpSocket* socket_ = nullptr;
    FrameSplitter splitter_{true};
    std::deque<std::string> frames_;
    Phase phase_ = Phase::kIdle;
    int seat_ = 0;
    std::string host_, token_;
    int port_ = 0;
    // The match this seat plays: from its first deal.
    bool matchBegun_ = false;
    std::vector<std::string> ownSteps_;        // sent since the first deal, chat aside
    std::vector<std::string> waitingChat_;     // written while the connection was away
    int receivedSteps_ = 0, receivedChat_ = 0; // handed on since the first deal
    // The resume: frames of the table's replay still to come, and how many of them are here.
    int replaySteps_ = 0, replayChat_ = 0, knownSteps_ = 0, knownChat_ = 0, knownOwn_ = 0;
    bool rejoining_ = false, live_ = false, reached_ = false, learning_ = false;
    int refusals_ = 0; // new connections closed without the resume header
    QElapsedTimer cutAt_;
    QTimer retry_;
    QTimer silence_; // runs once the table has asked: the longest it may stay silent
    int holdMs_ = 0; // the table's hold of a seat whose connection went, as it named it
    bool gone_ = false, lostTold_ = false, deliveryQueued_ = false;
    int epoch_ = 0; // counts closes, so that a delivery notices one made by a handler
};

} // namespace zorvan
