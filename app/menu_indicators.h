#pragma once
// The news and chat indicators of the menu: a blue siren for the news and a red one for the chat,
// still and pale until something new arrives, then turning. In the large window sizes they stand
// on a shelf beside the news and chat icons; in the others at the window's edges under the
// "History" and "Mode" buttons. A click opens
// the news page or the chat, lit or not.
#include <QImage>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

namespace zorvan {

struct MenuLayout;

class TMenuIndicators : public QWidget {
  public:
    explicit TMenuIndicators(QWidget* menu);

    // `shelf`: the large sizes; `background` is the menu's background picture.
    void Place(const MenuLayout& layout, QSize client, bool shelf, const QImage& background);
    void SetLit(bool news, bool chat);
    // The menu's 20 ms tick: a lit siren turns a frame every 100 ms.
    void Animate();

    bool NewsLit() const { return lit_[0]; }
    bool ChatLit() const { return lit_[1]; }
    // Where each indicator answers clicks, in the menu's coordinates.
    QRect NewsArea() const;
    QRect ChatArea() const;

    std::function<void()> OnNews, OnChat;

  protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QRect SirenRect(int k) const;
    // The siren frames for a screen of `ratio` (again only when it changes).
    void LoadSirens(qreal ratio);

    bool shelf_ = false;
    QImage back_;
    std::array<std::vector<QImage>, 2> frames_;
    std::array<QImage, 2> pale_;
    qreal sirensRatio_ = 0;
    std::array<bool, 2> lit_{};
    int frame_ = 0, ticks_ = 0;
};

// Where the shelf stands in the large sizes: mirrored from the radio across the member buttons.
QRect IndicatorShelfRect(const MenuLayout& layout, QSize client);

} // namespace zorvan
