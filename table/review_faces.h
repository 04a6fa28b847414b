#pragma once
// The table's own card faces (the chosen deck style) at the review's card size: the small
// pictures where they fit as they are, else the large ones resampled to the screen's pixels.
#include "game/deal_state.h"

#include <QImage>
#include <QSize>

#include <array>

namespace zorvan {

struct Settings;

class ReviewFaces {
  public:
    // Empty until the first Prepare.
    ReviewFaces() = default;
    // Loads the faces for cards of `logical` layout pixels on a screen of `ratio`; does nothing
    // when they are loaded for these already.
    void Prepare(const Settings& settings, QSize logical, qreal ratio);
    // Marked with the ratio, so a painter draws it at the logical size.
    const QImage& Face(Card card) const;

  private:
    QSize logical_;
    qreal ratio_ = 0;
    std::array<QImage, kDeckSize> faces_;
};

} // namespace zorvan
