#pragma once
// The intro screen: two bevelled panels on black, the title in ten rotating colours, the
// release date, a credit line, the version, two logos and four pictures travelling round the
// inner panel, shown until the first click or key release.
#include "kit/text_fit.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QTimer;

namespace zorvan {

inline constexpr int kIntroLetters = 10;

// The x of each letter of the title (at most 10 letters are laid out): the start x is
// 381 - 13 x n; wide letters push the letters after them right and narrow ones pull them left.
std::vector<int> IntroLetterX(const QString& title);

// A raised panel with its groove, as the intro draws it.
void DrawIntroPanel(QImage& canvas, int x1, int y1, int x2, int y2);

// One step of a travelling picture clockwise round the rectangle (155, 68)-(550, 362).
QPoint IntroTravelStep(QPoint p);

class TIntroScreen : public QWidget {
  public:
    explicit TIntroScreen(QWidget* parent);

    // Composes the still part of the screen; called once the settings are loaded.
    void BuildIntro();
    // One animation step (every 20 ms while the intro is shown).
    void StepIntro();
    // Stops the animation; the owner then shows the menu.
    void StopIntro();

    // Called once, by the first click into the window or key release.
    std::function<void()> OnEnd;

    const QImage& Picture() const { return canvas_; }
    // The face of the date, credit and version lines: Comic Sans MS at height 24.
    static QFont LineFont();
    // The credit line in the current language as the gap between the logos takes it.
    static FittedText CreditFit();
    int Tick() const { return tick_; }
    const std::array<QColor, kIntroLetters>& LetterColours() const { return colours_; }
    const std::array<QPoint, 4>& Travellers() const { return travel_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void EndIntro();

    QTimer* timer_;
    QImage still_;  // panels, texts and logos
    QImage canvas_; // the whole screen of the last step
    std::array<QImage, 4> pictures_;
    std::array<QPoint, 4> travel_{};
    std::array<QColor, kIntroLetters> colours_{};
    int tick_ = 0;
    bool ended_ = false;
};

} // namespace zorvan
