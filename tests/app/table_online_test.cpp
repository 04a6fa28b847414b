// The main window at an online table: what it shows that elsewhere it does not.
#include "app/app_lifecycle.h"
#include "game/table_frames.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "table/form1.h"
#include "table/move_timer.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

void SaveShot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) image.save(dir + QLatin1Char('/') + name);
}

// The table server sends both hands, so the hidden view would show the opponent's.
TEST(OnlineTable, HiddenViewOnlyAwayFromTheTournament) {
    struct Row {
        MatchMode mode;
        bool opens;
    };
    for (const Row r : {Row{MatchMode::kDuelGuest, true}, Row{MatchMode::kOnlineSeat2, false},
                        Row{MatchMode::kOnlineSeat1, false}}) {
        Settings s;
        TForm1 form(s, nullptr, WindowOptions{});
        form.Controller().StartMatch(r.mode, TableRules(4), {});
        QTest::keyClicks(form.BitBtn1, QStringLiteral("63905"));
        EXPECT_EQ(form.OpenCards(), r.opens) << static_cast<int>(r.mode);
        EXPECT_EQ(form.ImTimer2->isVisibleTo(&form), IsOnline(r.mode)) << static_cast<int>(r.mode);
    }
}

// Pointing at a name plate at a tournament table shows the picture saved for that player under
// "History"; at a duel, or without a picture, nothing.
TEST(OnlineTable, NamePlatesShowTheSavedPictures) {
    const QString history = QString::fromStdString(ProgramFolder()) + QStringLiteral("History");
    ASSERT_TRUE(QDir().mkpath(history));
    QImage boris(200, 250, QImage::Format_RGB32);
    boris.fill(QColor(0x12, 0x34, 0x56));
    ASSERT_TRUE(boris.save(history + QStringLiteral("/Boris.bmp"), "BMP"));
    QFile::remove(history + QStringLiteral("/Anna.bmp"));
    struct Row {
        MatchMode mode;
        bool upper; // a balloon over the opponent's plate
    };
    for (const Row r : {Row{MatchMode::kOnlineSeat2, true}, Row{MatchMode::kDuelGuest, false}}) {
        Settings s;
        Shell form(s, nullptr, ProgramOptions{});
        form.Table().show();
        form.Table().Controller().StartMatch(r.mode, TableRules(4), {});
        form.Table().SetOpponentName(QStringLiteral("Boris"));
        form.Table().SetOwnName(QStringLiteral("Anna"));
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(form.Table().ImageSay1, &enter);
        ASSERT_EQ(form.Table().PlateBalloon() != nullptr, r.upper) << static_cast<int>(r.mode);
        if (r.upper) {
            const QImage shown = static_cast<QLabel*>(form.Table().PlateBalloon())->pixmap().toImage();
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), boris);
            SaveShot(form.Table().PlateBalloon()->grab().toImage(), "plate_balloon.png");
        }
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(form.Table().ImageSay1, &leave);
        QApplication::sendEvent(form.Table().ImageSay2, &enter);
        EXPECT_EQ(form.Table().PlateBalloon(), nullptr) << "Anna has no picture";
    }
    QFile::remove(history + QStringLiteral("/Boris.bmp"));
}

// Red digits on the yellow face while there is time; from 7 seconds the face turns red.
TEST(OnlineTable, MoveTimerTurnsRedBelowEightSeconds) {
    QImage blank(40, 40, QImage::Format_RGB32);
    blank.fill(Qt::black);
    QFont font;
    font.setPixelSize(14);
    const auto reddish = [&](int seconds) {
        const QImage face = MoveTimerPicture(blank, seconds, font);
        long red = 0, green = 0;
        for (int y = 0; y < face.height(); ++y)
            for (int x = 0; x < face.width(); ++x) {
                red += qRed(face.pixel(x, y));
                green += qGreen(face.pixel(x, y));
            }
        return red > 2 * green;
    };
    EXPECT_FALSE(reddish(8));
    EXPECT_TRUE(reddish(7));
    EXPECT_EQ(MoveTimerPicture(blank, -1, font), blank) << "-1 only clears";
}

} // namespace
} // namespace zorvan
