#pragma once
// The menu face of the main window between matches: the caption and title pictures, the club
// banner and its five members as buttons, the menu buttons, two candles with flickering
// flames, two animations, the side pictures and, in the large window sizes, the wall clock and
// the statistics board.
#include "app/statistics_board.h"
#include "kit/idle_work.h"
#include "kit/table_layout.h"
#include "online/account_state.h"
#include "storage/club.h"

#include <QImage>
#include <QString>
#include <QTime>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QLabel;
class QPainter;
class QRegion;
class QTimer;

namespace zorvan {

struct Settings;
class CardGraphics;
class TVelCardsButton;
class TCalendarView;
class TRadioWidget;
class RadioController;
class TMenuIndicators;

// Measures a caption in pixels.
using TextWidth = std::function<int(const QString&)>;

inline constexpr int kMemberCaptionLimit = 361;

// The caption of a member row in the layout of `clubTableMode` (1 score, 2 rating), shortened
// until `width` measures it narrower than `limit`: characters leave the name from position 20
// backwards (down to position 5), and when anything but blanks or "#" left, the three
// characters before the cut become "...".
QString MemberCaption(const std::string& row, int clubTableMode, const TextWidth& width,
                      int limit = kMemberCaptionLimit);

// The frame of each of the six flame cells (left 1..3, right 1..3) at phase 0..5.
std::array<int, 6> FlamePhaseFrames(int phase);

// Where the menu's pieces stand at one window size.
struct MenuLayout {
    int buttonHeight = 30; // bh
    QRect title, caption, elite;
    std::array<QRect, 6> members{}; // Button1..Button5, then Button6 "New Player"
    QRect panel4, topTen, options, history, mode, exit;
    QRect gif1, gif2, candleLeft, candleRight, clock1, clock2;
    bool clocks = false;
};
MenuLayout ComputeMenuLayout(const LayoutScale& scale, int windowMode, QSize client,
                             bool holiday = false);

// Where the two calendar cards stand: left and right, each 60 x 100.
std::array<QPoint, 2> CalendarPositions(const LayoutScale& scale);

// Where the radio widget stands: between the animation and the "New Player" button, halfway
// down from the last member button to the bottom of the window.
QRect RadioWidgetRect(const MenuLayout& layout, QSize client);

// The calendar pack of the menu's cards.
inline constexpr const char* kCalendarPack = "VelCalendar01";

class TMenuScreen : public QWidget {
  public:
    // The background is the table window's, from its pictures.
    TMenuScreen(Settings& settings, const CardGraphics& pictures, QWidget* parent);

    // Builds the face for the window's size and the club file's lines.
    void DrawMenuScreen(const LayoutScale& scale, const ClubLines& club);
    // Flames, animations and clocks; every 20 ms while shown.
    void AnimateMenuScreen();
    // Stops or resumes the animation (the table face hides the menu).
    void SetRunning(bool running);

    std::function<void(int slot)> OnMember; // 1..5 saved members, 6 a new player
    std::function<void()> OnTopTen, OnOptions, OnHistory, OnMode, OnExit;
    std::function<void()> OnWorldTopTen, OnWorldStats; // the "Earth48" and "Stats" pictures
    // "More games!" and the download picture: our other games; "Support us!": the about box
    // with the site and the mail address; the help picture: the manual.
    std::function<void()> OnOurGames, OnAbout, OnHelp;
    std::function<void()> OnTournament; // the "GTour48" picture
    // The radio widget: a right click, and any click while the radio cannot be used.
    std::function<void()> OnRadioDialog, OnRadioUnavailable;

    // The radio the widget shows; it is shown from the next drawing on, in the large sizes.
    void SetRadio(RadioController* radio);
    TRadioWidget* RadioWidget() const { return radioWidget_; }

    std::function<void()> OnAccount; // the account picture

    // The account state (1 not logged in, 2 logged in, 3 playing for the rating) that the
    // account picture's lamp and hint show; redraws the picture.
    void SetAccountState(AccountState state);

    // Controls by their design names.
    std::array<TVelCardsButton*, 6> Button{}; // Button1..Button6 at [0..5]
    TVelCardsButton* Panel4;
    TVelCardsButton* Button9;
    TVelCardsButton* Button10;
    TVelCardsButton* Button11;
    TVelCardsButton* BHistory;
    TVelCardsButton* BMode;
    TCalendarView* Calendar;     // the date and holiday cards
    TMenuIndicators* Indicators; // the news and chat sirens

    // The statistics board's page read from the club; unset, the board shows "00" offline.
    std::function<BoardPage(int page)> BoardSource;

    const MenuLayout& Layout() const { return layout_; }
    int FlamePhase() const { return phase_; }
    // The time the clocks and the board show; the local clock unless a test sets it.
    std::function<QTime()> Now;
    // What the menu has done so far: its ticks and the calendar's, the repaints of the menu and
    // every control on it, and the pictures its ticks made.
    const IdleWork& Work() const { return work_; }
    // The whole face as shown (for screenshots and tests).
    QImage Snapshot();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // The candles, flames and animations for a screen of `ratio` (again only when it changes).
    void LoadPictures(qreal ratio);
    void LoadCaptions();
    void FillMemberList(const ClubLines& club);
    void StyleButtons(Ratio cardScale);
    void PlaceSidePictures();
    // The calendar cards of today in the current language, hidden without the
    // calendar pack.
    void ShowCalendar();
    void PlaceRadio();
    QImage BackgroundPart(const QRect& r) const;
    // What stands at `r`: the background and every picture reaching into it, flames at `phase`
    // and the animations at their frames.
    struct Layer {
        QPoint at;
        const QImage* image;
    };
    std::vector<Layer> Layers(int phase, int gifFrame1, int gifFrame2) const;
    void PaintScene(QPainter& p, const QRect& r, const std::vector<Layer>& layers) const;
    // Where candle `k`'s three flames stand.
    QRect FlameStrip(int k) const;
    // What the ticks change, composed once for each of its states: the flame strips at each
    // phase, the animations at each frame.
    struct Prepared {
        QRect rect;
        const int* state; // which of `frames` shows
        std::vector<QImage> frames;
    };
    void Prepare();
    // `r` less what opaque controls cover: they paint all of it themselves.
    QRegion Uncovered(const QRect& r) const;
    // `DrawStatisticsBoard` of the page this minute shows.
    void ShowStatisticsBoard();
    LayoutScale scale_;
    TRadioWidget* radioWidget_ = nullptr;

    Settings& settings_;
    const CardGraphics& pictures_;
    QTimer* timer_;
    MenuLayout layout_;
    int windowMode_ = 1;
    QImage background_, title_, caption_, elite_, candleLeft_, candleRight_;
    std::array<QImage, 6> flames_;
    qreal picturesRatio_ = 0;
    std::vector<QImage> gif1_, gif2_;
    int gifFrame1_ = 0, gifFrame2_ = 0, gifTicks_ = 0;
    int phase_ = 0;
    QImage clock1_, clock2_;
    QImage clockPanel_; // the clock's panel on the background: what every face shares
    // Made by the first painting that needs them.
    std::vector<Prepared> prepared_;
    bool preparedReady_ = false;
    bool boardTurned_ = false;
    QWidget* boardHint_; // carries the board's hint
    int clockFace_ = -1; // what the clock shows
    std::vector<QLabel*> side_;
    AccountState accountState_ = AccountState::NotLoggedIn;
    IdleWork work_;
};

} // namespace zorvan
