#pragma once
// How long the window's event loop went without turning: a timer on the loop's thread beats
// every few milliseconds and a late beat is a stall of the window (no repaint, no timer, no
// socket served). Scripts read the figures to show that a slow club never freezes the window.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace zorvan {

// Stalls longer than this are printed: well under the 50 ms a window may stand still while the
// club answers slowly, so that scripts see how close a run came.
inline constexpr int kStallTraceMs = 20;

class StallWatch : public QObject {
  public:
    static constexpr int kBeatMs = 10;

    // `thresholdMs`: a stall longer than this is told to OnStall as it ends.
    explicit StallWatch(int thresholdMs, QObject* parent = nullptr);

    // The longest time the loop was late for a beat since the watch began, in milliseconds.
    qint64 LongestMs() const { return longestMs_; }

    std::function<void(qint64 ms)> OnStall;
    // A stall longer than any before it, whatever its size.
    std::function<void(qint64 ms)> OnLongest;

  private:
    void Beat();

    int thresholdMs_;
    QTimer beat_;
    QElapsedTimer since_;
    qint64 longestMs_ = 0;
};

// The program's --trace-stalls, on standard error one line each: every stall over `thresholdMs`
// ("stall N ms") and the longest so far whenever it grows and at the end ("longest stall N ms"),
// so that a script that kills the program still has the figure.
void TraceStalls(int thresholdMs);

} // namespace zorvan
