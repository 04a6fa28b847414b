#include "resources/zorvan_resources.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>

namespace zorvan::resources {
namespace {

struct Wav {
    int channels = 0, rate = 0, bits = 0;
    std::vector<qint16> samples;
};

bool ReadWav(const QString& path, Wav& wav) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray d = file.readAll();
    if (d.size() < 44 || !d.startsWith("RIFF") || d.mid(8, 8) != "WAVEfmt " ||
        d.mid(36, 4) != "data")
        return false;
    if (qFromLittleEndian<quint16>(d.constData() + 20) != 1) return false; // PCM
    wav.channels = qFromLittleEndian<quint16>(d.constData() + 22);
    wav.rate = int(qFromLittleEndian<quint32>(d.constData() + 24));
    wav.bits = qFromLittleEndian<quint16>(d.constData() + 34);
    const quint32 bytes = qFromLittleEndian<quint32>(d.constData() + 40);
    if (bytes + 44 != quint32(d.size())) return false;
    for (quint32 i = 0; i + 1 < bytes; i += 2)
        wav.samples.push_back(qFromLittleEndian<qint16>(d.constData() + 44 + i));
    return true;
}

// Every entry of the manifest is in the program, at the size the manifest gives.
TEST(BuiltinResources, EveryManifestEntryIsCompiledIn) {
    ASSERT_GT(Manifest().size(), 300);
    for (const PictureInfo& e : Manifest()) {
        SCOPED_TRACE(e.name.toStdString());
        ASSERT_TRUE(QFile::exists(e.path));
        if (e.painter == "wav" || e.painter == "midi") continue;
        const QImage img(e.path);
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(img.size(), QSize(e.width * e.frames, e.height));
    }
    QFile song(MidiSongPath());
    ASSERT_TRUE(song.open(QIODevice::ReadOnly));
    EXPECT_TRUE(song.readAll().startsWith("MThd"));
}

// Sizes the program's painters rely on, written down independently of the manifest.
TEST(BuiltinResources, SizesTheTableDrawsWith) {
    const struct {
        const char* name;
        int w, h;
    } cases[] = {
        {"Ch07", 69, 94},         {"Pi06", 69, 94},
        {"Ch4KB", 146, 198},      {"Cher", 20, 20},
        {"PikiB", 40, 40},        {"Ob01Mo", 69, 94},
        {"Ob07SuR", 94, 69},      {"Ob03WeB", 146, 198},
        {"Ob05FrRB", 198, 146},   {"FonG", 760, 500},
        {"GKolodaSmall", 58, 25}, {"SPYellow", 160, 20},
        {"SPFioletB", 320, 40},   {"RamkaABSm", 110, 160},
        {"RamkaERSm", 130, 90},   {"RamkaERBg", 260, 180},
        {"TabloSm", 155, 95},     {"TabloBg", 310, 190},
        {"Hand_Up", 40, 60},      {"R29_L", 8, 29},
        {"Q44_R", 13, 44},        {"R59_2", 2, 59},
        {"GBClock4", 19, 40},     {"GNClock7", 18, 40},
        {"GYClockM", 18, 40},     {"GAClockP", 3, 27},
        {"GClockBG", 115, 64},    {"GTimerR", 50, 50},
        {"Logo", 64, 64},         {"CapChi", 800, 140},
        {"EliteRus", 700, 80},    {"Net__Cze", 700, 80},
        {"GCap610", 610, 64},     {"GLenta590x116", 590, 116},
        {"GSvitok", 450, 570},    {"GPlace10", 105, 120},
        {"GVelsT128", 128, 128},  {"AdvBar1", 391, 81},
        {"GIFBackGr", 760, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage img = LoadPicture(c.name);
        EXPECT_EQ(img.size(), QSize(c.w, c.h));
    }
    EXPECT_EQ(LoadPicture("GEndBest", 25).size(), QSize(100, 200));
    EXPECT_TRUE(LoadPicture("GEndBest", 26).isNull()); // 26 frames: 0..25
    EXPECT_TRUE(LoadPicture("NoSuchPicture").isNull());
}

// The middle slice of the regular 30-pixel button is the gradient the button paints row by
// row, so stretched and row-drawn buttons look alike.
TEST(BuiltinResources, ButtonSliceFollowsTheGradientTable) {
    const unsigned rows[29] = {0x800000, 0x110000, 0x875B5B, 0xE8ADAD, 0xDFA3A3, 0xD79999,
                               0xCF9191, 0xC88888, 0xC27F7F, 0xBC7575, 0xB86C6C, 0xB46363,
                               0xB25959, 0xB05050, 0x982424, 0x880000, 0x900000, 0x990000,
                               0xA10000, 0xAA0000, 0xB20000, 0xBB0000, 0xC30000, 0xCC0000,
                               0xD40000, 0xDD0000, 0xE50000, 0xEE0000, 0x800000};
    const QImage slice = LoadPicture("R29_2");
    ASSERT_EQ(slice.height(), 29);
    for (int y = 1; y < 28; ++y) // the first and last rows carry the anti-aliased border
        EXPECT_EQ(slice.pixel(0, y) & 0xFFFFFF, rows[y]) << "row " << y;
    // Every piece is true colour with alpha, which the smooth resampler requires.
    for (const char* name : {"R29_L", "Q59_R", "R44_2"})
        EXPECT_TRUE(LoadPicture(name).hasAlphaChannel()) << name;
}

// Green is the flames' transparent colour: an edge blended towards it would show as a fringe.
TEST(BuiltinResources, FlamesUseOnlyTheKeyColourOrSolidPixels) {
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QString path = scale == 1 ? PicturePath("GFlame") : ":/pictures/GFlame@2x.png";
        const QImage strip = QImage(path).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(strip.size(), QSize(120, 30) * scale);
        int flame = 0;
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const QRgb c = strip.pixel(x, y);
                ASSERT_EQ(qAlpha(c), 255);
                if ((c & 0xFFFFFF) == 0x008000) continue;
                ++flame;
                EXPECT_GT(qRed(c), qGreen(c) / 2) << x << "," << y; // fire colours only
            }
        EXPECT_GT(flame, 6 * 40 * scale * scale);
    }
}

