/*
 * Builds and animates the main menu. ComputeMenuLayout turns a LayoutScale into rectangles, and
 * DrawMenuScreen applies them: it styles and places the buttons, loads pictures for the device
 * ratio, and builds the side pictures, calendar, radio, indicators and clocks. A 20 ms timer,
 * started by SetRunning, calls AnimateMenuScreen. That method advances the flame phase, the gif
 * frames, the sirens and the clocks, and asks for repaints of only the rectangles that changed.
 * paintEvent copies the flame strips and gif areas from images that Prepare builds for each state,
 * and paints every other rectangle by layering the background and pictures through Layers and
 * PaintScene. Clearing preparedReady_ makes the next paint rebuild those images.
 */
#include "app/menu_screen.h"

#include "app/menu_indicators.h"
#include "app/statistics_board.h"
#include "app/wall_clock.h"
#include "extras/calendar_cards.h"
#include "extras/radio.h"
#include "kit/animated_picture.h"
#include "kit/balloon_hint.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/dialog_frame.h"
#include "kit/font_roles.h"
#include "kit/recolour.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "online/account.h"

#include "storage/cp1251.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/window_support.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace zorvan {
namespace {

QString RightAligned(const QString& text, int width) {
    // Pads on the left with spaces up to width; longer text is returned whole, because
    // rightJustified does not truncate by default.
    return text.rightJustified(width, u' ');
}

// round(a x (ratio - 1)), halves to even.
int ExtraFor(Ratio r, int a) {
    // For example, a ratio of 3/2 with a = 80 gives (3 - 2) x 80 / 2 = 40.
    return RoundHalfEven((r.num - r.den) * a, r.den);
}

// The menu's pictures are drawn 50 times a second: premultiplied once, not at every drawing.
QImage Ready(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The frames of an animation strip, each ready for drawing.
std::vector<QImage> Frames(const QImage& strip, QSize frame) {
    std::vector<QImage> frames = StripFrames(strip, frame);
    for (QImage& f : frames)
        f = Ready(f);
    return frames;
}

} // namespace

QString MemberCaption(const std::string& row, int clubTableMode, const TextWidth& width,
                      int limit) {
    // In club mode 2 the row shows the games in 7 columns and the rating in 6, with a decimal
    // comma. Otherwise it shows the games modulo 20 in 3 columns and the cycle score. A missing
    // value becomes '#' characters of the same width, so the columns stay aligned.
    const MemberListing m = ListMember(row);
    QString name = Cp1251Text(m.name);
    QString rest;
    if (clubTableMode == 2) {
        QString rating = QStringLiteral("######");
        if (m.rating)
            rating = RightAligned(QString::number(*m.rating, 'f', 2).replace(u'.', u','), 6);
        rest = QStringLiteral("  ") +
               (m.games ? RightAligned(QString::number(*m.games), 7) : QStringLiteral("#######")) +
               QStringLiteral("  ") + rating;
    } else {
        rest = QStringLiteral("    ") +
               (m.games ? RightAligned(QString::number(*m.games % 20), 3) : QStringLiteral("###")) +
               QStringLiteral("    ") + Cp1251Text(m.cycleScore);
    }
    int keep = static_cast<int>(name.size());
    bool cutText = false;
    // The name loses characters from its end until name plus rest is narrower than limit, but at
    // least 4 characters always stay.
    while (width(name.left(keep) + rest) >= limit && keep > 4) {
        const QChar gone = name[keep - 1];
        // Dropping only trailing spaces or '#' adds no ellipsis.
        if (gone != u' ' && gone != u'#') cutText = true;
        --keep;
    }
    QString shown = name.left(keep);
    // The last three kept characters give way to "...". For example, "Alexandrov" cut to keep = 8
    // becomes "Alexa...".
    if (cutText) shown = shown.left(std::max(0, keep - 3)) + QStringLiteral("...");
    return shown + rest;
}

std::array<int, 6> FlamePhaseFrames(int phase) {
    static constexpr std::array<std::array<int, 6>, 6> kFrames{{{0, 1, 2, 2, 0, 3},
                                                                {1, 2, 3, 1, 5, 0},
                                                                {2, 3, 4, 0, 1, 4},
                                                                {3, 4, 5, 5, 4, 1},
                                                                {4, 5, 0, 4, 2, 5},
                                                                {5, 0, 1, 3, 3, 2}}};
    // Each row gives the strip cell for each of the six flames, three per candle. The double
    // modulo wraps negative phases: -1 gives ((-1 % 6) + 6) % 6 = 5.
    return kFrames[static_cast<std::size_t>(((phase % 6) + 6) % 6)];
}

MenuLayout ComputeMenuLayout(const LayoutScale& scale, int windowMode, QSize client, bool holiday) {
    MenuLayout m;
    const Ratio cs = scale.CardScale();
    // The button height is the card scale times 30, rounded; a scale of 3/2 gives 45.
    const int bh = RoundHalfEven(cs.num * 30, cs.den);
    m.buttonHeight = bh;
    const auto X = [&](int a) { return scale.RoundX(a); };
    const auto Y = [&](int b) { return scale.RoundY(b); };
    m.title = QRect(X(230), Y(90) - scale.Scaled(5), X(300), 3 * bh);
    for (int k = 0; k < 5; ++k)
        m.members[k] = QRect(X(180), Y(265) + k * bh, X(400), bh);
    // The sixth button sits below the five member rows, with a scaled gap of 10, and is narrower
    // and centred.
    m.members[5] = QRect(X(280), Y(265) + 5 * bh + scale.Scaled(10), X(200), bh);
    // The heading panel sits above the first member row, with the same scaled gap of 10.
    m.panel4 = QRect(X(180), Y(265) - bh - scale.Scaled(10), X(400), bh);
    m.topTen = QRect(X(40), Y(225), X(100), bh);
    m.options = QRect(X(620), Y(225), X(100), bh);
    m.history = QRect(X(40), Y(255), X(100), bh);
    m.mode = QRect(X(620), Y(255), X(100), bh);
    m.exit = QRect(X(330), Y(465), X(100), bh);
    m.caption =
        QRect(scale.PlaceX(180, 400), scale.PlaceY(12, 70), scale.Scaled(400), scale.Scaled(70));
    m.elite =
        QRect(scale.PlaceX(205, 350), scale.PlaceY(183, 40), scale.Scaled(350), scale.Scaled(40));
    const Ratio sx = scale.ScaleX(), sy = scale.ScaleY();
    const int gifTop = Y(290) + ExtraFor(sy, 100);
    m.gif1 = QRect(X(7) + ExtraFor(sx, 80), gifTop, 160, 200);
    m.gif2 = QRect(X(592) + ExtraFor(sx, 80), gifTop, 160, 200);
    // In the holiday layout each candle moves 20 units further out.
    const int e = holiday ? 20 : 0;
    const int candleTop = Y(30) + ExtraFor(sy, 100);
    m.candleLeft = QRect(X(60 - e) + ExtraFor(sx, 50), candleTop, 100, 200);
    m.candleRight = QRect(X(600 + e) + ExtraFor(sx, 50), candleTop, 100, 200);
    m.clocks = ClocksShown(windowMode, client.width(), client.height(), scale.CardScaleAtLeast(16));
    const auto clockAt = [&](const QRect& candle, const QRect& button) {
        const int foot = candle.top() + 200;
        // The clock sits 7 px left of its candle, centred between the candle's foot (top + 200)
        // and the button top, then raised 36. For example, foot 300 and button top 400 give 300 +
        // 50 - 36 = 314.
        return QRect(candle.left() - 7, foot + RoundHalfEven(button.top() - foot, 2) - 36,
                     kClockWidth, kClockHeight);
    };
    m.clock1 = clockAt(m.candleLeft, m.topTen);
    m.clock2 = clockAt(m.candleRight, m.options);
    return m;
}

TMenuScreen::TMenuScreen(Settings& settings, const CardGraphics& pictures, QWidget* parent)
    : QWidget(parent), Now([] { return QTime::currentTime(); }), settings_(settings),
      pictures_(pictures), timer_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    new PaintTally(this, work_);
    // The timer is only set up here; SetRunning starts and stops it.
    timer_->setInterval(20);
    connect(timer_, &QTimer::timeout, this, [this] { AnimateMenuScreen(); });
    Calendar = new TCalendarView(this);
    Calendar->Work = &work_;
    Indicators = new TMenuIndicators(this);
    Indicators->hide();
    boardHint_ = new QWidget(this);
    boardHint_->hide();
    Calendar->OnNewDay = [this] { ShowCalendar(); };
    for (int i = 0; i < 6; ++i) {
        Button[i] = new TVelCardsButton(this);
        Button[i]->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        // Buttons 1 to 6 report their number, i + 1, to OnMember after the firework.
        connect(Button[i], &QPushButton::clicked, this, [this, i] {
            Firework(settings_.SaluteButtons);
            if (OnMember) OnMember(i + 1);
        });
    }
    // The handler is kept as a pointer to the member std::function and read at click time, so a
    // handler assigned after construction still takes effect.
    const auto make = [this](const char* name, std::function<void()>* handler) {
        auto* b = new TVelCardsButton(this);
        b->setObjectName(QString::fromLatin1(name));
        if (handler)
            connect(b, &QPushButton::clicked, this, [this, handler] {
                Firework(settings_.SaluteButtons);
                if (*handler) (*handler)();
            });
        return b;
    };
    Panel4 = make("Panel4", nullptr);
    // Panel4 is only a heading: it takes no clicks and no focus.
    Panel4->setAttribute(Qt::WA_TransparentForMouseEvents);
    Panel4->setFocusPolicy(Qt::NoFocus);
    Button9 = make("Button9", &OnTopTen);
    AttachBalloon(
        Button9, [] { return WordText(W::GamesInCycle) + u':'; }, QStringLiteral("20"), 1,
        RoleFont(settings_, "decor", 9));
    Button10 = make("Button10", &OnOptions);
    BHistory = make("BHistory", &OnHistory);
    BMode = make("BMode", &OnMode);
    Button11 = make("Button11", &OnExit);
}

