#pragma once
// The online tournament in the main window: the tournament window from the menu, the table
// connection, the match at the table with its move timers and chat, and the ways it ends.
#include "online/table_connection.h"
#include "online/table_play.h"
#include "online/table_requests.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvan {

class TForm1;
class TFTour;
struct Settings;

class Tournament : public QObject {
  public:
    Tournament(TForm1& window, Settings& settings);
    ~Tournament() override;

    // The menu's tournament picture: the window, or "Log in to your account!".
    void Open();
    bool AtTable() const;

    // One whole frame of the match to the table.
    void Send(std::string_view frame) { connection_.Send(frame); }
    // The main window's share of the match view and its end.
    void MoveClockTo(int player);
    void DealEnded();
    // "Exit to menu" after the match: the connection ends and the tournament window opens again.
    void MatchFinished();
    // The player left the match early.
    void MatchAbandoned();

    // The first deal came: the menu makes room for the table.
    std::function<void()> MatchStarts;
    // Notices ("text", "title"); the window shows a box, tests and scripts read them.
    std::function<void(const QString& text, const QString& title)> Notice;
    // Scripts: the tournament window's seat buttons and the deals, one line each.
    std::function<void(const std::string&)> Trace;

  private:
    // What the club said about the two seats at a deal, with the pictures on the first one.
    struct SeatsRead {
        int match = 0, deal = 0;
        bool first = false;
        std::array<std::optional<TVelClient>, 2> seats;
        std::array<std::optional<std::string>, 2> jpegs;
    };
    struct Mailbox;

    void DealArrived(bool first);
    void ReadSeats(bool first);
    void ShowSeats(const SeatsRead& read);
    void Ended(TableEnd what);
    void OwnTimeUp();
    void Lost(bool matchRunning);
    void Tick(std::string_view sound);
    void StopClock();
    void ShowAway();
    void SavePicture(const TVelClient& seat, const std::optional<std::string>& jpeg);
    static std::filesystem::path HistoryFolder();

    TForm1& window_;
    Settings& settings_;
    std::string address_;
    TableConnection connection_;
    TablePlay play_;
    QTimer clock_; // `TimerTimer`
    TFTour* tour_ = nullptr;
    QString opponent_;
    // The other seat's connection went: since when, and how long the table holds it.
    QElapsedTimer opponentAway_;
    int opponentHoldMs_ = 0;
    // Seat reads still on their way belong to the match they were asked for.
    int match_ = 0;
    std::shared_ptr<Mailbox> mailbox_;
};

} // namespace zorvan
