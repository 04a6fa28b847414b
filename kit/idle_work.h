#pragma once
// What a screen does while it stands still: counted, so that a test can pin the figure and a
// change that makes the idle screen busier shows up as a new figure instead of a slower machine.
#include <QObject>

#include <iosfwd>

class QRegion;
class QWidget;

namespace zorvan {

struct IdleWork {
    long long ticks = 0;    // timer steps taken
    long long repaints = 0; // paint events, of the screen and of every control on it
    long long rects = 0;    // rectangles those paint events covered
    long long pixels = 0;   // screen pixels in them
    long long pictures = 0; // pictures made, scaled or converted on the way

    void Painted(const QRegion& region, qreal ratio);
    IdleWork operator-(const IdleWork& before) const;
    bool operator==(const IdleWork&) const = default;
};
std::ostream& operator<<(std::ostream& out, const IdleWork& work);

// Counts the paint events of a widget and of every widget placed on it, now or later, into
// `work`; owned by the watched widget.
class PaintTally : public QObject {
  public:
    PaintTally(QWidget* watched, IdleWork& work);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Watch(QObject* object);
    IdleWork& work_;
};

} // namespace zorvan
