#include "table/sharp_cards.h"

#include "kit/device_picture.h"

namespace zorvan {

void SharpCards::Prepare(const Settings& settings, const CardGraphics& pictures, qreal ratio) {
    twin_.reset();
    if (ratio == 1 || pictures.SizeClass() != 1) return;
    auto twin = std::make_unique<Twin>(settings);
    twin->pictures.SetSizeClass(0);
    twin->pictures.LoadDeck();
    twin->pictures.SetChosenBack(pictures.ChosenBack());
    // A library lacking the large pictures falls back to another deck: then the small
    // pictures stay, stretched, rather than a different deck.
    if (twin->settings.CardStyle != settings.CardStyle ||
        twin->settings.DeckBack != settings.DeckBack)
        return;
    twin_ = std::move(twin);
}

QImage SharpCards::Face(Card card) const {
    return twin_ ? twin_->pictures.FacePicture(card) : QImage();
}

QImage SharpCards::Back(bool turned) const {
    return twin_ ? twin_->pictures.ChosenBackPicture(turned) : QImage();
}

QImage ForScreen(const QImage& picture, const QImage& large, qreal ratio) {
    if (ratio == 1 || picture.isNull()) return picture;
    return ResampleForDevice(large.isNull() ? picture : large, picture.size(), ratio);
}

} // namespace zorvan
