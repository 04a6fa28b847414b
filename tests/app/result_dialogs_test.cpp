// The score sheet and the end-of-game dialog filled from fixed records, in both designs.
#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_top_ten.h"
#include "app/form_world.h"
#include "kit/animated_picture.h"
#include "kit/dialog_frame.h"
#include "kit/resource_pack.h"
#include "kit/word_text.h"
#include "storage/club.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "tests/app/dialog_design.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing::DialogDesign;
using testing::GraphicsFolder;

// The graphics library with the purple backgrounds.
std::vector<testing::PackFile> PurpleBackgrounds() {
    // Two purple JPEG backgrounds, 325×500 for the score sheet and 620×720 for the end-of-game
    // dialog. They are given only in the purple run; the grey run gets an empty graphics folder.
    return {{"GFormCount.jpg", testing::JpegOf({325, 500}, QColor(60, 0, 90))},
            {"GFormEndG.jpg", testing::JpegOf({620, 720}, QColor(60, 0, 90))}};
}

TEST(TFormCount, ShowsTheRecordInBothDesigns) {
    // The last two values have leading spaces, which the expected texts below lack, so the sheet
    // must trim them.
    const TCount count{"40", "20", "300", "-14", "286", "  1,50", "  1,42"};
    for (bool purple : {false, true}) {
        SCOPED_TRACE(purple ? "purple" : "grey");
        // The graphics folder is replaced on each pass, so the grey pass never sees the purple
        // backgrounds.
        GraphicsFolder library(purple ? PurpleBackgrounds() : std::vector<testing::PackFile>{});
        Settings s = DialogDesign(purple, 2);
        TFormCount sheet(s, count, QStringLiteral("Alice"), {}, nullptr);
        EXPECT_EQ(sheet.Purple(), purple);
        EXPECT_EQ(sheet.windowTitle(), WordText(W::Player) + QStringLiteral(":  Alice"));
        const QString values[] = {"40", "20", "300", "-14", "286", "1,50", "1,42"};
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(sheet.LabelB[static_cast<std::size_t>(r)]->text(), values[r]) << r;
        EXPECT_EQ(sheet.LabelA[0]->text(), WordText(W::GeneralNumberOfGame));
        EXPECT_TRUE(sheet.CutTexts().isEmpty());
        // Grey draws the scroll; purple stands on its background.
        EXPECT_EQ(sheet.Image1->isVisibleTo(&sheet), !purple);
        EXPECT_EQ(sheet.Image2->isVisibleTo(&sheet), purple);
        // Purple takes the 500-pixel height of its background; grey is 525 high.
        EXPECT_EQ(sheet.height(), purple ? 500 : 525);
    }
}

// The place is given as account state, then a network-club flag, then a tournament-table flag. An
// empty second name means no second picture is shown.
TEST(TFormCount, ClubPicturesBySituation) {
    const struct {
        const char* name;
        ScoreSheetPlace place;
        const char *first, *second;
    } cases[] = {
        {"playing for the rating", {AccountState::PlayingRating, false, false}, "GClubA", "GClubB"},
        {"logged in", {AccountState::LoggedIn, false, false}, "GClubC", "GClubF"},
        {"not logged in", {AccountState::NotLoggedIn, false, false}, "GClubC", "GClubF"},
        {"tournament table", {AccountState::PlayingRating, false, true}, "GClubE", ""},
        {"network club", {AccountState::NotLoggedIn, true, false}, "GClubG", ""},
    };
    for (const auto& c : cases) {
        const auto clubs = ScoreSheetClubs(c.place);
        // STREQ compares the text of the names, not where they are stored.
        EXPECT_STREQ(clubs[0], c.first) << c.name;
        EXPECT_STREQ(clubs[1], c.second) << c.name;
    }
}

TEST(TFormCount, StillPictureWithoutAnimations) {
    GraphicsFolder none;
    Settings s = DialogDesign(false, 2);
    s.GifAnimationOn = false;
    TFormCount sheet(s, TCount{}, QString(), {}, nullptr);
    // With animations off, the first picture stands still on frame 14.
    EXPECT_FALSE(sheet.RxGIFAn1->Running());
    EXPECT_EQ(sheet.RxGIFAn1->Frame(), 14);
    // Grey club pictures run regardless.
    EXPECT_TRUE(sheet.RxGIFAn2->Running());
}

