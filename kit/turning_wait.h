#pragma once
// Waiting for a blocking call without freezing the window: the call runs on a thread of its own
// while this thread's event loop keeps turning, so windows repaint, show their waiting state and
// serve their timers and sockets. The user's input is held back until the call is over, as it
// was while the call blocked, so no caller's logic changes shape.
#include <QCursor>

#include <functional>

namespace zorvan {

// Returns once `work` has run. On the GUI thread the loop turns meanwhile and a wait of more
// than a moment shows `waiting` as the pointer; elsewhere, or before the application exists,
// `work` simply runs here.
void RunWhileTurning(const std::function<void()>& work,
                     const QCursor& waiting = QCursor(Qt::WaitCursor));

} // namespace zorvan
