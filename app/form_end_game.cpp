/*
 * Builds and shows the dialog at the end of a cycle. EndOfGameClass sorts the place into Best (1),
 * Good (2..10) and Bad (everything else, 0 included). The constructor lays out the purple design
 * or a kGrey style and sets up the result animation and the club picture. DrawTexts paints the
 * outcome lines, the place, the coins and the account mark into images that Image1 shows, and
 * Image2 too in purple. DrawTexts runs once at construction and again on every activation, which
 * also plays the outcome's sound. ShowEndOfGame runs the dialog modally.
 */
#include "app/form_end_game.h"

#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/resize_png.h"
#include "kit/sound_player.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace zorvan {
namespace {

const QColor kMaroon(0x80, 0x00, 0x00), kPurple(0x80, 0x00, 0x80), kNavy(0x00, 0x00, 0x80),
    kYellow(0xFF, 0xFF, 0x00), kRed(0xFF, 0x00, 0x00), kGreen(0x00, 0x80, 0x00),
    kLightGreen(0x00, 0xC8, 0x00);

// Per header style: the dialog's height, the tops of the scroll picture and the button, the result
// animation's corner, and the club picture's top. Indexed by Style() - 1.
struct GreyPlaces {
    int client, image1, button;
    QPoint result;
    int club;
};
constexpr GreyPlaces kGrey[3] = {{690, 75, 655, {455, 220}, 480},
                                 {705, 90, 670, {455, 240}, 495},
                                 {760, 145, 725, {455, 280}, 550}};

// The language code of the pictures, added to the ends of picture names so that the header and
// overlays come in the player's language.
QString Language(const Settings& s) {
    const std::string_view code = PictureLanguageCode(s.Language);
    return QString::fromLatin1(code.data(), static_cast<qsizetype>(code.size()));
}

FrameDesign EndDesign(const Settings& s) {
    FrameDesign d;
    d.header = QRect(5, 5, 550, 48);
    // Only the third header style gets a taller 120-pixel header here.
    d.headerHeights[2] = 120;
    d.skinHeader = QStringLiteral("EndGame") + Language(s);
    d.caption = QStringLiteral("GCap550");
    d.title = Tr(W::CompletionOfGame).toUpper();
    d.titleFont = 36;
    d.titleY = 12;
    d.ribbon = QStringLiteral("GLenta380x120");
    d.ribbonAt = QPoint(85, 0);
    d.ribbonOverlay = QStringLiteral("GFormEndG") + Language(s);
    d.overlayAt = QPoint(-35, -9);
    d.panelTops[0] = 55;
    d.panelTops[1] = 70;
    d.panelTops[2] = 130;
    d.background = QStringLiteral("GFormEndG");
    d.overlay = QStringLiteral("GFormEndG") + Language(s);
    d.iconStrip = QStringLiteral("GIcon48WT");
    d.iconFrames = 20;
    d.icons = {QPoint(34, 49)};
    d.iconMs = 60;
    return d;
}

// The serif face at a height in pixels (these heights are not scaled by the font settings).
QFont Serif(const Settings& s, int height) {
    QFont font = RoleFont(s, "serif", height);
    // setPixelSize pins the height in pixels, whatever size RoleFont derived from the settings.
    font.setPixelSize(height);
    return font;
}

// Multiplayer is checked first, so a multiplayer match shows GClubG whatever the account state.
const char* ClubOf(const EndOfGameInputs& in) {
    if (in.multiplayer) return "GClubG";
    return in.accountState == AccountState::PlayingRating ? "GClubB" : "GClubF";
}

} // namespace

// Place 0, negative places and places above 10 all count as Bad.
EndClass EndOfGameClass(const EndOfGameInputs& in) {
    if (in.place == 1) return EndClass::Best;
    if (in.place >= 2 && in.place <= 10) return EndClass::Good;
    return EndClass::Bad;
}

