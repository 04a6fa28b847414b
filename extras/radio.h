#pragma once
// The internet radio: its state, the station list and the stream, as the radio widget of the
// menu and the radio dialog use them. Files live in the parent folder of the program folder.
#include "extras/radio_data.h"
#include "extras/radio_stream.h"

#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

namespace zorvan {

class RadioController {
  public:
    explicit RadioController(std::string folder);

    // The radio can be used when its logo pack is present and it has a station
    // list: downloaded (`download` answers the list's bytes, or nothing on failure, and the
    // copy is kept as "VelRadio.ser") or "VelRadio.rad" on disk. Then the saved state.
    void LoadRadio(bool logoPackPresent, bool listFromServer,
                   const std::function<std::optional<std::string>()>& download);
    // `SaveRadio`, into the folder.
    bool Save() const;

    const TRadio& State() const { return radio_; }
    const std::vector<Station>& Stations() const { return stations_; }
    RadioStream& Stream() { return stream_; }

    // Left click on the widget or the dialog's switch: on plays the station, off stops it.
    void Toggle();
    void ChooseCountry(int country);
    // The stream restarts on the new station when the radio is on.
    void ChooseStation(std::string_view key);
    void VolumeUp();
    void VolumeDown();

    std::function<void()> OnChanged; // redraw the widget and the dialog

  private:
    void Changed();
    std::string folder_;
    bool fromServer_ = false;
    TRadio radio_;
    std::vector<Station> stations_;
    RadioStream stream_;
};

// The radio widget of the menu: the shelf, the radio set and its state light, 220 x 125. Left
// click toggles, right click asks for the dialog; its hint names the station.
class TRadioWidget : public QWidget {
  public:
    TRadioWidget(RadioController& radio, QWidget* parent);
    void Redraw(const QImage& background); // the menu background under the widget
    std::function<void()> OnDialog;        // right click
    std::function<void()> OnUnavailable;   // any click while the radio cannot be used
    QImage Face() const { return face_; }
    QImage Background() const { return background_; }

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    RadioController& radio_;
    QImage background_, face_;
};

} // namespace zorvan
