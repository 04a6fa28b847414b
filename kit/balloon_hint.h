#pragma once
// Balloon hints on controls: pointing at the control opens its balloon in place of the
// ordinary hint.
#include <QFont>
#include <QString>

#include <functional>

class QWidget;

namespace zorvan {

// From now on pointing at `owner` shows a balloon with the title (asked for each time, so that
// it follows the language) and `text` beside it, corner as for ShowBalloon, one at a time; the
// owner's ordinary hint is switched off.
void AttachBalloon(QWidget* owner, std::function<QString()> title, const QString& text, int corner,
                   const QFont& font);

} // namespace zorvan