TFormEndGame::TFormEndGame(Settings& settings, const EndOfGameInputs& inputs, QWidget* parent)
    : TDialogFrame(settings, EndDesign(settings), parent), in_(inputs) {
    setWindowTitle(Tr(W::CompletionOfGame));
    const bool purple = Purple();
    const GreyPlaces& grey = kGrey[Style() - 1];
    setFixedSize(purple ? 620 : 560, purple ? 720 : grey.client);
    // The grey stripe is painted only after setFixedSize, because it needs the final width.
    if (!purple) PaintGreyHeader(); // the stripe needs the final width

    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    if (purple) {
        Image1->setGeometry(110, 160, 400, 360);
        Image2->setGeometry(10, 525, 600, 150);
    } else {
        Image1->setGeometry(5, grey.image1, 450, 570);
        Image2->hide();
    }

    RxGIFAn1 = new TAnimatedPicture(this);
    RxGIFAn1->setGeometry(QRect(purple ? QPoint(517, 260) : grey.result, QSize(100, 200)));
    const EndClass outcome = EndOfGameClass(in_);
    const char* result = outcome == EndClass::Best   ? "GEndBest"
                         : outcome == EndClass::Good ? "GEndGood"
                                                     : "GEndBads";
    RxGIFAn1->SetFrames(StripFrames(
        BuiltinPicture(QString::fromLatin1(result), devicePixelRatioF()), QSize(100, 200)));
    // Bad with place 0 is the only case with its own still frame; every other Bad place shares
    // Good's frame.
    if (!settings.GifAnimationOn) {
        // The picture that says it best, standing still.
        const int still = outcome == EndClass::Best   ? 25
                          : outcome == EndClass::Good ? 24
                          : in_.place == 0            ? 3
                                                      : 24;
        RxGIFAn1->Stand(still);
    } else {
        RxGIFAn1->Play(outcome != EndClass::Bad);
    }

    RxGIFAn2 = new TAnimatedPicture(this);
    if (purple)
        RxGIFAn2->setGeometry(527, 42, 70, 70);
    else
        RxGIFAn2->setGeometry(335, grey.club, 60, 75);
    RxGIFAn2->SetFrames(ClubFrames(QString::fromLatin1(ClubOf(in_)), purple, devicePixelRatioF()));
    // Unlike the score sheet, the club picture here plays whether animations are on or off.
    RxGIFAn2->Play();

    Button1 = MakeOk(purple ? QRect(220, 680, 180, 30) : QRect(190, grey.button, 180, 30), 20);
    // The animations are cleared on any close, accepted or rejected.
    connect(this, &QDialog::finished, this, [this] {
        RxGIFAn1->Clear();
        RxGIFAn2->Clear();
    });
    // The first drawing; changeEvent repeats it on each activation.
    DrawTexts();
}

namespace {

// The rows of the four lines of the outcome; they move up to leave room for the coins.
std::array<int, 4> OutcomeRows(bool purple, bool coins) {
    // With coins the four lines start higher and sit closer. Purple moves from 50/125/200/275 to
    // 40/105/170/235; grey moves from 100/175/250/325 to 80/120/160/200.
    if (purple) return coins ? std::array{40, 105, 170, 235} : std::array{50, 125, 200, 275};
    return coins ? std::array{80, 120, 160, 200} : std::array{100, 175, 250, 325};
}

// The last line of a good end: into the top ten, or the title the best result earns.
QString TitleLine(const EndOfGameInputs& in, bool best) {
    // A best result by a logged-in account that is not playing for the rating gets an empty title,
    // and the line drawer skips empty texts, so no fourth line appears.
    if (!best) return Tr(W::HitTopTen);
    if (in.multiplayer) return Tr(W::BecomeBachelor);
    if (in.accountState == AccountState::PlayingRating) return Tr(W::BecomeVicePresident);
    if (in.accountState == AccountState::NotLoggedIn) return Tr(W::BecomeMaster);
    return {};
}

} // namespace

void TFormEndGame::DrawTexts() {
    const Settings& s = Options();
    const bool purple = Purple();
    // Coins are shown only while playing for the rating and only when more than zero were won.
    const bool coins = in_.accountState == AccountState::PlayingRating && in_.coins > 0;

    // Purple draws over a copy of the background under Image1. Grey draws on a fresh 450×570 image
    // filled light grey with the scroll picture on top.
    QImage area = purple ? BackgroundUnder(Image1->geometry())
                         : DeviceImage(QSize(450, 570), devicePixelRatioF());
    QImage below = purple ? BackgroundUnder(Image2->geometry()) : QImage();
    QPainter p(&area);
    if (!purple) {
        area.fill(QColor(0xF0, 0xF0, 0xF0));
        p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GSvitok"), devicePixelRatioF()));
    }
    const int x0 = purple ? 0 : 50, x1 = 400;
    // The drawn texts are collected anew, so each activation's redraw replaces the list instead of
    // adding to it.
    lines_.clear();
    // The account mark stands at the right end of the first row.
    const QPoint markAt = purple ? QPoint(328, 15) : QPoint(358, 70);
    const bool marked = in_.accountState == AccountState::PlayingRating;
    // Rows above markAt.y() + 32 stop 4 pixels short of the mark. Example: grey with coins puts
    // the mark at (358, 70), so row 80 is centred within 50..354 while row 120 uses 50..400. In
    // purple, rows above 47 are cut to end at 324.
    const TextLine line = [&](int row, const QString& text, int height, QColor colour) {
        if (text.isEmpty()) return;
        const int right = marked && row < markAt.y() + 32 ? markAt.x() - 4 : x1;
        const FittedText fit = Fit(text, Serif(s, height), right - x0);
        p.setFont(fit.font);
        p.setPen(colour);
        CentreText(p, fit.text, x0, right, row);
        lines_.push_back(text);
    };
    DrawOutcome(line, OutcomeRows(purple, coins));
    // A place medal or number is drawn only for places 1..10.
    if (in_.place >= 1 && in_.place <= 10) DrawPlace(p, below, coins);
    if (coins) DrawCoins(line, p, below);
    if (marked) {
        QImage mark =
            BuiltinPicture(QStringLiteral("Account48")).convertToFormat(QImage::Format_ARGB32);
        ResizePng(mark, 32, 32);
        p.drawImage(markAt, mark);
    }
    // The painter must end before the image is handed to the pixmap.
    p.end();
    Image1->setPixmap(QPixmap::fromImage(area));
    if (purple) Image2->setPixmap(QPixmap::fromImage(below));
}

