/*
 * Adds up paint events, their rectangles and their device pixels into an IdleWork record. A
 * PaintTally installs itself as the event filter of a widget tree and keeps following children
 * added later. Tests take IdleWork snapshots and compare their differences.
 */
#include "kit/idle_work.h"

#include <QChildEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <ostream>

namespace zorvan {

// Pixels are counted in device pixels: a 100 x 50 rectangle at ratio 1.5 adds 5000 x 2.25 = 11250.
void IdleWork::Painted(const QRegion& region, qreal ratio) {
    ++repaints;
    long long area = 0;
    for (const QRect& r : region) {
        ++rects;
        area += static_cast<long long>(r.width()) * r.height();
    }
    pixels += std::llround(static_cast<double>(area) * ratio * ratio);
}

// Subtracts field by field, so a snapshot taken before a stretch of idle time gives the work done
// during it.
IdleWork IdleWork::operator-(const IdleWork& before) const {
    return {ticks - before.ticks, repaints - before.repaints, rects - before.rects,
            pixels - before.pixels, pictures - before.pictures};
}

std::ostream& operator<<(std::ostream& out, const IdleWork& work) {
    return out << "{ticks " << work.ticks << ", repaints " << work.repaints << ", rects "
               << work.rects << ", pixels " << work.pixels << ", pictures " << work.pictures << "}";
}

// The watched widget becomes the parent, so Qt deletes the tally along with it.
PaintTally::PaintTally(QWidget* watched, IdleWork& work) : QObject(watched), work_(work) {
    Watch(watched);
}

void PaintTally::Watch(QObject* object) {
    // ChildAdded reports any QObject, so non-widgets are skipped here.
    if (!object->isWidgetType()) return;
    object->installEventFilter(this);
    for (QObject* child : object->children())
        Watch(child);
}

bool PaintTally::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        work_.Painted(static_cast<QPaintEvent*>(event)->region(),
                      static_cast<QWidget*>(watched)->devicePixelRatioF());
    } else if (event->type() == QEvent::ChildAdded) {
        Watch(static_cast<QChildEvent*>(event)->child());
    }
    // Returning false lets every event reach its widget unchanged.
    return false;
}

} // namespace zorvan
