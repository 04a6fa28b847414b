/*
 * Turns a strip picture or an animated file into a list of frames and plays that list on a label.
 * A timer calls Advance, which steps through the frames via Show, wrapping to the first frame or,
 * when played once, stopping on the last. Show clamps every index and clears the label when there
 * are no frames, so SetFrames, Stand and Play never index out of range.
 */
#include "kit/animated_picture.h"

#include "kit/device_picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace zorvan {

std::vector<QImage> StripFrames(const QImage& strip, QSize frame) {
    std::vector<QImage> frames;
    if (frame.isEmpty()) return frames;
    // Only whole frames are taken, measured in layout pixels: a 130-wide strip with 60-wide frames
    // gives two, and the last 10 pixels are dropped.
    for (int x = 0; x + frame.width() <= LogicalSize(strip).width(); x += frame.width())
        frames.push_back(ImagePart(strip, QRect(QPoint(x, 0), frame)));
    return frames;
}

std::vector<QImage> FileFrames(const QByteArray& data) {
    std::vector<QImage> frames;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    // A damaged file gives what decoded before the damage; a bad frame count cannot loop us.
    for (int i = 0; i < 1000; ++i) {
        const QImage frame = reader.read();
        if (frame.isNull()) break;
        frames.push_back(frame);
        if (!reader.canRead()) break;
    }
    return frames;
}

TAnimatedPicture::TAnimatedPicture(QWidget* parent, int intervalMs)
    : QLabel(parent), timer_(new QTimer(this)) {
    timer_->setInterval(intervalMs);
    connect(timer_, &QTimer::timeout, this, &TAnimatedPicture::Advance);
}

void TAnimatedPicture::Advance() {
    if (frames_.empty()) return;
    const int last = FrameCount() - 1;
    // When played once, a tick on the last frame stops the timer and leaves that frame standing.
    if (once_ && frame_ >= last) {
        timer_->stop();
        return;
    }
    Show(frame_ >= last ? 0 : frame_ + 1);
}

void TAnimatedPicture::SetFrames(std::vector<QImage> frames) {
    frames_ = std::move(frames);
    Show(0);
}

void TAnimatedPicture::Play(bool once) {
    once_ = once;
    Show(0);
    // A single frame needs no timer.
    if (FrameCount() > 1) timer_->start();
}

void TAnimatedPicture::Stand(int index) {
    timer_->stop();
    Show(index);
}

void TAnimatedPicture::Stop() {
    timer_->stop();
}

void TAnimatedPicture::Clear() {
    timer_->stop();
    frames_.clear();
    clear();
}

bool TAnimatedPicture::Running() const {
    return timer_->isActive();
}

void TAnimatedPicture::Show(int index) {
    if (frames_.empty()) {
        frame_ = 0;
        clear();
        return;
    }
    frame_ = std::clamp(index, 0, FrameCount() - 1);
    setPixmap(QPixmap::fromImage(frames_[static_cast<std::size_t>(frame_)]));
}

} // namespace zorvan
