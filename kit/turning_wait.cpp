#include "kit/turning_wait.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace zorvan {
namespace {

// A reply that comes within this time leaves the pointer alone rather than flicker it.
constexpr int kPointerAfterMs = 200;

} // namespace

void RunWhileTurning(const std::function<void()>& work, const QCursor& waiting) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread()) {
        work();
        return;
    }
    QEventLoop loop;
    std::atomic<bool> done = false;
    bool pointer = false;
    QTimer slow;
    slow.setSingleShot(true);
    QObject::connect(&slow, &QTimer::timeout, &loop, [&] {
        if (!qobject_cast<const QGuiApplication*>(app)) return;
        QGuiApplication::setOverrideCursor(waiting);
        pointer = true;
    });
    std::thread worker([&] {
        work();
        done = true;
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    slow.start(kPointerAfterMs);
    // The loop may be told to end early (the program quits): the work is still waited for, as
    // it uses what the caller holds.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (pointer) QGuiApplication::restoreOverrideCursor();
}

} // namespace zorvan