void TMenuScreen::LoadPictures(qreal ratio) {
    // Skipped when the ratio is unchanged, so a relayout on the same screen reuses every picture.
    if (ratio == picturesRatio_) return;
    picturesRatio_ = ratio;
    const QImage flames = BuiltinPicture(QStringLiteral("GFlame"), ratio);
    for (int i = 0; i < 6; ++i) {
        // The flame strip holds six 20 x 30 cells side by side; without the strip, each cell is a
        // blank image.
        QImage cell = flames.isNull() ? QImage(20, 30, QImage::Format_ARGB32)
                                      : ImagePart(flames, QRect(i * 20, 0, 20, 30));
        cell = cell.convertToFormat(QImage::Format_ARGB32);
        // Green #008000 is the strip's transparent colour.
        for (int y = 0; y < cell.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(cell.scanLine(y));
            for (int x = 0; x < cell.width(); ++x)
                if ((line[x] & 0xFFFFFF) == 0x008000) line[x] = 0;
        }
        flames_[i] = Ready(cell);
    }
    gif1_ = Frames(BuiltinPicture(QStringLiteral("GifMenu1"), ratio), QSize(160, 200));
    gif2_ = Frames(BuiltinPicture(QStringLiteral("GifMenu2"), ratio), QSize(160, 200));
    candleLeft_ = Ready(BuiltinPicture(QStringLiteral("GSvLeft"), ratio));
    candleRight_ = Ready(BuiltinPicture(QStringLiteral("GSvRight"), ratio));
}

