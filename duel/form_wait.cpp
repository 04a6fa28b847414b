/*
 * Shows the wait dialog while a duel connects: the session's status line, a spinning ring, and OK
 * and Cancel. For its lifetime it owns the session's OnStatus and OnPaired handlers, and each
 * event runs Refresh. Refresh rewrites the status text, reports a changed, non-empty text through
 * OnStatusShown, and enables OK only for a paired host and Cancel only before pairing. The guest's
 * dialog closes by itself on pairing, the host's by OK, and start_ records that it ended by
 * starting the match.
 */
#include "duel/form_wait.h"

#include "duel/duel_session.h"
#include "kit/dialog_button.h"
#include "kit/word_text.h"
#include "storage/words.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace zorvan {
namespace {

// A ring of dots, one of them lit and walking round, so that waiting never looks frozen.
class WaitRing final : public QWidget {
  public:
    explicit WaitRing(QWidget* parent) : QWidget(parent) {
        setFixedSize(40, 40);
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] {
            // The lit dot wraps round after the tenth.
            step_ = (step_ + 1) % kDots;
            update();
        });
        timer->start(120);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < kDots; ++i) {
            const double a = 2 * M_PI * i / kDots;
            // The age counts how far a dot lies behind the lit one: at step 3, dot 3 gets alpha
            // 255, dot 2 gets 235, and dot 4, furthest behind, gets 75.
            const int age = (step_ - i + kDots) % kDots;
            p.setBrush(QColor(128, 0, 0, 255 - age * 200 / kDots));
            // The dots sit on a ring of radius 14 round the middle of the 40 by 40 widget, the
            // first at the top and the rest going clockwise.
            p.drawEllipse(QPointF(20 + 14 * std::sin(a), 20 - 14 * std::cos(a)), 3.5, 3.5);
        }
    }

  private:
    static constexpr int kDots = 10;
    int step_ = 0;
};

} // namespace

TFormWait::TFormWait(const Settings& settings, DuelSession& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(WordText(W::WaitPleaseWait));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 12, 16, 12);
    LabelStatus = new QLabel(this);
    LabelSecond = new QLabel(WordText(W::SecondPlayerConnected), this);
    LabelThird = new QLabel(WordText(W::ThirdPlayerConnected), this);
    LabelFourth = new QLabel(WordText(W::FourthPlayerConnected), this);
    for (QLabel* l : {LabelStatus, LabelSecond, LabelThird, LabelFourth})
        l->setWordWrap(true);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    Animation = new WaitRing(this);
    ButtonOk = DialogButton(settings, WordText(W::Ok), this);
    ButtonCancel = DialogButton(settings, WordText(W::Cancel), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true); // Enter starts the match once a guest is there
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    grid->addWidget(Animation, 0, 0, 4, 1, Qt::AlignTop);
    grid->addWidget(LabelStatus, 0, 1, 1, 2);
    grid->addWidget(LabelSecond, 1, 1, 1, 2);
    grid->addWidget(LabelThird, 2, 1, 1, 2);
    grid->addWidget(LabelFourth, 3, 1, 1, 2);
    grid->setRowStretch(4, 1);
    grid->addWidget(ButtonOk, 5, 1);
    grid->addWidget(ButtonCancel, 5, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    LabelThird->hide();
    LabelFourth->hide();
    setFixedSize(400, 170);

    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        start_ = true;
        accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { Cancel(); });
    // The destructor clears both handlers, so the session never calls into a dialog that is gone.
    session_.OnStatus = [this] { Refresh(); };
    session_.OnPaired = [this] { Paired(); };
    Refresh();
}

TFormWait::~TFormWait() {
    session_.OnStatus = nullptr;
    session_.OnPaired = nullptr;
}

void TFormWait::Refresh() {
    const QString before = LabelStatus->text();
    switch (session_.CurrentStatus()) {
    case DuelSession::Status::kExpectingPlayers:
        LabelStatus->setText(WordText(W::ExpectingPlayers));
        break;
    case DuelSession::Status::kExpectingGame:
        LabelStatus->setText(WordText(W::ExpectingGame));
        break;
    case DuelSession::Status::kNoGames:
        // Where it looked, so that a wrong address or port shows itself.
        LabelStatus->setText(WordText(W::NoAccessibleGames) + QLatin1Char('\n') +
                             session_.JoinTarget());
        break;
    case DuelSession::Status::kNone:
        LabelStatus->clear();
        break;
    }
    // Only a changed, non-empty text is reported, so repeated refreshes raise no duplicate event.
    if (OnStatusShown && LabelStatus->text() != before && !LabelStatus->text().isEmpty())
        OnStatusShown(LabelStatus->text());
    // Once a guest has paired, the host either starts the match or waits for the guest to go.
    const bool paired = session_.CurrentPhase() == DuelSession::Phase::kPaired;
    LabelSecond->setVisible(paired);
    // The guest never gets OK; once paired, nobody can cancel.
    ButtonOk->setEnabled(paired && session_.Role() == DuelRole::kHost);
    ButtonCancel->setEnabled(!paired);
    // Nothing is under way any more once the attempt has failed.
    if (session_.JoinFailed())
        if (auto* ring = Animation->findChild<QTimer*>()) ring->stop();
}

bool TFormWait::Spinning() const {
    const auto* ring = Animation->findChild<QTimer*>();
    return ring && ring->isActive();
}

void TFormWait::Paired() {
    Refresh();
    if (session_.Role() == DuelRole::kGuest) {
        // The guest's match starts as soon as the welcome pairs it.
        start_ = true;
        accept();
    }
}

void TFormWait::Cancel() {
    // Close raises no event, so Refresh does not run on a dialog that is closing.
    session_.Close();
    QDialog::reject();
}

void TFormWait::reject() {
    // Escape and the close button go through here, and do nothing once a guest has paired.
    if (ButtonCancel->isEnabled()) Cancel();
}

} // namespace zorvan
