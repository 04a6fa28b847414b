/*
 * Hooks a widget's pointer-entering events to open a balloon. AttachBalloon clears the widget's
 * tooltip and installs a filter object parented to the widget, so the filter is deleted with it.
 */
#include "kit/balloon_hint.h"

#include "kit/dialog_frame.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

namespace zorvan {
namespace {

// A balloon stays 5 s; pointing again meanwhile opens no second one.
constexpr qint64 kBalloonMs = 5000;

class BalloonOwner : public QObject {
  public:
    BalloonOwner(QWidget* owner, std::function<QString()> title, QString text, int corner,
                 QFont font)
        : QObject(owner), owner_(owner), title_(std::move(title)), text_(std::move(text)),
          corner_(corner), font_(std::move(font)) {}

  protected:
    // Returns false so the widget still receives the event. The timer starts invalid, so the first
    // entry always shows a balloon; later entries show one only once 5 s have passed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == owner_ && event->type() == QEvent::Enter &&
            (!shown_.isValid() || shown_.hasExpired(kBalloonMs))) {
            ShowBalloon(title_(), text_, owner_, corner_, font_);
            shown_.start();
        }
        return false;
    }

  private:
    QWidget* owner_;
    std::function<QString()> title_;
    QString text_;
    int corner_;
    QFont font_;
    QElapsedTimer shown_;
};

} // namespace

void AttachBalloon(QWidget* owner, std::function<QString()> title, const QString& text, int corner,
                   const QFont& font) {
    if (!owner) return;
    owner->setToolTip(QString());
    owner->installEventFilter(new BalloonOwner(owner, std::move(title), text, corner, font));
}

} // namespace zorvan
