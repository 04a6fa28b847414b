/*
 * Tests the game-ordering dialog TFormZorvan and the notice dialog TFormLink. TFormZorvan is built
 * from an OrderingDialog model of used games plus Settings, and TFormLink shows the three texts
 * stored in LastNotice. The ordering tests check that used games grey out their buttons and set
 * their marks, and that the dialog stays open until an enabled button or digit picks a game. They
 * also check that the static Run and ForcedClose drive the dialog as a modal loop. The notice
 * tests derive the expected width from the font widths of the texts.
 */
#include "kit/notice.h"
#include "table/form_zorvan.h"
#include "tests/table/shots.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace zorvan {
namespace {

TEST(TFormZorvan, ButtonsAndMarksFollowGamesUsed) {
    // Games 1 and 3 and "Take tricks" once already ordered.
    OrderingDialog model(GamesUsedOf({1, 3, 7}));
    // Button k sits 35 pixels below button k-1, so button 8 starts at y 285 and ends at 315,
    // leaving 10 pixels to the dialog's height of 325. Each mark image is 3 pixels lower than its
    // button, which centres 24 pixels on a 30-pixel button.
    TFormZorvan dialog(model, Settings{});
    for (int k = 1; k <= 8; ++k) {
        const bool used = k == 1 || k == 3 || k == 7;
        EXPECT_EQ(dialog.Button(k)->isEnabled(), !used) << k;
        EXPECT_EQ(dialog.MarkSet(k), used) << k;
        EXPECT_EQ(dialog.Button(k)->geometry(), QRect(40, 40 + 35 * (k - 1), 300, 30)) << k;
        EXPECT_EQ(dialog.Image(k)->geometry(), QRect(10, 43 + 35 * (k - 1), 24, 24)) << k;
    }
    EXPECT_EQ(dialog.size(), QSize(350, 325));
    SaveShot(dialog.grab().toImage(), "order_dialog.png");
    // Games 7 and 8 are both Take tricks, so they share a caption, and marking 7 used still leaves
    // 8 open.
    EXPECT_EQ(dialog.Button(8)->text(), dialog.Button(7)->text());
}

TEST(TFormZorvan, RefusesToCloseUntilAnOrder) {
    OrderingDialog model(GamesUsedOf({}));
    TFormZorvan dialog(model, Settings{});
    dialog.show();
    // Neither close() nor reject() ends the dialog without a choice, and Chosen stays 0 until an
    // enabled button is clicked.
    EXPECT_FALSE(dialog.close());
    dialog.reject(); // Escape
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.Chosen(), 0);
    dialog.Button(4)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Chosen(), 4);
}

TEST(TFormZorvan, DisabledButtonChoosesNothing) {
    OrderingDialog model(GamesUsedOf({2}));
    TFormZorvan dialog(model, Settings{});
    dialog.show();
    // A click on a disabled button is ignored: the dialog stays open and unanswered, and an
    // enabled button still works afterwards.
    dialog.Button(2)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Answered());
    dialog.Button(8)->click();
    EXPECT_EQ(dialog.Chosen(), 8);
}

// Digit k presses button k, so a greyed game's digit does nothing; other keys choose nothing.
TEST(TFormZorvan, DigitsPickOnlyEnabledGames) {
    const struct {
        const char* name;
        std::initializer_list<int> used;
        std::vector<Qt::Key> keys;
        int chosen; // 0: the dialog is still open
    } cases[] = {
        {"an open game", {}, {Qt::Key_5}, 5},
        {"the second Take tricks", {7}, {Qt::Key_7, Qt::Key_8}, 8},
        {"greyed games, then an open one", {1, 3}, {Qt::Key_1, Qt::Key_3, Qt::Key_2}, 2},
        {"no such game", {}, {Qt::Key_0, Qt::Key_9, Qt::Key_Escape}, 0},
    };
    for (const auto& c : cases) {
        OrderingDialog model(GamesUsedOf(c.used));
        TFormZorvan dialog(model, Settings{});
        dialog.show();
        // The keys go to the focused button first, as they do for the player.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
        for (Qt::Key key : c.keys)
            QTest::keyClick(target, key);
        EXPECT_EQ(dialog.Chosen(), c.chosen) << c.name;
        EXPECT_EQ(dialog.isVisible(), c.chosen == 0) << c.name;
    }
}