void TFormEndGame::DrawOutcome(const TextLine& line, const std::array<int, 4>& rows) {
    const bool purple = Purple();
    const EndClass outcome = EndOfGameClass(in_);
    const QString score = Tr(W::ResultLabel) + QString::number(in_.cycleScore);
    const bool best = outcome == EndClass::Best;
    if (outcome != EndClass::Bad) {
        const QColor colour = purple ? kYellow : best ? kPurple : kMaroon;
        line(rows[0], Tr(W::Congratulations), 32, colour);
        line(rows[1], Tr(best ? W::ResultTheBest : W::GoodResult), 28, colour);
        line(rows[2], score, 28, purple ? kLightGreen : kGreen);
        line(rows[3], TitleLine(in_, best), purple ? 20 : 22, colour);
        return;
    }
    const QColor colour = purple ? kYellow : kNavy;
    line(rows[0], Tr(W::OurRegrets), 32, colour);
    line(rows[1], Tr(W::ResultWishBest), purple ? 18 : 20, colour);
    // Only places above 10 are added to the score line, such as a score of 230 followed by " ; ",
    // the place label and 14. Place 0 adds nothing.
    const QString place =
        in_.place > 10 ? QStringLiteral(" ; ") + Tr(W::PlaceLabel) + QString::number(in_.place)
                       : QString();
    line(rows[2], score + place, 28, purple ? kRed : kGreen);
    line(rows[3], Tr(W::NotHitTopTen), purple ? 18 : 20, colour);
}

// The place in the top ten: on a medal in the grey designs, beside the picture in the purple one.
void TFormEndGame::DrawPlace(QPainter& p, QImage& below, bool coins) {
    // The place becomes a two-digit picture name: place 7 loads "GPlace07".
    const QImage number =
        BuiltinPicture(QStringLiteral("GPlace%1").arg(in_.place, 2, 10, QChar(u'0')));
    if (Purple()) {
        QPainter q(&below);
        q.drawImage(248, 27, number);
        return;
    }
    // The medal moves up from y 370 to 240 when coins take the space below, and the number is
    // drawn at the same corner over it.
    const QPoint medal(173, coins ? 240 : 370);
    p.drawImage(medal, BuiltinPicture(QStringLiteral("GMedal")));
    p.drawImage(medal, number);
}

void TFormEndGame::DrawCoins(const TextLine& line, QPainter& p, QImage& below) {
    const bool purple = Purple();
    const QString count = QString::number(in_.coins);
    line(purple ? 300 : 360,
         Tr(W::YouGet) + u' ' + count + u' ' + Tr(W::Vels) + QStringLiteral("!!!"), 20,
         purple ? kLightGreen : kRed);
    // The count is centred over the 128-pixel coin picture with a yellow shadowed text at
    // `numberY`.
    const auto drawCoins = [&](QPainter& c, QPoint icon, QPoint coin, int numberY) {
        c.drawImage(icon, BuiltinPicture(QStringLiteral("GVels128")));
        c.drawImage(coin, BuiltinPicture(QStringLiteral("GVelsT128")));
        c.setFont(Serif(Options(), 44));
        ShadowText(c, count, coin.x(), coin.x() + 128, 'c', kYellow, numberY);
    };
    if (purple) {
        QPainter q(&below);
        drawCoins(q, QPoint(80, 45), QPoint(430, 20), 50);
    } else {
        drawCoins(p, QPoint(80, 405), QPoint(161, 380), 410);
    }
}

void TFormEndGame::changeEvent(QEvent* event) {
    TDialogFrame::changeEvent(event);
    // Only a change that makes the dialog active goes on; losing focus redraws nothing and plays
    // no sound.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    // Every activation draws the texts again and sounds the outcome.
    DrawTexts();
    const EndClass outcome = EndOfGameClass(in_);
    PlaySoundEffect(outcome == EndClass::Best   ? QStringLiteral("WFiBest")
                    : outcome == EndClass::Good ? QStringLiteral("WFiGood")
                                                : QStringLiteral("WFiBads"),
                    false);
}

void ShowEndOfGame(Settings& settings, const EndOfGameInputs& inputs, QWidget* parent) {
    // The dialog lives on the stack, and exec blocks until it closes.
    TFormEndGame dialog(settings, inputs, parent);
    dialog.exec();
}

} // namespace zorvan
