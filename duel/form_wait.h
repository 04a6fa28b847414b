#pragma once
// The wait dialog `TFormWait`: shown modally from the Welcome dialog while the host listens or
// the guest connects. It mirrors the duel session's phase and status, lets the host start the
// match once a guest has paired, and closes by itself when the guest has paired.
#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace zorvan {

struct Settings;

class DuelSession;

class TFormWait : public QDialog {
  public:
    TFormWait(const Settings& settings, DuelSession& session, QWidget* parent = nullptr);
    ~TFormWait() override;

    // The dialog ended in a way that must start the match.
    bool StartFlag() const { return start_; }
    // Each new text of the status line (scripted runs print them).
    std::function<void(const QString&)> OnStatusShown;

    QLabel* LabelStatus;
    QLabel* LabelSecond;
    QLabel* LabelThird; // a third and a fourth player never come in this game
    QLabel* LabelFourth;
    QWidget* Animation;
    // The ring turns while something is under way.
    bool Spinning() const;
    QPushButton* ButtonOk;
    QPushButton* ButtonCancel;

    // Esc and the window's close button act as Cancel while Cancel is enabled.
    void reject() override;

  private:
    void Refresh();
    void Paired();
    void Cancel();

    DuelSession& session_;
    bool start_ = false;
};

} // namespace zorvan
