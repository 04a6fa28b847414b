#include "table/review_faces.h"

#include "kit/picture_sources.h"
#include "kit/resample.h"
#include "storage/settings.h"
#include "table/window_support.h"

namespace zorvan {
namespace {

constexpr QSize kSmallFace(69, 94);

} // namespace

void ReviewFaces::Prepare(const Settings& settings, QSize logical, qreal ratio) {
    if (logical == logical_ && ratio == ratio_) return;
    logical_ = logical;
    ratio_ = ratio;
    const QSize device(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    // A copy: a missing pack makes loading fall back to the built-in deck and correct the
    // settings, which must not reach the player from here.
    Settings copy = settings;
    CardGraphics pictures(copy);
    pictures.SetSizeClass(device == kSmallFace ? 1 : 0);
    pictures.LoadDeck();
    for (int n = 1; n <= kDeckSize; ++n) {
        QImage face = CardFace(pictures, Card::FromNumber(n));
        if (face.size() != device) face = ResampleImage(face, device.width(), device.height());
        face.setDevicePixelRatio(ratio);
        faces_[n - 1] = std::move(face);
    }
}

const QImage& ReviewFaces::Face(Card card) const {
    static const QImage none;
    return card.IsEmpty() || logical_.isEmpty() ? none : faces_[card.Number() - 1];
}

} // namespace zorvan