TEST(TFormZorvan, ForcedCloseEndsTheModalRunWithoutAGame) {
    OrderingDialog model(GamesUsedOf({}));
    // The single shot fires inside Run's modal loop, and the forced close makes Run return 0 yet
    // leaves the model answered.
    QTimer::singleShot(50, [] { TFormZorvan::ForcedClose(); });
    EXPECT_EQ(TFormZorvan::Run(model, Settings{}, nullptr), 0);
    EXPECT_TRUE(model.Answered());
    // With no dialog open a forced close does nothing.
    TFormZorvan::ForcedClose();
}

TEST(TFormZorvan, ModalRunReturnsThePressedButton) {
    OrderingDialog model(GamesUsedOf({1}));
    QTimer::singleShot(50, [] {
        // Run builds its own dialog, so the timer finds it among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<TFormZorvan*>(w); d && d->isVisible()) {
                d->close();            // refused
                d->Button(1)->click(); // disabled
                d->Button(6)->click();
            }
    });
    // Runs the dialog under TableDesign 1 rather than the default Settings.
    Settings purple;
    purple.TableDesign = 1;
    EXPECT_EQ(TFormZorvan::Run(model, purple, nullptr), 6);
}

struct NoticeCase {
    const char* name;
    QString line1, line2, link;
    bool label2, label3;
};

TEST(TFormLink, WidthAndLabelsFollowTheTexts) {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(20);
    f.setBold(true);
    const QFontMetrics fm(f);
    const QString longLine(60, QLatin1Char('W'));
    const NoticeCase cases[] = {
        {"one short line", QStringLiteral("No Connect!"), {}, {}, false, false},
        {"long second line", QStringLiteral("Short"), longLine, {}, true, false},
        {"link without line 2",
         QStringLiteral("Can`t find the file x"),
         {},
         QStringLiteral("https://example.org"),
         false,
         true},
    };
    for (const NoticeCase& c : cases) {
        // The dialog shows whatever LastNotice holds, so each case fills it before building its
        // dialog.
        LastNotice() = {c.line1, c.line2, c.link};
        TFormLink dialog;
        dialog.show();
        int w = fm.horizontalAdvance(c.line1);
        if (fm.horizontalAdvance(c.line2) > w) w = fm.horizontalAdvance(c.line2);
        QFont uf = f;
        uf.setUnderline(true);
        if (QFontMetrics(uf).horizontalAdvance(c.link) > w)
            w = QFontMetrics(uf).horizontalAdvance(c.link);
        // w is the widest of the three texts and Label1 starts at 59. With w 300, 359 reaches 350
        // and the width is 409; with w 200, 259 falls short and the minimum of 400 applies.
        const int want = w + 59 >= 350 ? w + 109 : 400;
        EXPECT_EQ(dialog.width(), want) << c.name;
        EXPECT_EQ(dialog.Button()->width(), want - 10) << c.name;
        EXPECT_TRUE(dialog.Label1()->isVisible()) << c.name;
        EXPECT_EQ(dialog.Label2()->isVisible(), c.label2) << c.name;
        EXPECT_EQ(dialog.Label3()->isVisible(), c.label3) << c.name;
        EXPECT_EQ(dialog.Label1()->x(), 59) << c.name;
        if (c.label2) SaveShot(dialog.grab().toImage(), "notice.png");
    }
}

TEST(TFormLink, OkAndEscapeClose) {
    LastNotice() = {QStringLiteral("x"), {}, {}};
    TFormLink dialog;
    dialog.show();
    // The OK button and Escape each hide the dialog; it is shown again in between so reject acts
    // on a visible dialog.
    dialog.Button()->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    dialog.reject();
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace zorvan
