/*
 * Checks the dialog for ordering a game: which of its eight buttons are enabled and marked for a
 * given set of used orders, its captions, and that it closes only after one accepted press or a
 * forced close, with 0 as the choice until then.
 */
#include "game/ordering_dialog.h"

#include <gtest/gtest.h>

namespace zorvan {
namespace {

TEST(OrderingDialog, ButtonsAndMarksFollowTheOrdersUsed) {
    struct Row {
        const char* name;
        GamesUsedSet used;
        const char* enabled; // buttons 1..8
    };
    GamesUsedSet longOnce; // long match: games 1 and 3, "Take tricks" once
    BookOrder(longOnce, 1, true);
    BookOrder(longOnce, 3, true);
    BookOrder(longOnce, 7, true);
    GamesUsedSet longTwice = longOnce;
    // The first booking of game 7 disables button 8, and the second disables button 7 as well.
    BookOrder(longTwice, 7, true);
    GamesUsedPair shortLate{};
    // Only player 2's set is read, in the last row, where button 7 alone is left enabled.
    ApplyDealStartRules(shortLate, 7, false); // deal 7 without "Take tricks" ordered yet
    const Row rows[] = {
        {"fresh", GamesUsedOf({}), "11111111"},
        {"long, 1, 3 and take tricks once", longOnce, "01011110"},
        {"long, take tricks twice", longTwice, "01011100"},
        {"short match, second take tricks", GamesUsedOf({8}), "11111110"},
        {"short, deal 7 without take tricks", shortLate[2], "00000010"},
    };
    for (const Row& r : rows) {
        OrderingDialog d(r.used);
        for (int k = 1; k <= 8; ++k) {
            // Character k-1 of the row's string is button k.
            const bool on = r.enabled[k - 1] == '1';
            EXPECT_EQ(d.ButtonEnabled(k), on) << r.name << " button " << k;
            // A disabled button shows mark picture 1 and an enabled one picture 0.
            EXPECT_EQ(d.MarkPicture(k), on ? 0 : 1) << r.name << " mark " << k;
        }
    }
}

TEST(OrderingDialog, CaptionsAreTheGameNames) {
    OrderingDialog d({});
    EXPECT_EQ(d.Caption(), "The order of game");
    EXPECT_EQ(d.Label(), "Order game:");
    EXPECT_EQ(d.ButtonCaption(1), "To not take tricks");
    EXPECT_EQ(d.ButtonCaption(6), "To not take two last");
    EXPECT_EQ(d.ButtonCaption(7), "Take tricks");
    EXPECT_EQ(d.ButtonCaption(8), "Take tricks");
}

TEST(OrderingDialog, ClosesOnlyWhenAnswered) {
    OrderingDialog d(GamesUsedOf({2}));
    EXPECT_FALSE(d.CanClose()); // the window's close button does nothing yet
    EXPECT_FALSE(d.Press(2));   // already ordered: disabled
    // A button number past eight is refused like a disabled one.
    EXPECT_FALSE(d.Press(9));
    EXPECT_FALSE(d.CanClose());
    EXPECT_EQ(d.Chosen(), 0);
    EXPECT_TRUE(d.Press(5));
    EXPECT_TRUE(d.CanClose());
    EXPECT_EQ(d.Chosen(), 5);
    EXPECT_FALSE(d.Press(6)); // answered once
    EXPECT_EQ(d.Chosen(), 5);
}

TEST(OrderingDialog, ForcedCloseChoosesNothing) {
    OrderingDialog d({});
    // After a forced close the dialog may close with no choice, and later presses are refused.
    d.ForceClose();
    EXPECT_TRUE(d.CanClose());
    EXPECT_EQ(d.Chosen(), 0);
    EXPECT_FALSE(d.Press(1));
}

} // namespace
} // namespace zorvan
