/*
 * Animates the intro. BuildIntro paints the panels, texts and logos once into a still image and
 * starts a 20 ms timer. Each StepIntro copies that still, adds the title letters in their current
 * colours and the four travelling pictures, then advances the pictures. StopIntro clears the
 * still, which turns later steps into no-ops. The first click or non-repeated key release calls
 * OnEnd once, and paintEvent only shows the last composed frame.
 */
#include "app/intro_screen.h"

#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/paint_util.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "storage/words.h"

#include <QFont>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace zorvan {
namespace {

constexpr int kTop = 68, kBottom = 362, kLeft = 155, kRight = 550;
constexpr QRgb kSilver = 0xFFC0C0C0;
// Each traveller starts on its own corner and all step clockwise, so they keep their spacing.
const QPoint kTravelStart[4] = {{kLeft, kTop}, {kRight, kTop}, {kLeft, kBottom}, {kRight, kBottom}};
const QRgb kInitialColours[kIntroLetters] = {0xFF800080, 0xFF00FFFF, 0xFFFF8040, 0xFF000080,
                                             0xFFFF0000, 0xFF008000, 0xFFFFFF00, 0xFF0000FF,
                                             0xFF800000, 0xFF00FF00};

// A face whose line (ascent and descent) is `height` pixels, as the classic font height means.
QFont CellFont(const QString& family, int height, bool bold) {
    QFont font(family);
    font.setBold(bold);
    font.setPixelSize(height);
    // Shrinks one pixel at a time until the line fits, but never below 6 pixels.
    while (font.pixelSize() > 6 && QFontMetrics(font).height() > height)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace

// Each special letter moves every letter through start and widens or narrows the gaps after it
// through offset. For "WAB": start = 381 - 39 - 5 = 337 and offset[2] = offset[3] = 8, so x = 337,
// 371, 397. Letters past the tenth are not laid out.
std::vector<int> IntroLetterX(const QString& title) {
    const int n = std::min<int>(static_cast<int>(title.size()), kIntroLetters);
    int start = 381 - 13 * n;
    std::array<int, kIntroLetters + 2> offset{};
    for (int p = 1; p <= n; ++p) {
        const QChar c = title[p - 1];
        int grow = 0, shift = 0;
        if (c == u'W' || c == u'M' || c == u'\u041C' || c == u'\u042E') {
            grow = 8, shift = -5;
        } else if (c == u'Q') {
            grow = 6, shift = -4;
        } else if (c == u'I' || c == u'\u00CD') {
            grow = -12, shift = 6;
        } else if (c == u'-') {
            grow = -10, shift = 6;
        }
        for (int q = p + 1; q <= kIntroLetters; ++q)
            offset[q] += grow;
        start += shift;
        // Narrow letters also move themselves 3 pixels right inside their own cell.
        if (c == u'I' || c == u'\u00CD' || c == u'-') offset[p] += 3;
    }
    std::vector<int> x(n);
    for (int p = 1; p <= n; ++p)
        x[p - 1] = start + 26 * (p - 1) + offset[p];
    return x;
}

void DrawIntroPanel(QImage& canvas, int x1, int y1, int x2, int y2) {
    QPainter p(&canvas);
    p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), QColor(kSilver));
    p.setPen(Qt::white);
    const auto outline = [&p](int a, int b, int c, int d) {
        DrawLineInclusive(p, a, b, c, b);
        DrawLineInclusive(p, c, b, c, d);
        DrawLineInclusive(p, c, d, a, d);
        DrawLineInclusive(p, a, d, a, b);
    };
    outline(x1, y1, x2, y2);
    outline(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    // Black lower and right edges drawn over the white outline give the raised bevel; the pen
    // stays black for the groove below.
    p.setPen(Qt::black);
    DrawLineInclusive(p, x1 + 1, y2, x2, y2);
    DrawLineInclusive(p, x1 + 2, y2 - 1, x2, y2 - 1);
    DrawLineInclusive(p, x2, y1, x2, y2);
    DrawLineInclusive(p, x2 - 1, y1 + 1, x2 - 1, y2);
    // The groove: black outlines whose lower and right sides catch the light.
    for (int d : {5, 6})
        outline(x1 + d, y1 + d, x2 - d, y2 - d);
    p.setPen(Qt::white);
    for (int d : {5, 6}) {
        DrawLineInclusive(p, x1 + 5, y2 - d, x2 - 5, y2 - d);
        DrawLineInclusive(p, x2 - d, y1 + 5, x2 - d, y2 - 5);
    }
}

// For (549, 68) the x becomes 550, and the right-side test then moves y to 69 in the same call; a
// point off the rectangle's sides comes back unchanged.
QPoint IntroTravelStep(QPoint p) {
    // The four tests run one after another, so a corner may be turned within one step.
    if (p.y() == kTop && p.x() < kRight) p.rx() += 1;
    if (p.x() == kRight && p.y() < kBottom) p.ry() += 1;
    if (p.y() == kBottom && p.x() > kLeft) p.rx() -= 1;
    if (p.x() == kLeft && p.y() > kTop) p.ry() -= 1;
    return p;
}

TIntroScreen::TIntroScreen(QWidget* parent) : QWidget(parent), timer_(new QTimer(this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(0, 0, 760, 500);
    timer_->setInterval(20);
    connect(timer_, &QTimer::timeout, this, [this] { StepIntro(); });
}

QFont TIntroScreen::LineFont() {
    return CellFont(QStringLiteral("Comic Sans MS"), 24, false);
}

FittedText TIntroScreen::CreditFit() {
    // The credit stands between the two logos (131 pixels apart), clear of both.
    return FitText(WordText(W::IntroCredit), LineFont(), 125);
}

void TIntroScreen::BuildIntro() {
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < 4; ++i) {
        pictures_[i] = BuiltinPicture(QStringLiteral("GIntro%1").arg(i), ratio);
        // A missing picture becomes a silver 60 x 70 block, so every traveller can still be drawn.
        if (pictures_[i].isNull()) {
            pictures_[i] = QImage(60, 70, QImage::Format_RGB32);
            pictures_[i].fill(kSilver);
        }
    }
    still_ = DeviceImage(size(), ratio);
    still_.fill(Qt::black);
    DrawIntroPanel(still_, 130, 50, 630, 450);
    DrawIntroPanel(still_, 230, 150, 530, 350);
    {
        QPainter p(&still_);
        const QFont font = LineFont();
        p.setFont(font);
        p.setPen(QColor(0xFF, 0x00, 0x00));
        CentreText(p, WordText(W::ReleaseDate), 230, 530, 240);
        const FittedText credit = CreditFit();
        p.setFont(credit.font);
        p.setPen(QColor(0x00, 0x00, 0xFF));
        // A credit fitted to a smaller face moves down by half the size it lost: fitted to 20 from
        // 24, it goes to 267.
        CentreText(p, credit.text, 230, 530,
                   265 + (font.pixelSize() - credit.font.pixelSize()) / 2);
        p.setFont(font);
        p.setPen(QColor(0x00, 0x64, 0x64));
        CentreText(p, QStringLiteral("V 5.7f"), 230, 530, 315);
        const QImage logo = BuiltinPicture(QStringLiteral("Logo"), ratio);
        p.drawImage(250, 270, logo);
        p.drawImage(445, 270, logo);
    }
    for (int i = 0; i < 4; ++i)
        travel_[i] = kTravelStart[i];
    for (int i = 0; i < kIntroLetters; ++i)
        colours_[i] = QColor::fromRgb(kInitialColours[i]);
    // Resetting the counters and the ended flag lets a later BuildIntro restart the intro; the
    // first StepIntro gives a frame before the first tick.
    tick_ = 0;
    ended_ = false;
    StepIntro();
    timer_->start();
    setFocus();
}

void TIntroScreen::StepIntro() {
    // Before BuildIntro or after StopIntro there is no still, so a late tick draws nothing.
    if (still_.isNull()) return;
    canvas_ = still_;
    QPainter p(&canvas_);
    const QString title = Utf8Text(Word(W::IntroTitle));
    const std::vector<int> xs = IntroLetterX(title);
    static const QFont font = CellFont(QStringLiteral("Arial"), 44, true);
    p.setFont(font);
    const int ascent = p.fontMetrics().ascent();
    for (std::size_t i = 0; i < xs.size(); ++i) {
        p.setPen(colours_[i]);
        // The baseline at 175 + ascent puts the top of the line at y = 175.
        p.drawText(xs[i], 175 + ascent, title.mid(static_cast<qsizetype>(i), 1));
    }
    // tick_ reaches 10 at the start of the eleventh step after BuildIntro and on every tenth step
    // after that; each colour then moves to the next letter and the last wraps to the first. All
    // ten colours rotate even when the title is shorter.
    if (tick_ == 10) {
        const QColor last = colours_[kIntroLetters - 1];
        for (int i = kIntroLetters - 1; i > 0; --i)
            colours_[i] = colours_[i - 1];
        colours_[0] = last;
        tick_ = 0;
    }
    ++tick_;
    // Pictures are drawn before they are moved, so each frame shows the positions of the step
    // before.
    for (int i = 0; i < 4; ++i)
        p.drawImage(travel_[i], pictures_[i]);
    p.end();
    update();
    for (QPoint& t : travel_)
        t = IntroTravelStep(t);
}

void TIntroScreen::StopIntro() {
    timer_->stop();
    // canvas_ is kept, so the window goes on showing the last frame.
    still_ = QImage();
}

void TIntroScreen::EndIntro() {
    // The flag makes OnEnd run once even when a click and a key release both arrive.
    if (ended_) return;
    ended_ = true;
    StopIntro();
    if (OnEnd) OnEnd();
}

void TIntroScreen::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (canvas_.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(0, 0, canvas_);
}

void TIntroScreen::mouseReleaseEvent(QMouseEvent*) {
    EndIntro();
}

void TIntroScreen::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeated releases of a held key do not end the intro.
    if (!event->isAutoRepeat()) EndIntro();
}

} // namespace zorvan
