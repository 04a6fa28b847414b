/*
 * Builds the score-sheet dialog of the match on the table. The constructor sizes the window first,
 * either the fixed purple height or the kGrey row picked by Style() - 1, so Style() must be 1..3.
 * It then fills the header, the seven label/value rows and the three animations from the
 * coordinate tables, and adds the OK button. When the dialog finishes, for any result, the three
 * animations are cleared. ScoreSheetClubs picks the club pictures from the table's situation and
 * is used by BuildAnimations.
 */
#include "app/form_count.h"

#include "kit/animated_picture.h"
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/font_roles.h"
#include "kit/word_text.h"
#include "online/account.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace zorvan {
namespace {

const QColor kMaroon(0x80, 0x00, 0x00), kPurpleText(0x80, 0x00, 0x80), kYellow(0xFF, 0xFF, 0x00);
constexpr int kRows = 7;
// Row r pairs this label with the r-th value in BuildRows' `values` array, so both lists must keep
// the same order.
constexpr W kRowWords[kRows] = {W::GeneralNumberOfGame, W::RoundInCycle,      W::InitialScoreLabel,
                                W::CurrentScoreLabel,   W::GeneralScoreLabel, W::InitialRatingLabel,
                                W::CurrentRatingLabel};
// The round-in-cycle label is the long one: it has two lines of room.
constexpr int kTwoLineRow = 1;
// The label of this row alone is drawn in Comic Sans MS instead of the serif role font.
constexpr int kComicRow = 2;

// Places in the grey design by header style.
struct GreyPlaces {
    // Per header style: `client` is the dialog's height; `image1`, `label1`, `button`, `anim` and
    // `clubs` are top edges; `labels` and `values` are the row tops; `account` and `lamp` are
    // points inside the header picture.
    int client, image1, label1;
    int labels[kRows], values[kRows];
    int button, anim, clubs;
    QPoint account, lamp;
};
// One row a header style; clang-format would spread each row over a dozen lines.
// clang-format off
constexpr GreyPlaces kGrey[3] = {
    {510, 65, 120, {155, 180, 220, 245, 270, 295, 320}, {152, 181, 217, 242, 267, 292, 317},
     475, 330, 350, {23, 0}, {47, 0}},
    {525, 82, 135, {170, 195, 235, 260, 285, 310, 335}, {167, 196, 232, 257, 282, 307, 332},
     490, 345, 365, {25, 7}, {49, 7}},
    {560, 117, 170, {205, 230, 270, 295, 320, 345, 370}, {202, 231, 267, 292, 317, 342, 367},
     525, 380, 400, {0, 25}, {24, 25}},
};
// clang-format on
constexpr int kPurpleLabels[kRows] = {158, 180, 219, 248, 279, 309, 339};
// Purple values sit 30 pixels apart, while the purple label tops are spaced unevenly.
constexpr int kPurpleValues[kRows] = {155, 185, 215, 245, 275, 305, 335};

// The frame's pictures, title and ribbon. `panelTops` holds one entry per header style, indexed
// like kGrey.
FrameDesign CountDesign() {
    FrameDesign d;
    d.header = QRect(12, 5, 300, 48);
    d.skinHeader = QStringLiteral("CountInfo");
    d.caption = QStringLiteral("GCap300");
    d.title = Tr(W::Info);
    d.titleFont = 40;
    d.titleY = 10;
    d.ribbon = QStringLiteral("GLenta200x100");
    d.ribbonAt = QPoint(50, 0);
    d.ribbonOverlay = QStringLiteral("GFormCountL");
    d.overlayAt = QPoint(50, -7);
    d.panelTops[0] = 55;
    d.panelTops[1] = 72;
    d.panelTops[2] = 107;
    d.background = QStringLiteral("GFormCount");
    d.iconStrip = QStringLiteral("GIcon48COunt");
    d.iconFrames = 60;
    d.icons = {QPoint(9, 22)};
    d.iconMs = 50;
    return d;
}

// A label of the sheet at its place, in its colour; the caller fits the text.
QLabel* SheetLabel(QWidget* parent, const QRect& place, Qt::Alignment alignment,
                   const QColor& colour) {
    // The colour goes in as a style sheet with the colour's "#rrggbb" name.
    auto* label = new QLabel(parent);
    label->setGeometry(place);
    label->setAlignment(alignment);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    return label;
}

} // namespace