void TMenuScreen::StyleButtons(Ratio cardScale) {
    // MainMenuDesign 1 selects the purple scheme for every button and the panel.
    const bool purple = settings_.MainMenuDesign == 1;
    const QColor gold(0xC8, 0xAF, 0x32);
    const QColor yellow(0xFF, 0xFF, 0x00);
    const QFont members = MemberListFont(settings_, cardScale);
    const QFont menuFont = RoleFace(settings_, "decor", MenuButtonFontHeight(settings_, cardScale));
    for (int i = 0; i < 6; ++i) {
        TVelCardsButton* b = Button[i];
        b->SetColorSB(purple ? DCards : DNavy);
        b->SetFontColor(purple ? gold : QColor(0x00, 0xFF, 0xFF));
        b->SetColorMouse(yellow);
        b->SetLightFont(true);
        // The five member rows use the list font; the sixth, "New player", uses the menu font.
        b->setFont(i < 5 ? members : menuFont);
    }
    for (TVelCardsButton* b : {Button9, Button10, Button11, BHistory, BMode}) {
        b->SetColorSB(purple ? DCards : DRed);
        b->SetFontColor(purple ? gold : QColor(Qt::white));
        b->SetColorMouse(yellow);
        b->SetLightFont(true);
        b->setFont(menuFont);
    }
    Panel4->SetColorSB(purple ? DCards : DBlue);
    Panel4->SetKLightSB(purple ? 50 : 0);
    Panel4->SetFontColor(purple                 ? QColor(0x80, 0x32, 0x32)
                         : settings_.NewButtons ? QColor(0x00, 0x00, 0xFF)
                                                : QColor(0xC8, 0xFF, 0xFF));
    Panel4->setFont(members);
    // Every TVelCardsButton child, Panel4 included, follows the NewButtons setting.
    for (TVelCardsButton* b : findChildren<TVelCardsButton*>())
        b->SetNata(settings_.NewButtons);
}

