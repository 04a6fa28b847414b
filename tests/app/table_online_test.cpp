// The main window at an online table: what it shows that elsewhere it does not.
#include "game/table_frames.h"
#include "storage/settings.h"
#include "table/form1.h"
#include "table/move_timer.h"

#include <QTest>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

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
