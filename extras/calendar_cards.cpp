/*
 * Paints the calendar cards as images and shows them in two labels on the menu. The left label
 * keeps the date card with day, month and zodiac sign. The right label cycles through the
 * Chinese-year card and the day's holiday cards every ten seconds. Each card starts from the slice
 * of menu background it covers, then gets the base picture, text and symbol. The timer also
 * notices a changed date and hands over to OnNewDay.
 */
#include "extras/calendar_cards.h"

#include "kit/device_picture.h"
#include "storage/local_time.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace zorvan {
namespace {

constexpr int kCycleMs = 10000;

// The card holds as many pixels as the menu background it stands on.
QImage Blank(const QImage& background) {
    // With no background the ratio falls back to 1. Otherwise it follows the background's device
    // pixel ratio.
    QImage card = DeviceImage(QSize(kCalendarCardWidth, kCalendarCardHeight),
                              background.isNull() ? 1 : background.devicePixelRatio(),
                              QImage::Format_ARGB32_Premultiplied);
    card.fill(Qt::transparent);
    QPainter p(&card);
    if (!background.isNull()) p.drawImage(0, 0, background);
    return card;
}

QImage WithBase(const QImage& background, const CalendarPictures& pictures) {
    QImage card = Blank(background);
    QPainter p(&card);
    p.drawImage(0, 0, pictures(QStringLiteral("R_BASE")));
    return card;
}

void Place(QImage& card, const QImage& picture, QPoint at) {
    if (picture.isNull()) return; // a picture the pack lacks: the bare base card
    QPainter p(&card);
    p.drawImage(at, picture);
}

// Centred text with its top at `top`, shrunk a point at a time until it fits the card.
void CentredText(QImage& card, const QString& text, int top, QFont font, QColor colour) {
    QPainter p(&card);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The loop stops at 5 points even if the text still overflows. The 4-pixel allowance keeps the
    // text clear of the card's edges.
    while (font.pointSize() > 5 &&
           QFontMetrics(font, &card).horizontalAdvance(text) > kCalendarCardWidth - 4)
        font.setPointSize(font.pointSize() - 1);
    p.setFont(font);
    p.setPen(colour);
    const QFontMetrics m(font, &card);
    p.drawText(QRect(0, top, kCalendarCardWidth, m.height()), Qt::AlignHCenter | Qt::AlignTop,
               text);
}

} // namespace

CalendarCards BuildCalendar(const CalendarDay& day, const CalendarPictures& pictures,
                            const QImage& leftBackground, const QImage& rightBackground,
                            const QString& fontFamily) {
    CalendarCards cards;
    QImage date = WithBase(leftBackground, pictures);
    QFont font(fontFamily);
    font.setPointSize(12);
    CentredText(date, QString::number(day.date.day), 22, font,
                day.sunday ? QColor(Qt::red) : QColor(Qt::black));
    const QString month = QString::fromStdString(day.monthName);
    // Month names longer than eight characters start a point smaller; CentredText shrinks them
    // further if needed.
    font.setPointSize(month.size() > 8 ? 7 : 8);
    CentredText(date, month, 42, font, Qt::black);
    Place(date, pictures(QString::fromStdString(day.zodiac.picture)), {17, 65});
    cards.images.push_back(date);
    cards.hints.push_back(QString::fromStdString(day.zodiac.hint));

    // Each right-hand card gets the right background and its symbol at (3, 27). Images and hints
    // stay index-aligned, with index 0 the date card.
    auto add = [&](const CalendarCard& c) {
        QImage card = WithBase(rightBackground, pictures);
        Place(card, pictures(QString::fromStdString(c.picture)), {3, 27});
        cards.images.push_back(card);
        cards.hints.push_back(QString::fromStdString(c.hint));
    };
    add(day.chineseYear);
    for (const CalendarCard& c : day.holidays)
        add(c);
    return cards;
}

TCalendarView::TCalendarView(QWidget* menu)
    : QObject(menu), left_(new QLabel(menu)), right_(new QLabel(menu)), timer_(new QTimer(this)) {
    Today = [] {
        const LocalTime now = LocalNow();
        return Date{now.year, now.month, now.day};
    };
    for (QLabel* l : {left_, right_}) {
        l->setFixedSize(kCalendarCardWidth, kCalendarCardHeight);
        l->hide();
    }
    connect(timer_, &QTimer::timeout, this, &TCalendarView::Tick);
}

void TCalendarView::Tick() {
    if (Work) ++Work->ticks;
    // A changed day hands over to OnNewDay instead of advancing, leaving the rebuild to it.
    // Without a handler the old cards keep cycling.
    if (Today() != date_ && OnNewDay) {
        OnNewDay();
        return;
    }
    NextCard();
}

void TCalendarView::ShowCalendar(QPoint left, QPoint right, const QImage& menuBackground,
                                 const Date& date, int language, const CalendarPictures& pictures) {
    left_->move(left);
    right_->move(right);
    date_ = date;
    // Without a picture source or its base picture, nothing is shown and the timer stops, leaving
    // NextCard an empty list.
    if (!pictures || pictures(QStringLiteral("R_BASE")).isNull()) {
        cards_ = {};
        shownCards_.clear();
        left_->hide();
        right_->hide();
        timer_->stop();
        return;
    }
    const QSize size(kCalendarCardWidth, kCalendarCardHeight);
    // Each card is drawn on the part of the menu background under its own label, cut at that
    // label's position.
    cards_ = BuildCalendar(
        BuildCalendarDay(date, language), pictures, ImagePart(menuBackground, QRect(left, size)),
        ImagePart(menuBackground, QRect(right, size)), QStringLiteral("Comic Sans MS"));
    shownCards_.clear();
    for (const QImage& card : cards_.images)
        shownCards_.push_back(QPixmap::fromImage(card));
    left_->setPixmap(shownCards_[0]);
    left_->setToolTip(cards_.hints[0]);
    // shown_ counts from 1. Setting it to 1 makes the NextCard call land on card 2, the
    // Chinese-year card.
    shown_ = 1;
    NextCard(); // card 2
    left_->show();
    right_->show();
    left_->raise();
    right_->raise();
    timer_->start(kCycleMs);
}

void TCalendarView::NextCard() {
    if (cards_.images.size() < 2) return;
    const int count = static_cast<int>(cards_.images.size());
    // Wraps back to 2, never 1, because card 1 stays on the left. With three cards the right label
    // shows 2, 3, 2, 3.
    shown_ = shown_ + 1 > count ? 2 : shown_ + 1;
    right_->setPixmap(shownCards_[static_cast<size_t>(shown_ - 1)]);
    right_->setToolTip(cards_.hints[static_cast<size_t>(shown_ - 1)]);
}

void TCalendarView::SetMenuShown(bool shown) {
    const bool have = !cards_.images.empty();
    left_->setVisible(shown && have);
    right_->setVisible(shown && have);
    // With no cards the labels stay hidden and the timer stays stopped, even when the menu is
    // shown.
    if (shown && have)
        timer_->start(kCycleMs);
    else
        timer_->stop();
}

} // namespace zorvan
