#pragma once
// A duel player without a window: the duel session, the real match controller and a view that
// decides at once — the lowest legal card, the first open game, every enabled button, and
// "Exit to menu" when the match is over. The command-line tool runs one; the socket tests play
// whole matches with two of them in one process.
#include "duel/duel_session.h"
#include "game/match_controller.h"
#include "game/match_recorder.h"

#include <QTimer>

#include <functional>
#include <string>

namespace zorvan {

struct DuelBotOptions {
    bool Host = true;
    QHostAddress Address = QHostAddress(QHostAddress::LocalHost);
    quint16 Port = 0;          // the host: 0 takes a free port
    std::string Name = "Mr.X"; // UTF-8
    std::uint64_t Seed = 1;
    MatchRules Rules; // the host's; the guest plays what the deals carry
    bool Pauses = true;
    int OkAfterMs = 0; // the host's OK in the wait dialog
    std::string Say;   // UTF-8: one chat line at each deal start
};

class DuelBot final : public QObject, private RecordingView, private MatchEndHandler {
  public:
    explicit DuelBot(DuelBotOptions options, QObject* parent = nullptr);

    // Listens or starts connecting; false when the host cannot listen.
    bool Start();

    DuelSession& Session() { return session_; }
    MatchController& Controller() { return controller_; }

    // One line per event: "paired NAME", "deal N", "chat TEXT", "status TEXT", "message TEXT",
    // "match score1=X score2=Y" (UTF-8).
    std::function<void(const std::string&)> OnLine;
    // 0 the match was played out and recorded, 3 the peer interrupted it.
    std::function<void(int code)> OnDone;

  private:
    // The view's few calls that act.
    void DrawDealPanel() override;
    void Pause(int ms) override;
    void SetTimer(int intervalMs, bool running) override;
    void SendToPeer(std::string_view cp1251) override;
    // The end of the match.
    void FinishMatch(const MatchSummary& summary) override;
    void AbandonMatch(const MatchSummary& summary) override;

    void Act();
    void PeerLost();
    void Done(int code);
    void Line(const std::string& line) {
        if (OnLine) OnLine(line);
    }

    DuelBotOptions options_;
    DuelSession session_;
    MatchController controller_;
    QTimer timer_; // `Timer1`
    QTimer act_;   // the player's hand
    DuelSession::Status shownStatus_ = DuelSession::Status::kNone;
    int shownDeal_ = 0;
    bool done_ = false;
};

} // namespace zorvan
