#pragma once
// The internet music player: three 61 x 61 buttons in the lower left corner of the main window
// (play/pause, next song, volume) over a playlist of songs played at random.
#include "extras/radio_data.h"
#include "extras/radio_stream.h"

#include <QWidget>

#include <random>
#include <vector>

class QLabel;

namespace zorvan {

class TMusicButtons : public QWidget {
  public:
    // No player (and nothing shown, ever) with fewer than five songs.
    TMusicButtons(std::vector<Song> songs, QWidget* parent, unsigned seed);

    bool Created() const { return created_; }
    // Shown only with a player, a card scale of 1.5 or more and the intro gone.
    void Place(QSize client, bool largeEnough, bool introShown);

    // The three buttons' clicks (y is the click's height inside the volume button).
    void PlayPause();
    void Next();
    void VolumeClick(int y);

    int Volume() const { return volume_; }
    bool Playing() const { return playing_; }
    const Song& Current() const { return songs_[static_cast<size_t>(current_)]; }
    QString Hint() const; // artist "  :  " title
    RadioStream& Stream() { return stream_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Open(bool play);
    int Button(QPoint at) const; // 0..2, or -1 between them

    std::vector<Song> songs_;
    bool created_ = false;
    bool playing_ = false;
    int current_ = 0;
    int volume_ = 50;
    int pressed_ = -1;
    std::mt19937 rng_;
    RadioStream stream_;
};

} // namespace zorvan
