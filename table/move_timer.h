#pragma once
// The move timer of an online table: the seconds left on a round face, red digits on yellow
// while there is time, yellow on red in the last seconds.
#include <QFont>
#include <QImage>

namespace zorvan {

// The timer face of `size` for `seconds` left; -1 gives the bare background `blank`.
QImage MoveTimerPicture(const QImage& blank, int seconds, const QFont& font);

} // namespace zorvan
