#pragma once
// The local top ten: the ten best cycle scores of the club file in use on a scroll picture.
#include "storage/club.h"

#include <QDialog>
#include <QImage>

#include <vector>

class QLabel;
class QPushButton;
class QTimer;

namespace zorvan {

struct Settings;

// The scroll with the title, the headings and the ten places drawn on it (450 x 570).
QImage DrawTopTen(const Settings& settings, const ClubLines& club);

class TFormTopTen : public QDialog {
  public:
    TFormTopTen(const Settings& settings, const ClubLines& club, QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* RxGIFAn1;
    QLabel* RxGIFAn2;
    QPushButton* Button1;

  private:
    QTimer* timer_;
    std::vector<QImage> topTen_, club_;
    int frame_ = 0;
};

} // namespace zorvan
