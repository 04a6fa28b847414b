#pragma once
// Runs the event loop until a condition holds: socket tests wait for what the other end does.
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <functional>

namespace zorvan::test {

// True once `done` holds; false when `ms` pass first.
inline bool WaitFor(const std::function<bool()>& done, int ms = 10000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    poll.start(2);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

} // namespace zorvan::test
