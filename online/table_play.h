#pragma once
// A match at a tournament table: the frames of the table connection turned into the match
// controller's calls, the first deal that starts the match, the ends the server announces, and
// the move clock. The main window and the table bot each own one and show what it reports.
#include "game/match_controller.h"
#include "online/table_connection.h"
#include "protocol/clocks.h"

#include <functional>
#include <string_view>

namespace zorvan {

class TablePlay {
  public:
    TablePlay(MatchController& controller, TableConnection& connection);

    // The seat is taken and the connection is on its way. The match starts with the first deal
    // that arrives on this connection, with `player`'s tournament figures; later deals continue
    // it, whatever the player's earlier match count.
    void Seated(int table, int seat, const MatchPlayer& player);
    int Table() const { return table_; }
    int Seat() const { return seat_; }
    bool MatchStarted() const { return started_; }

    // The match view's calls that concern the table.
    void MoveClockTo(int player);
    void DealEnded(); // no move is timed until the next deal
    // "Exit to menu" left the match: the connection ends once what was sent has left.
    void MatchLeft();
    // One second of the move timer.
    void Tick();
    const MoveClock& Clock() const { return clock_; }

    // Events; each may be left empty.
    std::function<void(bool first)> OnDeal;            // a deal started (the match, when first)
    std::function<void(std::string_view, int)> OnChat; // text and the sender's seat
    std::function<void(TableEnd)> OnEnd;               // "e", or the opponent left / timed out
    std::function<void()> OnOwnTimeUp;                 // after "TOut" was sent
    std::function<void(bool matchRunning)> OnLost;     // the connection broke for good
    // The connection broke during the match and is being opened again; it is back and play
    // goes on where it stood.
    std::function<void()> OnCut;
    std::function<void()> OnBack;
    // The other seat's connection went, and the table holds its seat `seconds`; it is back.
    std::function<void(int seconds)> OnOpponentAway;
    std::function<void()> OnOpponentBack;
    std::function<void(std::string_view sound)> OnClock; // each second: redraw, and the tick sound

  private:
    void Deal(std::string_view frame);
    void End(TableEnd what);
    void Lost();

    MatchController& controller_;
    TableConnection& connection_;
    MoveClock clock_;
    int table_ = 0, seat_ = 0;
    MatchPlayer player_;
    bool started_ = false;
};

} // namespace zorvan
