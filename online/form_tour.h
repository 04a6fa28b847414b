#pragma once
// The tournament window TFTour: the own results, the ten tables with their two seat buttons,
// the server lamp and the welcome text; taking and leaving a seat, the 10-second refresh and
// the 1-second watch for a broken table connection. The first deal closes it.
#include "kit/text_fit.h"
#include "online/table_requests.h"

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

class QLabel;
class QPushButton;
class QTimer;

namespace zorvan {

struct AccountSession;
struct Settings;
class TableConnection;
class TablePlay;

// The caption of a seat button and whether it can be pressed, for the player holding
// `ownTable`/`ownSeat` (0 when none). `serverOn` false: "Server Off", disabled.
struct SeatButtonFace {
    QString caption;
    bool enabled = false;
};
SeatButtonFace SeatFace(const TVelTable& table, int tableNo, int seat, int ownTable, int ownSeat,
                        bool serverOn);

// The rules of a table for its seat buttons' hint.
QString TableRulesHint(int table);

class TFTour : public QDialog {
  public:
    TFTour(const Settings& settings, AccountSession& session, WebClient& client,
           std::string tablesAddress, TableConnection& connection, TablePlay& play,
           QWidget* parent = nullptr);

    void Refresh();
    // A seat button's caption in the button's font, by the one fitting rule.
    FittedText SeatCaptionFit(const QString& caption) const;
    void SeatClick(int table, int seat);
    // The table connection broke before the match: handled within a second.
    void ConnectionBroke() { connectionBroke_ = true; }
    int OwnTable() const { return ownTable_; }
    int OwnSeat() const { return ownSeat_; }

    // How the window talks to the user; tests replace them.
    std::function<void(const QString& text)> message;
    std::function<void(const char* sound)> sound;
    // "Top 10" with the own tournament figures.
    std::function<void(const TVelClient& own)> topTen;
    // Scripts that drive the window: "tour-control NAME X Y" for every seat button when it shows.
    std::function<void(const std::string&)> traced;

    void reject() override; // not while a seat is held

  protected:
    void showEvent(QShowEvent* event) override;

  public:
    QLabel* Results;
    QLabel* ServerLamp;
    QLabel* Welcome;
    std::array<std::array<QPushButton*, 3>, kTableCount + 1> SeatButtons{}; // [table][seat]
    QPushButton* UpdateButton;
    QPushButton* CloseButton;
    QPushButton* TopButton;
    QTimer* RefreshTimer;
    QTimer* ErrorTimer;

  private:
    void Take(int table, int seat);
    void Leave();
    void ClearOwnSeat(const std::string& sex);
    void ConnectionError();
    void FitWelcome(const QString& text);

    AccountSession& session_;
    WebClient& client_;
    std::string address_;
    TableConnection& connection_;
    TablePlay& play_;
    std::optional<TablesInfo> tables_;
    bool serverOn_ = false;
    TVelClient own_;
    int ownTable_ = 0, ownSeat_ = 0;
    bool connectionBroke_ = false;
};

} // namespace zorvan