void TMenuScreen::DrawMenuScreen(const LayoutScale& scale, const ClubLines& club) {
    // The menu fills its parent's client area, or keeps its own size when it has no parent.
    const QSize client = parentWidget() ? parentWidget()->size() : size();
    setGeometry(0, 0, client.width(), client.height());
    windowMode_ = settings_.WindowMode;
    // layout_ must be ready before LoadCaptions, which sizes the captions from it, and before any
    // BackgroundPart call below.
    layout_ = ComputeMenuLayout(scale, windowMode_, client);
    const Ratio cs = scale.CardScale();
    StyleButtons(cs);

    LoadPictures(devicePixelRatioF());
    // background_ must be set before PlaceSidePictures, PlaceRadio, the indicators and the clock
    // panel, all of which copy parts of it.
    background_ = TableBackground(pictures_, client.width(), client.height(), devicePixelRatioF());
    title_ = Ready(SizedForDevice(BuiltinPicture(QStringLiteral("GTitle")), layout_.title.size(),
                                  devicePixelRatioF()));
    LoadCaptions();

    for (int i = 0; i < 6; ++i)
        Button[i]->setGeometry(layout_.members[i]);
    Button[5]->setText(WordText(W::NewPlayer));
    Panel4->setGeometry(layout_.panel4);
    Panel4->setText(WordText(ClubHeading(settings_.ClubTableMode)));
    Button9->setGeometry(layout_.topTen);
    Button9->setText(WordText(W::TopTen));
    Button10->setGeometry(layout_.options);
    Button10->setText(WordText(W::Options));
    BHistory->setGeometry(layout_.history);
    BHistory->setText(WordText(W::History));
    // Until something opens the history, the button must not look as if it did.
    BHistory->setEnabled(static_cast<bool>(OnHistory));
    BMode->setGeometry(layout_.mode);
    BMode->setText(WordText(W::Mode));
    Button11->setGeometry(layout_.exit);
    Button11->setText(WordText(W::Exit));
    FillMemberList(club);
    PlaceSidePictures();
    // ShowCalendar and PlaceRadio both read scale_, so it is stored before either runs.
    scale_ = scale;
    ShowCalendar();
    PlaceRadio();
    Indicators->Place(layout_, size(), scale_.CardScaleAtLeast(16), background_);
    // With animation off the tick count restarts, so turned-on animation counts its five ticks
    // from zero.
    if (!settings_.GifAnimationOn) gifTicks_ = 0;
    // Null clock images make the AnimateMenuScreen call below draw the face and the board at once.
    clock1_ = QImage();
    clock2_ = QImage();
    clockPanel_ = layout_.clocks ? WallClockPanel(BackgroundPart(layout_.clock1)) : QImage();
    // The layout changed, so the next paint rebuilds the prepared images.
    preparedReady_ = false;
    if (!layout_.clocks) boardHint_->hide();
    AnimateMenuScreen();
    show();
    raise();
    update();
}

void TMenuScreen::LoadCaptions() {
    const QString lang = Utf8Text(PictureLanguageCode(settings_.Language));
    caption_ = BuiltinPicture(QStringLiteral("Cap") + lang);
    elite_ = BuiltinPicture(
        (settings_.MultiplayerMode ? QStringLiteral("Net__") : QStringLiteral("Elite")) + lang);
    for (QImage* p : {&caption_, &elite_}) {
        if (p->isNull()) continue;
        *p = p->convertToFormat(QImage::Format_ARGB32);
        // Colour 1 keeps the picture's own colours.
        if (settings_.CaptionColour != 1) RecolourPng(*p, settings_.CaptionColour);
    }
    caption_ = Ready(SizedForDevice(caption_, layout_.caption.size(), devicePixelRatioF()));
    elite_ = Ready(SizedForDevice(elite_, layout_.elite.size(), devicePixelRatioF()));
    // The captions may fall inside prepared rectangles, so those images must be rebuilt.
    preparedReady_ = false;
}

