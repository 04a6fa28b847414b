#pragma once
// An animated picture of a dialog (a GIF of the design): frames from a built-in strip or a GIF
// of a library, played in a loop or once, or standing on one frame.
#include <QByteArray>
#include <QImage>
#include <QLabel>

#include <vector>

class QTimer;

namespace zorvan {

// The frames of a horizontal strip of `frame`-sized pictures.
std::vector<QImage> StripFrames(const QImage& strip, QSize frame);
// Every frame of an animated picture file (a GIF); none when it does not decode.
std::vector<QImage> FileFrames(const QByteArray& data);

class TAnimatedPicture : public QLabel {
  public:
    explicit TAnimatedPicture(QWidget* parent, int intervalMs = 100);

    void SetFrames(std::vector<QImage> frames);
    // Runs from the first frame; `once` stops on the last.
    void Play(bool once = false);
    // Stops on frame `index` (0-based, kept within the frames).
    void Stand(int index);
    void Stop();
    // One tick: the next frame, or the end of a picture played once.
    void Advance();
    // Nothing to show any more (the dialog closes).
    void Clear();

    int Frame() const { return frame_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    bool Running() const;

  private:
    void Show(int index);

    std::vector<QImage> frames_;
    QTimer* timer_;
    int frame_ = 0;
    bool once_ = false;
};

} // namespace zorvan
