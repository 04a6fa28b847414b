#pragma once
// `TFormAdv`, "Our games": four tiles of other games of the family, read from the advertising
// document of the club server, with their pictures and links.
#include "extras/adv_document.h"
#include "kit/dialog_frame.h"

#include <QUrl>

#include <array>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace zorvan {

// An HTTP GET: the body, or nothing on any failure.
using WebFetch = std::function<std::optional<std::string>(const std::string& address)>;

class TFormAdv : public TDialogFrame {
  public:
    TFormAdv(Settings& settings, std::string documentAddress, WebFetch fetch,
             QWidget* parent = nullptr, unsigned seed = std::random_device{}());

    // Opens a link with the desktop; tests replace it.
    std::function<bool(const QUrl&)> OpenLink;

    // Fetches the document and the tiles' pictures again and redraws the tiles.
    void FillTiles();
    // The tiles as read by the last fetch; nothing when it failed ("No Connect").
    const std::optional<std::array<AdvTile, 4>>& Tiles() const { return tiles_; }
    // The name a tile shows.
    QString TileName(int index) const;

    QLabel* Image1;
    QLabel* Image2;
    std::array<QLabel*, 4> ImageAdv{};
    TVelCardsButton* Button1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // bar 1 the tile at rest, 2 under the mouse; `pressed` shifts the picture by a pixel.
    void DrawTile(int index, int bar, bool pressed);
    void DrawRefresh(bool hot);

    std::string address_;
    WebFetch fetch_;
    std::mt19937 rng_;
    std::optional<std::array<AdvTile, 4>> tiles_;
    std::array<QImage, 4> pictures_;
};

// `ShowOurGames`: the dialog, modal over `parent`, with its opening sound.
void ShowOurGames(Settings& settings, const std::string& documentAddress, WebFetch fetch,
                  QWidget* parent);

} // namespace zorvan