void TMenuScreen::FillMemberList(const ClubLines& club) {
    QFont fixed(QString::fromStdString(settings_.FontSpecial1));
    // The captions are measured with a fixed 11 px font in the special font's face.
    fixed.setPixelSize(11);
    const QFontMetrics metrics(fixed);
    const TextWidth width = [&metrics](const QString& s) { return metrics.horizontalAdvance(s); };
    for (int i = 0; i < kMemberRows; ++i)
        Button[i]->setText(MemberCaption(club[i], settings_.ClubTableMode, width));
}

void TMenuScreen::PlaceSidePictures() {
    // Old labels are deleted later, not at once, because this can run while events for them are
    // still pending.
    for (QLabel* l : side_)
        l->deleteLater();
    side_.clear();
    struct Side {
        bool right;
        int y;
        const char* picture;
        QString hint;
        bool balloon = true;
    };
    const QString title = Utf8Text(Word(W::Title));
    // Four 48 x 48 pictures stand on each side, at y 5, 58, 111 and 164.
    const std::vector<Side> sides = {
        {false, 5, "AdvGiftR", WordText(W::MoreGames)},
        {false, 58, "Android",
         WordText(W::Download) + QStringLiteral(" \"") + title + QStringLiteral(".apk\"")},
        {false, 111, "GHelp48", WordText(W::Help)},
        {false, 164, "GTour48", WordText(W::OnlineTournament)},
        {true, 5, "AdvGiftG", WordText(W::SupportUs)},
        {true, 58, "Earth48", WordText(W::WorldTop10), false},
        {true, 111, "Stats", WordText(W::Statistics), false},
        {true, 164, "Account48",
         WordText(IsLoggedIn(accountState_) ? W::LoggedIn : W::NotLoggedIn)},
    };
    for (const Side& s : sides) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(s.picture));
        // Left pictures sit at x 5; right ones end 5 px before the right edge.
        const int x = s.right ? width() - 53 : 5;
        label->setGeometry(x, s.y, 48, 48);
        // Each label's pixmap is the background under it with the icon painted on top, so the
        // label looks transparent.
        QImage picture = BackgroundPart(QRect(x, s.y, 48, 48));
        {
            const qreal ratio = devicePixelRatioF();
            QPainter p(&picture);
            p.drawImage(0, 0, BuiltinPicture(QString::fromLatin1(s.picture), ratio));
            if (QLatin1String(s.picture) == QLatin1String("Account48"))
                p.drawImage(24, 0,
                            BuiltinPicture(QString::fromLatin1(AccountLamp(accountState_)), ratio));
        }
        label->setPixmap(QPixmap::fromImage(picture));
        if (s.balloon)
            // The balloon points away from the window's edge.
            AttachBalloon(
                label, [hint = s.hint] { return hint; }, QString(), s.right ? 2 : 1,
                RoleFont(settings_, "decor", 9));
        else
            label->setToolTip(s.hint);
        label->setCursor(Qt::PointingHandCursor);
        label->show();
        side_.push_back(label);
    }
}

std::array<QPoint, 2> CalendarPositions(const LayoutScale& scale) {
    // The cards move a little further in as the window grows: (S - 1) x 30 across, x 50 down.
    const auto extra = [](Ratio s, int k) { return RoundHalfEven((s.num - s.den) * k, s.den); };
    // For example, ScaleX 2/1 gives dx = (2 - 1) x 30 = 30.
    const int y = scale.RoundY(95) + extra(scale.ScaleY(), 50);
    const int dx = extra(scale.ScaleX(), 30);
    return {QPoint(scale.RoundX(150) + dx, y), QPoint(scale.RoundX(550) + dx, y)};
}

QRect RadioWidgetRect(const MenuLayout& layout, QSize client) {
    // The radio mirrors the indicator shelf: centred between the right of gif1 and the left of
    // members[5], and between the bottom of members[4] and the window's bottom, with the same 220
    // x 125 size.
    const int a = layout.gif1.left() + layout.gif1.width(), b = layout.members[5].left();
    const int c = client.height(), d = layout.members[4].top() + layout.members[4].height();
    return {RoundHalfEven(a + b - 220, 2), RoundHalfEven(c + d - 125, 2), 220, 125};
}

