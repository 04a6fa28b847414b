#include "kit/stall_watch.h"

#include <QCoreApplication>

#include <cstdio>

namespace zorvan {

StallWatch::StallWatch(int thresholdMs, QObject* parent)
    : QObject(parent), thresholdMs_(thresholdMs) {
    // A coarse timer may fire up to 5% late by design, which would read as a stall.
    beat_.setTimerType(Qt::PreciseTimer);
    beat_.setInterval(kBeatMs);
    connect(&beat_, &QTimer::timeout, this, [this] { Beat(); });
    beat_.start();
}

void StallWatch::Beat() {
    // Counted from the first beat: the time before the loop first turns is the program being
    // built, not a stall of a running window.
    if (!since_.isValid()) {
        since_.start();
        return;
    }
    const qint64 late = since_.restart() - kBeatMs;
    if (late > thresholdMs_ && OnStall) OnStall(late);
    if (late <= longestMs_) return;
    longestMs_ = late;
    if (OnLongest) OnLongest(late);
}

void TraceStalls(int thresholdMs) {
    auto* watch = new StallWatch(thresholdMs, QCoreApplication::instance());
    const auto print = [](const char* what, qint64 ms) {
        std::fprintf(stderr, "%s %lld ms\n", what, static_cast<long long>(ms));
    };
    watch->OnStall = [print](qint64 ms) { print("stall", ms); };
    watch->OnLongest = [print](qint64 ms) { print("longest stall", ms); };
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, watch,
                     [watch, print] { print("longest stall", watch->LongestMs()); });
}

} // namespace zorvan
