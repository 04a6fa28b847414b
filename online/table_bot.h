#pragma once
// A tournament player without a window: logs in, takes a seat through the table service, plays
// the match through the real table connection and match controller, with the computer player
// deciding the local seat's orders and cards. The command-line tool runs one, for tests and for
// a person to play against.
#include "computer/controller_adapter.h"
#include "game/match_controller.h"
#include "game/match_recorder.h"
#include "online/account_session.h"
#include "online/table_play.h"

#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <string>

namespace zorvan {

struct TableBotOptions {
    std::string Origin; // "http://HOST:PORT" of the club server
    std::string Nick, Password;
    bool Register = false; // create the account first (a fresh test database)
    int Table = 1, Seat = 1;
    std::uint64_t Seed = 1;
    int ThinkMs = 0;        // at least this long before each own decision
    int SeatWaitMs = 30000; // seat 2 keeps asking while seat 1 is still empty
};

class TableBot final : public QObject, private RecordingView, private MatchEndHandler {
  public:
    explicit TableBot(TableBotOptions options, QObject* parent = nullptr);

    // Logs in and takes the seat (seat 2 retries until seat 1 is taken); false with a reason
    // on a line when that fails.
    bool Start();

    // One line per event: "seated T S", "deal N", "card CODE" (its own), "chat SEAT TEXT", "end
    // KIND", "totals A B" (seat 1's total, then seat 2's), "failed WHY"; "cut" and "back" for
    // its own connection, "away SECONDS" and "returned" for the other seat's; "reseat" when the
    // seat was lost before the match began and is taken again.
    std::function<void(const std::string&)> OnLine;
    // 0 the match was played out; 3 it ended otherwise.
    std::function<void(int code)> OnDone;

  private:
    // The view's calls that act.
    void DrawDealPanel() override;
    void SetTimer(int intervalMs, bool running) override;
    void SendToPeer(std::string_view cp1251) override;
    void MoveClockTo(int player) override;
    void DealEnded() override;
    void FinishMatch(const MatchSummary& summary) override;
    void AbandonMatch(const MatchSummary& summary) override;

    bool TakeSeat();
    void Act();
    bool Thought();
    void Done(int code);
    void Line(const std::string& line) {
        if (OnLine) OnLine(line);
    }

    TableBotOptions options_;
    WebClient web_;
    AccountSession account_;
    ComputerOpponent computer_;
    MirroredOpponent lower_;
    MatchController controller_;
    TableConnection connection_;
    TablePlay table_;
    QTimer act_, clock_;
    QTimer timer_; // `Timer1`
    QElapsedTimer sinceTurn_;
    int shownDeal_ = 0;
    int reseats_ = 0;
    bool done_ = false;
};

} // namespace zorvan