TEST(TFormEndGame, LinesAndPictureByOutcome) {
    const QString score = WordText(W::ResultLabel);
    const struct {
        const char* name;
        EndOfGameInputs in;
        bool animations;
        EndClass outcome;
        QStringList lines;
        bool running;
        int frame; // where the result picture stands (when it does not run)
    } cases[] = {
        {"local cycle outside the ten",
         {.place = 0, .cycleScore = -35},
         true,
         EndClass::Bad,
         {WordText(W::OurRegrets), WordText(W::ResultWishBest), score + QStringLiteral("-35"),
          WordText(W::NotHitTopTen)},
         true,
         0},
        {"local cycle at place 4",
         {.place = 4, .cycleScore = 410},
         false,
         EndClass::Good,
         {WordText(W::Congratulations), WordText(W::GoodResult), score + QStringLiteral("410"),
          WordText(W::HitTopTen)},
         false,
         24},
        {"local best, not logged in: Master",
         {.place = 1, .cycleScore = 700},
         false,
         EndClass::Best,
         {WordText(W::Congratulations), WordText(W::ResultTheBest), score + QStringLiteral("700"),
          WordText(W::BecomeMaster)},
         false,
         25},
        {"local best, logged in: no title",
         {.place = 1, .cycleScore = 700, .accountState = AccountState::LoggedIn},
         true,
         EndClass::Best,
         {WordText(W::Congratulations), WordText(W::ResultTheBest), score + QStringLiteral("700")},
         true,
         0},
        {"network club best: Bachelor",
         {.place = 1, .cycleScore = 700, .multiplayer = true},
         true,
         EndClass::Best,
         {WordText(W::Congratulations), WordText(W::ResultTheBest), score + QStringLiteral("700"),
          WordText(W::BecomeBachelor)},
         true,
         0},
        {"rated cycle at place 15",
         {.place = 15, .cycleScore = 120, .accountState = AccountState::PlayingRating},
         false,
         EndClass::Bad,
         {WordText(W::OurRegrets), WordText(W::ResultWishBest),
          score + QStringLiteral("120 ; ") + WordText(W::PlaceLabel) + QStringLiteral("15"),
          WordText(W::NotHitTopTen)},
         false,
         24},
        {"rated cycle at place 1 with 25 coins",
         {.place = 1, .cycleScore = 900, .coins = 25, .accountState = AccountState::PlayingRating},
         true,
         EndClass::Best,
         {WordText(W::Congratulations), WordText(W::ResultTheBest), score + QStringLiteral("900"),
          WordText(W::BecomeVicePresident),
          WordText(W::YouGet) + QStringLiteral(" 25 ") + WordText(W::Vels) + QStringLiteral("!!!")},
         true,
         0},
    };
    // No graphics folder: every case runs in the grey design.
    GraphicsFolder none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = DialogDesign(false, 2);
        s.GifAnimationOn = c.animations;
        TFormEndGame dialog(s, c.in, nullptr);
        // The outcome is checked straight from the inputs as well as through the dialog's lines
        // and picture.
        EXPECT_EQ(EndOfGameClass(c.in), c.outcome);
        EXPECT_EQ(dialog.Lines(), c.lines);
        EXPECT_EQ(dialog.RxGIFAn1->Running(), c.running);
        // The frame is checked only for a picture that does not run.
        if (!c.running) {
            EXPECT_EQ(dialog.RxGIFAn1->Frame(), c.frame);
        }
        EXPECT_TRUE(dialog.CutTexts().isEmpty());
    }
}

// The texts and the grey header are drawn in the screen's pixels (the second run of these
// tests has twice as many each way), so they stay sharp.
TEST(ScreenRatio, EndOfGamePicturesHoldTheScreensPixels) {
    for (bool purple : {false, true}) {
        SCOPED_TRACE(purple ? "purple" : "grey");
        GraphicsFolder library(purple ? PurpleBackgrounds() : std::vector<testing::PackFile>{});
        Settings s = DialogDesign(purple, 2);
        TFormEndGame dialog(s, {.place = 4, .cycleScore = 410}, nullptr);
        const qreal ratio = dialog.devicePixelRatioF();
        QList<QLabel*> labels = {dialog.Image1};
        // Only grey has the header picture in Image0.
        if (!purple) labels.push_back(dialog.Image0);
        for (const QLabel* label : labels) {
            const QPixmap picture = label->pixmap();
            // A 100×50 label at ratio 2 must hold a 200×100 pixmap marked with ratio 2.
            EXPECT_EQ(picture.size(), label->size() * ratio);
            EXPECT_EQ(picture.devicePixelRatio(), ratio);
        }
    }
}

// The scroll of the score sheet, the top ten and the world lists, with what is written on it,
// in the screen's pixels.
TEST(ScreenRatio, ScrollsHoldTheScreensPixels) {
    GraphicsFolder none;
    Settings s = DialogDesign(false, 2);
    TFormCount sheet(s, TCount{}, QString(), {}, nullptr);
    TFormTopTen top(s, NewClubFile());
    const qreal ratio = sheet.devicePixelRatioF();
    for (const QLabel* label : {sheet.Image1, top.Image1}) {
        const QPixmap picture = label->pixmap();
        EXPECT_EQ(picture.size(), label->size() * ratio);
        EXPECT_EQ(picture.devicePixelRatio(), ratio);
    }
    // The world list is 450×600 in layout units, so its image is that size times the ratio.
    const QImage list = DrawWorldList(s, 3, WorldListView{}, ratio);
    EXPECT_EQ(list.size(), QSize(450, 600) * ratio);
    EXPECT_EQ(list.devicePixelRatio(), ratio);
}

TEST(TFormEndGame, ABadOutcomeLoopsAndAGoodOneStopsOnItsLastFrame) {
    GraphicsFolder none;
    Settings s = DialogDesign(false, 2);
    const struct {
        int place;
        int frames;
        bool once;
    } cases[] = {{0, 36, false}, {1, 26, true}, {7, 25, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        TFormEndGame dialog(s, {.place = c.place}, nullptr);
        ASSERT_EQ(dialog.RxGIFAn1->FrameCount(), c.frames);
        // Four advances past the frame count: the looping picture wraps past frame 0 and stands on
        // frame 4, while a picture played once holds its last frame, 25 of 26.
        for (int i = 0; i < c.frames + 4; ++i)
            dialog.RxGIFAn1->Advance();
        EXPECT_EQ(dialog.RxGIFAn1->Frame(), c.once ? c.frames - 1 : 4); // looped round
        EXPECT_EQ(dialog.RxGIFAn1->Running(), !c.once);
    }
}

} // namespace
} // namespace zorvan
