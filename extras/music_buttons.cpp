/*
 * A strip of three painted buttons (play or pause, next, volume) over a RadioStream that plays one
 * song of the list. The constructor sets created_ from the song count; with too few songs Place
 * keeps the strip hidden, and PlayPause and Next do nothing. A press only marks a button as sunk,
 * and the release acts on the button under the mouse. When the stream reports Ended while playing_
 * is set, Next picks another song at random.
 */
#include "extras/music_buttons.h"

#include "kit/builtin_resources.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvan {
namespace {

// The strip is 2 * 65 + 61 = 191 pixels wide; x 61..64 and 126..129 belong to no button.
constexpr int kButton = 61, kStep = 65; // buttons at x 0, 65, 130 of the strip (10, 75, 140)

} // namespace

TMusicButtons::TMusicButtons(std::vector<Song> songs, QWidget* parent, unsigned seed)
    : QWidget(parent), songs_(std::move(songs)), rng_(seed) {
    setFixedSize(2 * kStep + kButton, kButton);
    setCursor(Qt::PointingHandCursor);
    hide();
    created_ = static_cast<int>(songs_.size()) >= kMinPlaylistSongs;
    if (!created_) return;
    // The first song is picked at random.
    current_ = std::uniform_int_distribution<int>(0, static_cast<int>(songs_.size()) - 1)(rng_);
    // A song that has played to its end is followed by another one at random.
    stream_.OnState = [this](RadioStream::State s) {
        // Checking playing_ keeps a stop from starting the next song; every state change repaints.
        if (s == RadioStream::State::Ended && playing_) Next();
        update();
    };
    setToolTip(Hint());
}

QString TMusicButtons::Hint() const {
    if (!created_) return {};
    return QString::fromStdString(Current().artist + "  :  " + Current().title);
}

void TMusicButtons::Place(QSize client, bool largeEnough, bool introShown) {
    // 10 pixels from the left and 70 above the bottom of the client area.
    move(10, client.height() - 70);
    // raise keeps the visible strip above its sibling widgets.
    setVisible(created_ && largeEnough && !introShown);
    if (isVisible()) raise();
}

void TMusicButtons::Open(bool play) {
    if (play)
        stream_.Play(QString::fromStdString(Current().url), volume_);
    else
        stream_.Stop();
}

void TMusicButtons::PlayPause() {
    if (!created_) return;
    playing_ = !playing_;
    Open(playing_);
    update();
}

void TMusicButtons::Next() {
    if (!created_) return;
    // Any song, the current one included.
    current_ = std::uniform_int_distribution<int>(0, static_cast<int>(songs_.size()) - 1)(rng_);
    playing_ = true;
    Open(true);
    setToolTip(Hint());
    update();
}

void TMusicButtons::VolumeClick(int y) {
    // PlayerVolumeAfterClick gets the click's height within the button; the new volume goes to the
    // stream and shows in the painted number.
    volume_ = PlayerVolumeAfterClick(volume_, y);
    stream_.SetVolume(volume_);
    update();
}

int TMusicButtons::Button(QPoint at) const {
    for (int i = 0; i < 3; ++i)
        if (at.x() >= i * kStep && at.x() < i * kStep + kButton) return i;
    return -1;
}

void TMusicButtons::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QString names[] = {playing_ ? QStringLiteral("MP_Pause") : QStringLiteral("MP_Play"),
                             QStringLiteral("MP_Next"), QStringLiteral("MP_Volume")};
    for (int i = 0; i < 3; ++i) {
        const int shift = pressed_ == i ? 1 : 0; // a pressed button sits one pixel lower
        p.drawImage(i * kStep + shift, shift, BuiltinPicture(names[i], devicePixelRatioF()));
    }
    QFont font = p.font();
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::yellow);
    // The volume number sits in the centre of the third button.
    p.drawText(QRect(2 * kStep, 0, kButton, kButton), Qt::AlignCenter, QString::number(volume_));
}

void TMusicButtons::mousePressEvent(QMouseEvent* event) {
    pressed_ = Button(event->position().toPoint());
    update();
}

void TMusicButtons::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int button = Button(at);
    // The action follows the position of the release, so a press on one button and a release over
    // another triggers the second.
    pressed_ = -1;
    if (button == 0) PlayPause();
    if (button == 1) Next();
    if (button == 2) VolumeClick(at.y());
    update();
}

} // namespace zorvan