void TMenuScreen::SetRadio(RadioController* radio) {
    // Any earlier widget is deleted first; a null radio leaves the menu without one.
    delete radioWidget_;
    radioWidget_ = nullptr;
    if (!radio) return;
    radioWidget_ = new TRadioWidget(*radio, this);
    radioWidget_->hide();
    radioWidget_->OnDialog = [this] {
        if (OnRadioDialog) OnRadioDialog();
    };
    radioWidget_->OnUnavailable = [this] {
        if (OnRadioUnavailable) OnRadioUnavailable();
    };
    radio->OnChanged = [this] {
        // The radio repaints itself only while shown, reusing the background it already holds.
        if (radioWidget_ && radioWidget_->isVisible())
            radioWidget_->Redraw(radioWidget_->Background());
    };
}

void TMenuScreen::PlaceRadio() {
    if (!radioWidget_) return;
    // The radio shows only from card scale 16 up, the same test that puts the indicators on their
    // shelf.
    if (!scale_.CardScaleAtLeast(16)) {
        radioWidget_->hide();
        return;
    }
    const QRect r = RadioWidgetRect(layout_, size());
    radioWidget_->setGeometry(r);
    radioWidget_->Redraw(BackgroundPart(r));
    radioWidget_->show();
    radioWidget_->raise();
}

void TMenuScreen::ShowCalendar() {
    // The pack is opened for each build and let go again, like the library it stands for.
    std::shared_ptr<ResourcePack> pack = OpenPack(QString::fromLatin1(kCalendarPack));
    CalendarPictures pictures;
    // Without the pack, pictures stays empty.
    if (pack) pictures = [pack](const QString& name) { return pack->Picture(name); };
    const auto [left, right] = CalendarPositions(scale_);
    Calendar->ShowCalendar(left, right, background_, Calendar->Today(), settings_.Language,
                           pictures);
}

