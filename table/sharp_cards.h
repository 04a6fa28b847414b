#pragma once
// The large pictures of the deck and back the table shows in the small card class, for a screen
// of smaller pixels (a device-pixel ratio above 1): the cards are resampled from them to the
// screen's pixels instead of being stretched from the small ones.
#include "game/card.h"
#include "kit/picture_sources.h"
#include "storage/settings.h"

#include <QImage>

#include <memory>

namespace zorvan {

class SharpCards {
  public:
    // Loads the large twin of `pictures` (prepared for `settings`), or nothing at ratio 1, in
    // the large classes, or when the large twin would show another deck or back.
    void Prepare(const Settings& settings, const CardGraphics& pictures, qreal ratio);
    bool Loaded() const { return twin_ != nullptr; }

    // The large picture of a face and of the chosen back; null when not loaded.
    QImage Face(Card card) const;
    QImage Back(bool turned) const;

  private:
    struct Twin {
        explicit Twin(const Settings& s) : settings(s) {}
        Settings settings; // a copy: loading may correct it, which must not reach the player
        CardGraphics pictures{settings};
    };
    std::unique_ptr<Twin> twin_;
};

// `picture` as a screen of `ratio` shows it at its own size: at ratio 1 the picture itself,
// above it `large` (or, without one, the picture) resampled to the screen's pixels.
QImage ForScreen(const QImage& picture, const QImage& large, qreal ratio);

} // namespace zorvan
