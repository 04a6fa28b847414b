/*
 * Draws the local top-ten scroll once, when the dialog is built, and shows it as a fixed picture.
 * Two animations and an Ok button sit below it. The title and the second animation follow the
 * multiplayer setting, and the animations play only when animation is on. They are cleared when
 * the dialog finishes.
 */
#include "app/form_top_ten.h"

#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/paint_util.h"
#include "kit/text_fit.h"
#include "kit/word_text.h"
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QLabel>
#include <QPainter>

namespace zorvan {
namespace {

// The local top ten has no header and no purple look (the purple design shows the world lists
// instead).
FrameDesign TopTenDesign() {
    return FrameDesign{};
}

} // namespace

// Draws a 450 x 570 picture at the given pixel ratio. The grey background shows around the scroll
// picture. The title is fitted to 370 pixels, and each heading to the width of its column.
QImage DrawTopTen(const Settings& settings, const ClubLines& club, qreal ratio) {
    QImage image = DeviceImage(QSize(450, 570), ratio);
    image.fill(QColor(0xF0, 0xF0, 0xF0)); // button face
    QPainter p(&image);
    p.drawImage(0, 0, BuiltinPicture(QStringLiteral("GSvitok"), ratio));
    QFont font = RoleFont(settings, "serif", 20, true);
    // Centred between x0 and x1, fitted into `room` pixels (the title keeps to the paper).
    const auto centred = [&p](const QString& text, const QFont& f, int x0, int x1, int room,
                              int y) {
        const FittedText fit = FitText(text, f, room);
        p.setFont(fit.font);
        CentreText(p, fit.text, x0, x1, y);
    };
    p.setPen(QColor(0x80, 0x00, 0x00));
    centred(WordText(settings.MultiplayerMode ? W::ListNetGames : W::ListLocalGames), font, 0, 450,
            370, 85);
    font.setBold(false);
    centred(WordText(W::TopTen), font, 70, 230, 160, 120);
    centred(WordText(W::Score), font, 250, 400, 150, 120);
    p.setFont(font);
    const QFontMetrics metrics(font);
    // Row n is drawn at y = 150 + (n - 1) * 33, so row 10 starts at 447. The first three places
    // are red and the rest dark blue.
    for (int n = 1; n <= kTopTenRows; ++n) {
        const int y = 150 + (n - 1) * 33;
        p.setPen(n <= 3 ? QColor(0xFF, 0x00, 0x00) : QColor(0x00, 0x00, 0x80));
        const TopTenEntry entry = TopTenPlace(club, n);
        const QString name = Cp1251Text(entry.name);
        const QString score = Cp1251Text(entry.score);
        const int base = y + metrics.ascent();
        p.drawText(70, base, QString::number(n) + QStringLiteral("."));
        // A long name (or an empty row's "#" run) stops short of the score column.
        QString shown = name;
        // Characters are dropped from the end until the name is at most 150 pixels wide, so it
        // ends before the score column.
        while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > 150)
            shown.chop(1);
        p.drawText(95, base, shown);
        // The score is right-aligned to x = 380.
        p.drawText(380 - metrics.horizontalAdvance(score), base, score);
    }
    return image;
}

TFormTopTen::TFormTopTen(Settings& settings, const ClubLines& club, QWidget* parent)
    : TDialogFrame(settings, TopTenDesign(), parent) {
    setWindowTitle(WordText(W::TopTen));
    setFixedSize(460, 700);
    Image1 = new QLabel(this);
    Image1->setGeometry(5, 5, 450, 570);
    Image1->setPixmap(QPixmap::fromImage(DrawTopTen(settings, club, devicePixelRatioF())));
    RxGIFAn1 = new TAnimatedPicture(this);
    RxGIFAn1->setGeometry(50, 575, 240, 120);
    RxGIFAn1->SetFrames(StripFrames(BuiltinPicture(QStringLiteral("GTopTen"), devicePixelRatioF()),
                                    QSize(240, 120)));
    RxGIFAn2 = new TAnimatedPicture(this);
    RxGIFAn2->setGeometry(340, 565, 60, 75);
    RxGIFAn2->SetFrames(
        ClubFrames(settings.MultiplayerMode ? QStringLiteral("GClubG") : QStringLiteral("GClubF"),
                   false, devicePixelRatioF()));
    if (settings.GifAnimationOn) {
        RxGIFAn1->Play();
        RxGIFAn2->Play();
    }
    Button1 = MakeOk(QRect(310, 647, 120, 45), 24);
    Button1->setFont(RoleFont(settings, "serif", 24, true));
    Button1->setDefault(true);
    // The animation frames are released when the dialog ends, whatever way it closes.
    connect(this, &QDialog::finished, this, [this] {
        RxGIFAn1->Clear();
        RxGIFAn2->Clear();
    });
}

} // namespace zorvan