// The twice-size twins that screens with more pixels get: twice the size each way, and halved
// again the same picture (a painter that drew in the twin's pixels instead of the layout's
// would leave it in one corner, or cut).
TEST(BuiltinResources, TwinsAreThePicturesAtTwiceTheSize) {
    int twins = 0;
    for (const PictureInfo& e : Manifest()) {
        if (!e.path.endsWith(".png")) continue;
        const QString twin = e.path.chopped(4) + "@2x.png";
        if (!QFile::exists(twin)) continue;
        SCOPED_TRACE(e.name.toStdString());
        ++twins;
        const QImage plain = QImage(e.path).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage large = QImage(twin).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        ASSERT_EQ(large.size(), plain.size() * 2);
        const QImage halved =
            large.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QRgb a = plain.pixel(x, y), b = halved.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        difference /= 4.0 * plain.width() * plain.height();
        EXPECT_LT(difference, 12) << "mean difference per channel";
    }
    EXPECT_GT(twins, 40); // the menu's, the intro's and the cursors
}

TEST(BuiltinResources, CardFacesFillTheirCell) {
    // Small faces are drawn inside the one-pixel outline: every pixel must be covered.
    const QImage small = LoadPicture("Bu09").convertToFormat(QImage::Format_ARGB32);
    for (const QPoint pt : {QPoint(0, 0), QPoint(68, 0), QPoint(0, 93), QPoint(68, 93)})
        EXPECT_EQ(qAlpha(small.pixel(pt)), 255);
    // Large faces leave their rounded corners clear for the table to show through.
    const QImage large = LoadPicture("Bu09B").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(large.pixel(145, 197)), 0);
    EXPECT_EQ(qAlpha(large.pixel(73, 99)), 255);
    // Each of the 36 faces of a size is its own picture.
    QSet<QByteArray> seen;
    for (const PictureInfo& e : Manifest())
        if (e.painter == "face" && e.width == 69) {
            QFile f(e.path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            seen.insert(f.readAll());
        }
    EXPECT_EQ(seen.size(), 36);
}

TEST(BuiltinResources, SoundsAreShortMono16BitPcm) {
    int sounds = 0;
    for (const PictureInfo& e : Manifest()) {
        if (e.painter != "wav") continue;
        SCOPED_TRACE(e.name.toStdString());
        ++sounds;
        Wav wav;
        ASSERT_TRUE(ReadWav(e.path, wav));
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        const double seconds = double(wav.samples.size()) / wav.rate;
        EXPECT_GE(seconds, 0.02);
        EXPECT_LE(seconds, 2.0);
        int peak = 0;
        for (qint16 s : wav.samples)
            peak = std::max(peak, std::abs(int(s)));
        EXPECT_GT(peak, 32767 / 3);                        // audible
        EXPECT_LT(peak, 32767);                            // not clipped
        EXPECT_LT(std::abs(int(wav.samples.back())), 200); // ends without a click
    }
    EXPECT_EQ(sounds, 19);
    EXPECT_TRUE(QFile::exists(SoundPath("WOpenFo")));
    EXPECT_TRUE(QFile::exists(SoundPath("STimerB")));
}

TEST(BuiltinResources, CursorsKnowTheirHotspots) {
    EXPECT_EQ(CursorHotspot("CURARROW"), QPoint(1, 1));
    EXPECT_EQ(CursorHotspot("CURWAIT"), QPoint(16, 16));
    EXPECT_EQ(CursorHotspot("Ch07"), QPoint(0, 0));
    EXPECT_EQ(LoadPicture("CURHAND", 5).size(), QSize(32, 32));
    EXPECT_EQ(PicturePath("FonGB"), ":/pictures/FonGB.jpg");
    EXPECT_EQ(PicturePath("Ch07"), ":/pictures/Ch07.png");
}

TEST(BuiltinResources, ContactSheetsCoverEverything) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files = WriteContactSheets(dir.path() + "/sheets");
    ASSERT_GE(files.size(), 10);
    for (const QString& file : files)
        EXPECT_FALSE(QImage(file).isNull()) << file.toStdString();
    // A folder that cannot be made gives no sheets rather than a crash.
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(WriteContactSheets(dir.path() + "/file/sheets").isEmpty());
}

} // namespace
} // namespace zorvan::resources
