#pragma once
// `TFormRadio`, the radio dialog: countries with their flags, the stations of the chosen country,
// the switch, the volume display with its two buttons and the station's logo. The pictures come
// from the radio logo pack.
#include "kit/dialog_frame.h"

#include <QImage>

#include <functional>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace zorvan {

class RadioController;

// A picture of the radio logo pack by name; null when missing.
using RadioPictures = std::function<QImage(const QString& name)>;

class TFormRadio : public TDialogFrame {
  public:
    TFormRadio(Settings& settings, RadioController& radio, RadioPictures pictures,
               QWidget* parent = nullptr);

    QComboBox* CountryList;
    QListWidget* StationList;
    QLabel* Switch;
    QLabel* VolumeDisplay;
    QLabel* Logo;
    QPushButton* ButtonPlus;
    QPushButton* ButtonMinus;
    TVelCardsButton* ButtonOk;

    // What the switch and the volume display show ("RRADIO_MAING", "RRADIO_VOLUME03", ...).
    QString SwitchPicture() const;
    QString VolumePicture() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FillStations();
    void Redraw();

    RadioController& radio_;
    RadioPictures pictures_;
    std::vector<std::string> keys_; // parallel to the station list
};

} // namespace zorvan