// Checked in order: a tournament table wins over multiplayer, which wins over the rating state.
// With both flags set the result is GClubE. An empty second name means the sheet shows no second
// club picture.
std::array<const char*, 2> ScoreSheetClubs(const ScoreSheetPlace& place) {
    if (place.tournamentTable) return {"GClubE", ""};
    if (place.multiplayer) return {"GClubG", ""};
    if (place.accountState == AccountState::PlayingRating) return {"GClubA", "GClubB"};
    return {"GClubC", "GClubF"};
}

TFormCount::TFormCount(Settings& settings, const TCount& count, const QString& playerName,
                       const ScoreSheetPlace& place, QWidget* parent)
    : TDialogFrame(settings, CountDesign(), parent) {
    setWindowTitle(Tr(W::Player) + QStringLiteral(":  ") + playerName);
    const bool purple = Purple();
    const GreyPlaces& grey = kGrey[Style() - 1];
    // The size must be final before BuildHeader, because PaintGreyHeader draws a stripe to the
    // dialog's width. For example, grey style 1 gives 325×510 and purple always gives 325×500.
    setFixedSize(325, purple ? 500 : grey.client);

    BuildHeader(place.accountState);
    BuildRows(count);
    BuildAnimations(place);
    Button1 = MakeOk(QRect(2, purple ? 465 : grey.button, 315, 30), 20);
    // Runs on accept and on reject alike, so the pictures' frames are cleared however the sheet
    // closes.
    connect(this, &QDialog::finished, this, [this] {
        for (TAnimatedPicture* a : {RxGIFAn1, RxGIFAn2, RxGIFAn3})
            a->Clear();
    });
}

// The account mark and its lamp: in the header of the grey designs, beside it in the purple one.
void TFormCount::BuildHeader(AccountState state) {
    const bool purple = Purple();
    const GreyPlaces& grey = kGrey[Style() - 1];
    const qreal ratio = devicePixelRatioF();
    // Both labels are created in every design; the one the design does not use is hidden.
    Image1 = new QLabel(this);
    Image2 = new QLabel(this);
    const QImage lamp = BuiltinPicture(QString::fromLatin1(AccountLamp(state)), ratio);
    if (purple) {
        Image1->hide();
        Image2->setGeometry(270, 22, 48, 48);
        // The account picture and its lamp, 24 pixels to the right, are painted over a copy of the
        // dialog background under Image2, so the pictures' transparent parts show the background.
        QImage mark = BackgroundUnder(Image2->geometry());
        QPainter p(&mark);
        p.drawImage(0, 0, BuiltinPicture(QStringLiteral("Account48"), ratio));
        p.drawImage(24, 0, lamp);
        p.end();
        Image2->setPixmap(QPixmap::fromImage(mark));
    } else {
        PaintGreyHeader(); // the stripe needs the final width
        // The header pixmap is copied, painted on and set back, because a label's pixmap cannot be
        // painted in place.
        QPixmap header = Image0->pixmap();
        QPainter p(&header);
        p.drawImage(grey.account, BuiltinPicture(QStringLiteral("Account48"), ratio));
        p.drawImage(grey.lamp, lamp);
        p.end();
        Image0->setPixmap(header);
        Image2->hide();
        // In grey designs Image1 carries the scroll picture, scaled to 315×400 at the device's
        // pixel ratio, under the rows.
        Image1->setGeometry(5, grey.image1, 315, 400);
        Image1->setPixmap(QPixmap::fromImage(SizedForDevice(
            BuiltinPicture(QStringLiteral("GSvitok"), ratio), QSize(315, 400), ratio)));
    }
}