QImage TMenuScreen::BackgroundPart(const QRect& r) const {
    QImage part = DeviceImage(r.size(), devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // Green fills wherever the background is missing, the same fallback PaintScene uses.
    part.fill(QColor(0x00, 0x80, 0x00));
    QPainter p(&part);
    if (!background_.isNull()) DrawImagePart(p, QPoint(0, 0), background_, r);
    return part;
}

void TMenuScreen::ShowStatisticsBoard() {
    // The page follows the minute of the clock and the login state.
    const int page = BoardPageAt(Now().minute(), IsLoggedIn(accountState_));
    BoardPage shown;
    if (BoardSource) {
        shown = BoardSource(page);
    } else {
        // Without a source, the page number is kept and the hint reports no connection.
        shown.page = page;
        shown.hint = Tr(W::NoConnectUpper);
    }
    clock2_ = DrawBoardPage(shown, BackgroundPart(layout_.clock2));
    work_.pictures += 2;
    // boardHint_ is an invisible widget over the board that carries the board's tooltip.
    boardHint_->setGeometry(layout_.clock2);
    boardHint_->setToolTip(shown.hint);
    boardHint_->show();
}

void TMenuScreen::AnimateMenuScreen() {
    ++work_.ticks;
    // The flame phase runs 0 to 5 and moves on every tick, so both flame strips are repainted each
    // time.
    phase_ = (phase_ + 1) % 6;
    Indicators->Animate();
    for (int k = 0; k < 2; ++k)
        update(FlameStrip(k));
    // The gifs move a frame on every fifth tick. Uncovered leaves out opaque child widgets, so
    // nothing is drawn under them.
    if (settings_.GifAnimationOn && ++gifTicks_ % 5 == 0) {
        if (!gif1_.empty()) gifFrame1_ = (gifFrame1_ + 1) % static_cast<int>(gif1_.size());
        if (!gif2_.empty()) gifFrame2_ = (gifFrame2_ + 1) % static_cast<int>(gif2_.size());
        update(Uncovered(layout_.gif1));
        update(Uncovered(layout_.gif2));
    }
    if (layout_.clocks) {
        // The clock face changes twice a second (the colon) and the board once a minute:
        // drawn again only then.
        const QTime now = Now();
        // The value changes each minute and again at the half second. For example, 13:45 at 700 ms
        // gives (13 x 60 + 45) x 2 + 1 = 1651.
        const int face = (now.hour() * 60 + now.minute()) * 2 + (now.msec() > 500 ? 1 : 0);
        if (clock1_.isNull() || face != clockFace_) {
            clockFace_ = face;
            clock1_ = WallClockFace(now, clockPanel_);
            ++work_.pictures;
            update(layout_.clock1);
        }
        // One fetch a minute, in the second "01"; not on every tick of that second.
        if (clock2_.isNull() || (now.second() == 1 && !boardTurned_)) {
            ShowStatisticsBoard();
            update(layout_.clock2);
        }
        // This remembers whether the last tick fell in second 1, so only the first tick of that
        // second fetches a page.
        boardTurned_ = now.second() == 1;
    }
}

void TMenuScreen::SetRunning(bool running) {
    if (running)
        timer_->start();
    else
        timer_->stop();
    // The calendar is told whether the menu is running.
    Calendar->SetMenuShown(running);
}

std::vector<TMenuScreen::Layer> TMenuScreen::Layers(int phase, int gifFrame1, int gifFrame2) const {
    // The layers are listed back to front: title, captions and candles, then the gifs, the flames
    // over the candles and, last, the clocks.
    std::vector<Layer> layers = {{layout_.title.topLeft(), &title_},
                                 {layout_.caption.topLeft(), &caption_},
                                 {layout_.elite.topLeft(), &elite_},
                                 {layout_.candleLeft.topLeft(), &candleLeft_},
                                 {layout_.candleRight.topLeft(), &candleRight_}};
    // The gif frame indices must be within range; the callers pass values wrapped by the frame
    // count or 0.
    if (!gif1_.empty()) layers.push_back({layout_.gif1.topLeft(), &gif1_[gifFrame1]});
    if (!gif2_.empty()) layers.push_back({layout_.gif2.topLeft(), &gif2_[gifFrame2]});
    const std::array<int, 6> frames = FlamePhaseFrames(phase);
    static constexpr QPoint kCells[3] = {{16, 15}, {41, 1}, {66, 15}};
    for (int k = 0; k < 6; ++k) {
        const QRect& candle = k < 3 ? layout_.candleLeft : layout_.candleRight;
        // The cell offsets are relative to each candle's top-left, and k % 3 picks the cell. The
        // pointers refer to members, so the list is valid only until those images change.
        layers.push_back({candle.topLeft() + kCells[k % 3], &flames_[frames[k]]});
    }
    if (layout_.clocks) {
        layers.push_back({layout_.clock1.topLeft(), &clock1_});
        layers.push_back({layout_.clock2.topLeft(), &clock2_});
    }
    return layers;
}

void TMenuScreen::PaintScene(QPainter& p, const QRect& r, const std::vector<Layer>& layers) const {
    // Layers whose logical rectangle misses r are skipped, and the clip keeps the rest inside r.
    p.setClipRect(r);
    if (background_.isNull())
        p.fillRect(r, QColor(0x00, 0x80, 0x00));
    else
        DrawImagePart(p, r.topLeft(), background_, r);
    for (const auto& [at, image] : layers)
        if (!image->isNull() && QRect(at, LogicalSize(*image)).intersects(r))
            p.drawImage(at, *image);
}

QRect TMenuScreen::FlameStrip(int k) const {
    const QRect& candle = k == 0 ? layout_.candleLeft : layout_.candleRight;
    // The 70 x 44 strip covers all three flame cells: across from 16 to 66 + 20 = 86, down from 1
    // to 15 + 30 = 45.
    return {candle.left() + 16, candle.top() + 1, 70, 44};
}

void TMenuScreen::Prepare() {
    preparedReady_ = true;
    prepared_.clear();
    // At least one state, so an area with no gif still gets one image of its background.
    const int frames1 = std::max<int>(1, static_cast<int>(gif1_.size()));
    const int frames2 = std::max<int>(1, static_cast<int>(gif2_.size()));
    const Prepared changing[] = {{FlameStrip(0), &phase_, {}},
                                 {FlameStrip(1), &phase_, {}},
                                 {layout_.gif1, &gifFrame1_, {}},
                                 {layout_.gif2, &gifFrame2_, {}}};
    const qreal ratio = devicePixelRatioF();
    for (const Prepared& c : changing) {
        // Nothing else that changes may reach into it, else it would hold an old picture of
        // that: then it is drawn as everything else.
        bool clear = true;
        for (const QRect& other : {FlameStrip(0), FlameStrip(1), layout_.gif1, layout_.gif2,
                                   layout_.clock1, layout_.clock2})
            clear = clear && (other == c.rect || !other.intersects(c.rect));
        if (!clear) continue;
        Prepared ready = c;
        // The flames have 6 states; each gif area has one state per frame.
        const int states = c.state == &phase_ ? 6 : c.state == &gifFrame1_ ? frames1 : frames2;
        for (int k = 0; k < states; ++k) {
            // RGB32 is opaque, which fits, because every pixel is covered by the background fill.
            QImage image = DeviceImage(c.rect.size(), ratio, QImage::Format_RGB32);
            QPainter p(&image);
            p.translate(-c.rect.topLeft());
            PaintScene(p, c.rect,
                       Layers(c.state == &phase_ ? k : phase_, c.state == &gifFrame1_ ? k : 0,
                              c.state == &gifFrame2_ ? k : 0));
            p.end();
            ready.frames.push_back(image);
        }
        prepared_.push_back(std::move(ready));
    }
}

QRegion TMenuScreen::Uncovered(const QRect& r) const {
    // Each visible direct child that paints opaquely is removed, by its mask when it has one, in
    // the menu's coordinates.
    QRegion region(r);
    for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->testAttribute(Qt::WA_OpaquePaintEvent))
            region -= (w->mask().isEmpty() ? QRegion(w->rect()) : w->mask()).translated(w->pos());
    return region;
}

