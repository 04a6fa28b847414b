#pragma once
// The game's connection to a tournament table (`CS`): connecting, the "connect" frame with the
// seat token, the phase, whole frames cut from the stream and sorted by kind. No widgets: the
// main window and the table bot both drive it.
//
// Frames are handed on from a queued call, never from inside the socket's signal, so a handler
// may run a pause or a modal box while more bytes arrive; the order of arrival is kept, and a
// loss of the connection is told only after every frame that came before it.
#include "game/table_stream.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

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

    // Events; each may be left empty.
    std::function<void(std::string_view)> OnDeal; // 97 bytes
    std::function<void(std::string_view)> OnStep; // a relayed "h" frame
    // A relayed chat text (up to its first "#") and the seat digit of its sender.
    std::function<void(std::string_view text, int seat)> OnChat;
    std::function<void(TableEnd)> OnEnd; // "e"; "a" and "T" only while the match is not over
    // The connection failed or closed while phase 1 or 2 (not after the match ended). Comes once.
    std::function<void()> OnLost;

  private:
    void Arrived();
    void Gone();
    void ScheduleDelivery();
    void Deliver();
    void Handle(const std::string& frame);
    void Drop(Phase next);

    QTcpSocket* socket_ = nullptr;
    FrameSplitter splitter_{true};
    std::deque<std::string> frames_;
    Phase phase_ = Phase::kIdle;
    int seat_ = 0;
    std::string token_;
    bool gone_ = false, lostTold_ = false, deliveryQueued_ = false;
    int epoch_ = 0; // counts closes, so that a delivery notices one made by a handler
};

} // namespace zorvan