// The sheet's title and rows: each value, and its label running on to where the value begins.
void TFormCount::BuildRows(const TCount& count) {
    const Settings& settings = Options();
    const bool purple = Purple();
    const GreyPlaces& grey = kGrey[Style() - 1];
    const QColor labelColour = purple ? kYellow : kPurpleText;
    const QColor valueColour = purple ? kYellow : kMaroon;
    Label1 = SheetLabel(this, QRect(purple ? 5 : 10, purple ? 120 : grey.label1, 305, 30),
                        Qt::AlignHCenter | Qt::AlignTop, valueColour);
    FitLabel(Label1, Tr(W::InformationAboutGame), RoleFont(settings, "serif", 20));

    // The counts are shown as stored text, trimmed of spaces, in kRowWords' order.
    const std::string* values[kRows] = {
        &count.Count_KonAll, &count.Count_KonCur, &count.Count_ScoBeg, &count.Count_ScoCur,
        &count.Count_ScoAll, &count.Count_ReiBeg, &count.Count_ReiCur};
    const int labelX = purple ? 55 : 63;
    for (int r = 0; r < kRows; ++r) {
        QLabel* b = SheetLabel(this, QRect(200, purple ? kPurpleValues[r] : grey.values[r], 73, 30),
                               Qt::AlignRight | Qt::AlignTop, valueColour);
        FitLabel(b, QString::fromStdString(*values[r]).trimmed(), RoleFont(settings, "serif", 24));
        LabelB[static_cast<std::size_t>(r)] = b;

        // A label may run on to where its value begins: the values are short numbers.
        const int valueLeft =
            b->geometry().right() + 1 - QFontMetrics(b->font()).horizontalAdvance(b->text()) - 8;
        // The two-line row gets 2 × 20 + 4 = 44 pixels of height; every other row gets 24.
        const int lines = r == kTwoLineRow ? 2 : 1;
        QLabel* a = SheetLabel(this,
                               QRect(labelX, purple ? kPurpleLabels[r] : grey.labels[r],
                                     std::max(198, valueLeft) - labelX, lines * 20 + 4),
                               Qt::AlignLeft | Qt::AlignTop, labelColour);
        QFont font = RoleFont(settings, "serif", 16);
        if (r == kComicRow) font.setFamily(QStringLiteral("Comic Sans MS"));
        FitLabel(a, Tr(kRowWords[r]), font, lines);
        LabelA[static_cast<std::size_t>(r)] = a;
    }
}

// The counting picture and the two clubs' pictures below the rows.
void TFormCount::BuildAnimations(const ScoreSheetPlace& place) {
    const Settings& settings = Options();
    const bool purple = Purple();
    const GreyPlaces& grey = kGrey[Style() - 1];
    const qreal ratio = devicePixelRatioF();
    RxGIFAn1 = new TAnimatedPicture(this);
    RxGIFAn1->setGeometry(purple ? 115 : 112, purple ? 370 : grey.anim, 100, 90);
    RxGIFAn1->SetFrames(
        StripFrames(BuiltinPicture(QStringLiteral("GGenCount"), ratio), QSize(100, 90)));
    // With animations off, the counting picture stands still on frame 14.
    if (settings.GifAnimationOn)
        RxGIFAn1->Play();
    else
        RxGIFAn1->Stand(14);

    const std::array<const char*, 2> clubs = ScoreSheetClubs(place);
    RxGIFAn2 = new TAnimatedPicture(this);
    RxGIFAn3 = new TAnimatedPicture(this);
    if (purple) {
        RxGIFAn2->setGeometry(10, 380, 70, 70);
        RxGIFAn3->setGeometry(245, 380, 70, 70);
    } else {
        RxGIFAn2->setGeometry(50, grey.clubs, 60, 75);
        RxGIFAn3->setGeometry(215, grey.clubs, 60, 75);
    }
    RxGIFAn2->SetFrames(ClubFrames(QString::fromLatin1(clubs[0]), purple, ratio));
    RxGIFAn3->SetFrames(ClubFrames(QString::fromLatin1(clubs[1]), purple, ratio));
    // Grey always runs its club pictures; purple only while animations are on, and the second
    // one only at an ordinary table.
    if (!purple || settings.GifAnimationOn) RxGIFAn2->Play();
    // For example, purple with animations on at a tournament table plays only the first club
    // picture, while grey plays both whatever the settings.
    if (!purple || (settings.GifAnimationOn && !place.tournamentTable && !place.multiplayer))
        RxGIFAn3->Play();
}

} // namespace zorvan
