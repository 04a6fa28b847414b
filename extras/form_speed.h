#pragma once
// `TFormSpeed`: the flight speed of the cards, 1..6, on a slider that takes effect at once.
#include "kit/dialog_frame.h"

class QLabel;
class QSlider;

namespace zorvan {

class TFormSpeed : public TDialogFrame {
  public:
    TFormSpeed(Settings& settings, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label0;
    QSlider* TrackBar1;
    std::array<QLabel*, 6> Digits{}; // Label1..Label6
    TVelCardsButton* Button1;
};

// `ShowSpeedDialog`: the speed dialog, modal over `parent`.
void ShowSpeedDialog(Settings& settings, QWidget* parent);

} // namespace zorvan