void TMenuScreen::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QRegion rest = event->region();
    // Most ticks change only the flames and the animations: they come ready for each state.
    if (!preparedReady_) Prepare();
    for (const Prepared& ready : prepared_) {
        // *ready.state is the current phase_ or gif frame, which picks the matching prepared
        // image.
        const QImage& shown = ready.frames[static_cast<std::size_t>(*ready.state)];
        for (const QRect& r : rest.intersected(ready.rect)) {
            // A clip of one rectangle keeps the painter on its plain copy; the event's region
            // of several would send every line through the general blending.
            p.setClipRect(r);
            DrawImagePart(p, r.topLeft(), shown, r.translated(-ready.rect.topLeft()));
        }
        // The prepared rectangle is done, so the general painting below skips it.
        rest -= ready.rect;
    }
    // Each other changed rectangle is drawn on its own, with only the pictures that reach into
    // it.
    const std::vector<Layer> layers = Layers(phase_, gifFrame1_, gifFrame2_);
    for (const QRect& r : rest)
        PaintScene(p, r, layers);
}

void TMenuScreen::SetAccountState(AccountState state) {
    if (state == accountState_) return;
    accountState_ = state;
    // Only rebuilt when the side pictures already exist; otherwise DrawMenuScreen builds them with
    // the new state.
    if (!side_.empty()) PlaceSidePictures();
}

void TMenuScreen::mouseReleaseEvent(QMouseEvent* event) {
    // The side pictures pass their clicks on to the menu.
    if (event->button() == Qt::LeftButton && OnAccount &&
        QRect(width() - 53, 164, 48, 48).contains(event->position().toPoint())) {
        OnAccount();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        for (QLabel* l : side_) {
            if (!l->geometry().contains(event->position().toPoint())) continue;
            const std::pair<const char*, std::function<void()>*> targets[] = {
                {"AdvGiftR", &OnOurGames}, {"Android", &OnOurGames},    {"GHelp48", &OnHelp},
                {"AdvGiftG", &OnAbout},    {"Earth48", &OnWorldTopTen}, {"Stats", &OnWorldStats},
                {"GTour48", &OnTournament}};
            for (const auto& [name, handler] : targets)
                if (l->objectName() == QLatin1String(name) && *handler) (*handler)();
            return;
        }
    }
    // A click on the caption advances its colour.
    if (event->button() == Qt::LeftButton &&
        layout_.caption.contains(event->position().toPoint())) {
        // The colour cycles from 1 to 7: 7 becomes 1, and 3 becomes 4. The new value is stored in
        // the settings.
        settings_.CaptionColour = settings_.CaptionColour % 7 + 1;
        LoadCaptions();
        update();
    }
}

QImage TMenuScreen::Snapshot() {
    // grab renders the menu together with its child widgets.
    return grab().toImage();
}

} // namespace zorvan
