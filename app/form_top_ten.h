#pragma once
// The local top ten: the ten best cycle scores of the club file in use on a scroll picture, in
// the grey look of the program's dialogs.
#include "kit/dialog_frame.h"
#include "storage/club.h"

#include <QImage>

namespace zorvan {

class TAnimatedPicture;
struct Settings;

// The scroll with the title, the headings and the ten places drawn on it (450 x 570), in the
// pixels of a screen of `ratio`.
QImage DrawTopTen(const Settings& settings, const ClubLines& club, qreal ratio = 1);

class TFormTopTen : public TDialogFrame {
  public:
    TFormTopTen(Settings& settings, const ClubLines& club, QWidget* parent = nullptr);

    QLabel* Image1;
    TAnimatedPicture* RxGIFAn1;
    TAnimatedPicture* RxGIFAn2;
    TVelCardsButton* Button1;
};

} // namespace zorvan
