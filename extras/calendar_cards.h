#pragma once
// The menu's two calendar cards: the left one shows the date and the sign of the zodiac, the
// right one the year of the Chinese cycle and then each holiday of the day, changing every ten
// seconds. The pictures come from the calendar pack; without it both cards stay hidden.
#include "extras/calendar.h"
#include "kit/idle_work.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QTimer;

namespace zorvan {

inline constexpr int kCalendarCardWidth = 60, kCalendarCardHeight = 100;

// A picture of the calendar pack by name; a null image when the pack lacks it.
using CalendarPictures = std::function<QImage(const QString& name)>;

// The menu's calendar: card 1 (the date over the zodiac sign), card 2 (the Chinese year) and one
// card per holiday, each drawn over the menu background under its image, with their hints.
struct CalendarCards {
    std::vector<QImage> images;
    std::vector<QString> hints;
};
CalendarCards BuildCalendar(const CalendarDay& day, const CalendarPictures& pictures,
                            const QImage& leftBackground, const QImage& rightBackground,
                            const QString& fontFamily);

// The two images of the menu and the timer that turns the right one.
class TCalendarView : public QObject {
  public:
    explicit TCalendarView(QWidget* menu);

    // Places the two images, builds the cards of `date` in `language` over the
    // menu's background and shows them; hides both when `pictures` is empty (no pack).
    void ShowCalendar(QPoint left, QPoint right, const QImage& menuBackground, const Date& date,
                      int language, const CalendarPictures& pictures);
    // The menu is hidden or shown again: the images follow, the timer stops or runs.
    void SetMenuShown(bool shown);
    // The timer's step every ten seconds: the next card on the right, or a rebuild when the
    // day has changed.
    void Tick();
    void NextCard();

    QLabel* Left() const { return left_; }
    QLabel* Right() const { return right_; }
    const CalendarCards& Cards() const { return cards_; }
    int ShownCard() const { return shown_; } // 1-based index of the card on the right
    QTimer* Timer() const { return timer_; }

    // Asked when a tick finds the day changed; the menu rebuilds the calendar.
    std::function<void()> OnNewDay;
    // Today's date; the local clock unless a test sets it.
    std::function<Date()> Today;
    // Where the ticks are counted, if anywhere.
    IdleWork* Work = nullptr;

  private:
    QLabel* left_;
    QLabel* right_;
    QTimer* timer_;
    CalendarCards cards_;
    std::vector<QPixmap> shownCards_; // the cards as the labels show them, made once a day
    Date date_;
    int shown_ = 2;
};

} // namespace zorvan
