// The table on a screen of smaller pixels (QT_SCALE_FACTOR=2 in the second run of these tests):
// every region holds the screen's pixels and the cards come from the large pictures. At ratio 1
// the same tests hold the plain pictures.
#include "kit/builtin_resources.h"
#include "kit/device_picture.h"
#include "kit/picture_sources.h"
#include "kit/resample.h"
#include "table/gif_recorder.h"
#include "table/sprite.h"
#include "tests/table/shots.h"
#include "tests/table/table_fixture.h"

#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// The face the window shows at its ratio: the small picture at 1, else the large one resampled
// to the screen's pixels.
QImage ExpectedFace(const Table& t, Card card) {
    const QString name = CardPictureName(card);
    const qreal ratio = t.form->devicePixelRatioF();
    if (ratio == 1) return BuiltinPicture(name);
    return ResampleImage(BuiltinPicture(name + QStringLiteral("B")), qRound(69 * ratio),
                         qRound(94 * ratio));
}

// The pixels of a layout rectangle of a picture of the screen's pixels.
QImage Pixels(const QImage& picture, const QRect& logical) {
    QImage piece = picture.copy(DeviceRect(logical, picture.devicePixelRatio()))
                       .convertToFormat(QImage::Format_RGB32);
    piece.setDevicePixelRatio(1);
    return piece;
}

QImage Plain(QImage picture) {
    picture = picture.convertToFormat(QImage::Format_RGB32);
    picture.setDevicePixelRatio(1);
    return picture;
}

TEST(ScreenRatio, RegionsHoldTheScreensPixels) {
    Table t;
    t.form->StartComputerMatch();
    const qreal ratio = t.form->devicePixelRatioF();
    for (const TImage* image : {t.form->ImageCards1, t.form->ImageCards2, t.form->ImageTab1,
                                t.form->ImageTab2, t.form->ImageSay1, t.form->ImageSay2,
                                t.form->ImageKoloda, t.form->ImageStol, t.form->ImageKon}) {
        EXPECT_EQ(image->Picture.size(), image->size() * ratio) << image->geometry().x();
        EXPECT_EQ(image->Picture.devicePixelRatio(), ratio);
    }
    EXPECT_EQ(t.form->Background().size(), t.form->size() * ratio);
    SaveShot(t.form->grab().toImage(), "ratio_table.png");
}

// The last card of the lower hand lies open in full: its pixels are the picture's own.
TEST(ScreenRatio, HandCardsComeFromThePictureOfTheScreensSize) {
    Table t;
    t.form->StartComputerMatch();
    const Hand& hand = t.S().Deal.Hands[2];
    int last = kHandSlots;
    while (last > 0 && hand[last].IsEmpty())
        --last;
    ASSERT_GT(last, 0);
    const HandLayout h = t.form->LayoutOfHand(2);
    const int x = h.Left[h.Count] - t.form->ImageCards2->x();
    const QImage drawn = Pixels(t.form->ImageCards2->Picture, QRect(x + 1, 1, 69, 94));
    EXPECT_EQ(drawn, Plain(ExpectedFace(t, hand[last])));
}

TEST(ScreenRatio, AFlyingCardIsAsSharpAsInTheHand) {
    Table t(1, true);
    t.form->StartComputerMatch();
    const CaughtFlight f = PlayAndCatchHalfWay(t);
    ASSERT_FALSE(f.middle.isNull());
    SaveShot(f.middle, "ratio_flight.png");
    EXPECT_EQ(Pixels(f.middle, QRect(f.at.x + 1, f.at.y + 1, 69, 94)),
              Plain(ExpectedFace(t, f.card)));
}

// A recording keeps the window's size whatever the screen's pixels.
TEST(ScreenRatio, GifFramesKeepTheWindowsSize) {
    Table t;
    t.settings.SaveGamesAsGif = true;
    t.form->StartComputerMatch();
    ASSERT_TRUE(t.form->Recorder().Running());
    t.form->Recorder().CaptureFinal();
    QTemporaryDir folder;
    const std::filesystem::path file =
        t.form->Recorder().SaveRecording(folder.path().toStdString());
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(QImageReader(QString::fromStdString(file.string())).size(), QSize(760, 500));
}

// A sprite built for a screen of `ratio` lives in its pixels: the cut corners and the border
// cover whole layout pixels, the picture is laid on 1:1.
TEST(ScreenRatio, SpriteComposesInTheScreensPixels) {
    constexpr QRgb kFelt = 0xFF008000, kFace = 0xFFC00000, kBorder = 0xFF000000;
    struct Case {
        int cardClass;
        qreal ratio;
    };
    for (const Case c : {Case{1, 1}, Case{1, 2}, Case{0, 1}, Case{0, 2}}) {
        const int inset = c.cardClass == 1 ? 1 : 0; // the small class draws a border around
        QImage picture = DeviceImage(QSize(71 - 2 * inset, 96 - 2 * inset), c.ratio);
        picture.fill(kFace);
        const TSprite sprite(3, 4, 3 + 71, 4 + 96, picture, c.cardClass, 8, c.ratio);
        QImage work(qRound(100 * c.ratio), qRound(120 * c.ratio), QImage::Format_RGB32);
        work.fill(kFelt);
        sprite.Compose(work);
        // Points of the card (its top left corner at 0, 0); 0: either, the rounding decides.
        struct Point {
            int x, y;
            QRgb small, large; // class 1, classes 0 and 2
        };
        const Point points[] = {{0, 0, kFelt, kFelt},   {1, 0, kFelt, 0},
                                {2, 0, kBorder, 0},     {0, 2, kBorder, 0},
                                {1, 1, kFace, kFace},   {37, 46, kFace, kFace},
                                {70, 95, kFelt, kFelt}, {35, 95, kBorder, kFace},
                                {-1, 50, kFelt, kFelt}, {71, 50, kFelt, kFelt}};
        for (const Point& p : points) {
            const QRgb want = c.cardClass == 1 ? p.small : p.large;
            if (want == 0) continue;
            const QRect device = DeviceRect(QRect(3 + p.x, 4 + p.y, 1, 1), c.ratio);
            for (int y = device.top(); y <= device.bottom(); ++y)
                for (int x = device.left(); x <= device.right(); ++x)
                    EXPECT_EQ(work.pixel(x, y), want) << "class " << c.cardClass << " ratio "
                                                      << c.ratio << " at " << p.x << "," << p.y;
        }
    }
}

} // namespace
} // namespace zorvan
