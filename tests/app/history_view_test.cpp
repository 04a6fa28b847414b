/*
 * Tests the history view and the frame helpers it draws with: shadow colours, the cycling icon
 * strip, balloon placement, and how the purple and grey designs fall back when the graphics
 * library is absent. Each view test writes files into a HistoryFixture folder, points a
 * HistoryBrowser at it and builds TFHistory from settings made by DialogDesign. The browser is the
 * state the view reads and writes. The later tests check the file list, the record table with its
 * per-type colours, paging past sixteen files, and that the chosen file and row are kept when the
 * view is closed and opened again.
 */
#include "app/form_history.h"
#include "kit/dialog_frame.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "storage/file_io.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "tests/app/dialog_design.h"
#include "tests/storage/history_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

namespace fs = std::filesystem;

using testing_support::ValidHistoryFile;

// A program folder with history files, numbered 1.. from oldest to newest; a file given as
// empty text fails its check.
struct HistoryFixture {
    // QTemporaryDir deletes its folder on destruction, so each test starts from its own empty
    // program folder.
    QTemporaryDir dir;
    // The trailing slash lets callers append names directly, as HistoryBrowser and Put both do.
    std::string Folder() const { return dir.path().toStdString() + "/"; }
    void Put(int number, const std::string& bytes) {
        char name[32];
        // Four-digit zero padding: number 3 becomes Zorvan2_I0003.hst, which is where the list
        // text "File I0003" expected below comes from.
        std::snprintf(name, sizeof name, "Zorvan2_I%04d.hst", number);
        const fs::path file = fs::path(Folder()) / "History" / name;
        fs::create_directories(file.parent_path());
        WriteFileReplacing(file, bytes);
        // Backdates the file by 100 - number hours, so a higher number is newer: file 17 is 83
        // hours old and file 1 is 99, and the modification times follow the numbering.
        fs::last_write_time(file,
                            fs::file_time_type::clock::now() - std::chrono::hours(100 - number));
    }
};

using testing::DialogDesign;
using testing::GraphicsFolder;

// The graphics library with the purple pictures of the history view.
std::vector<testing::PackFile> HistoryGraphics() {
    // The header picture is filled with blue 90, which PurpleWithTheLibrary reads back through
    // BackgroundUnder.
    return {{"GFormHistory.jpg", testing::JpegOf({770, 530}, QColor(60, 0, 90))},
            {"GIcon48History.png", testing::PngOf({576, 48}, Qt::yellow)},
            {"GTouch.png", testing::PngOf({3000, 100}, Qt::red)}};
}

TEST(DialogFrame, ShadowIsHalfTheColourRoundedToEven) {
    struct Case {
        QColor colour, shadow;
    };
    // Each channel is halved and a half is rounded to the even neighbour, so 255 gives 128 while 5
    // gives 2.
    const Case cases[] = {
        {QColor(255, 255, 0), QColor(128, 128, 0)}, // 127.5 goes up to the even 128
        {QColor(1, 3, 5), QColor(0, 2, 2)},         // 0.5, 1.5, 2.5
        {QColor(128, 0, 0), QColor(64, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShadowColour(c.colour), c.shadow) << c.colour.name().toStdString();
}

TEST(DialogFrame, IconStripCounterWrapsAfterTheLastFrame) {
    QImage background(100, 100, QImage::Format_RGB32);
    background.fill(Qt::black);
    // Three 48-pixel frames side by side, with red values 10, 20 and 30, so pixel (0,0) of the
    // result tells which frame was drawn.
    QImage strip(3 * 48, 48, QImage::Format_RGB32);
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                strip.setPixel(k * 48 + x, y, qRgb(10 * (k + 1), 0, 0));
    // The same counter is passed to every call, and the expected sequence shows it moving one
    // frame per call and wrapping to the first after the third.
    int counter = 0;
    std::vector<int> shown;
    for (int i = 0; i < 5; ++i)
        shown.push_back(qRed(DialogIconFrame(background, strip, 3, counter, {5, 5}).pixel(0, 0)));
    EXPECT_EQ(shown, std::vector<int>({10, 20, 30, 10, 20}));
}

TEST(DialogFrame, BalloonTriesTheOtherCornersWhenItDoesNotFit) {
    const QRect screen(0, 0, 1000, 800);
    const QSize size(300, 80);
    struct Case {
        const char* name;
        QRect owner;
        int asked, used;
        QPoint topLeft;
    };
    // Corner 1 puts the top-left at the owner's centre x and bottom: (100,100,40,20) gives
    // (120,120). Corner 2 keeps y and ends at the centre: 920 - 300 = 620. Corner 4 ends above:
    // 760 - 80 = 680. Asked corner 3 at y 10 would start at -70, so corner 1 is used.
    const Case cases[] = {
        {"room below right", QRect(100, 100, 40, 20), 1, 1, QPoint(120, 120)},
        {"right edge: below left", QRect(900, 100, 40, 20), 1, 2, QPoint(620, 120)},
        {"bottom right: above left", QRect(900, 760, 40, 20), 1, 4, QPoint(620, 680)},
        {"asked above, no room", QRect(100, 10, 40, 20), 3, 1, QPoint(120, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int used = 0;
        const QRect r = BalloonPlace(c.owner, size, screen, c.asked, &used);
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(r.topLeft(), c.topLeft);
        // Whatever corner is chosen, the balloon must lie entirely on the screen.
        EXPECT_TRUE(screen.contains(r));
    }
}

TEST(DialogFrame, PurpleWithoutTheGraphicsLibraryTurnsGreyForTheRun) {
    GraphicsFolder none;
    HistoryFixture h;
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(true, 3);
    TFHistory view(s, browser);
    // Besides the view falling back to grey style 2, the settings object itself is rewritten, so
    // the fallback holds for the rest of the run.
    EXPECT_FALSE(view.Purple());
    EXPECT_EQ(view.Style(), 2);
    EXPECT_FALSE(s.AuxWindowCustom);
    EXPECT_EQ(s.AuxWindowStyle, 2);
    EXPECT_FALSE(view.Image0->isHidden());
}

TEST(DialogFrame, GreyStylesPlaceHeaderStripeAndControls) {
    GraphicsFolder none;
    HistoryFixture h;
    HistoryBrowser browser(h.Folder());
    struct Case {
        int style, header, panel, client, top, button;
    };
    // Fields are style, header height, panel top, client height, table and list top, and button
    // top. In every style the button sits 40 above the bottom, for example 490 - 40 = 450 for
    // style 2.
    for (const Case c : {Case{1, 48, 60, 475, 75, 435}, Case{2, 64, 75, 490, 90, 450},
                         Case{3, 116, 121, 530, 130, 490}}) {
        SCOPED_TRACE(c.style);
        Settings s = DialogDesign(false, c.style);
        TFHistory view(s, browser);
        EXPECT_EQ(view.Image0->height(), c.header);
        EXPECT_EQ(view.Panel1->y(), c.panel);
        EXPECT_EQ(view.height(), c.client);
        EXPECT_EQ(view.SG->y(), c.top);
        EXPECT_EQ(view.ListBox1->y(), c.top);
        EXPECT_EQ(view.Button1->y(), c.button);
        // Style 1 needs the library: its notice, an empty header, and style 2 from then on.
        EXPECT_EQ(none.notices.size(), c.style == 1 ? 1u : 0u);
        EXPECT_EQ(s.AuxWindowStyle, c.style == 1 ? 2 : c.style);
        // The same GraphicsFolder serves all three styles, so its notices are cleared for the next
        // style to count from zero.
        none.notices.clear();
    }
}

TEST(DialogFrame, PurpleWithTheLibrary) {
    GraphicsFolder pack(HistoryGraphics());
    HistoryFixture h;
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(true, 2);
    TFHistory view(s, browser);
    // With the library the grey header and panel are hidden, the icon timer runs and the close
    // button takes the cards colour.
    EXPECT_TRUE(view.Purple());
    EXPECT_TRUE(view.Image0->isHidden());
    EXPECT_TRUE(view.Panel1->isHidden());
    EXPECT_TRUE(view.Timer48->isActive());
    EXPECT_EQ(view.Button1->ColorSB(), DCards);
    EXPECT_EQ(view.BackgroundUnder(QRect(10, 10, 4, 4)).pixelColor(0, 0).blue(), 90);
}

TEST(TFHistory, ListsEveryFileNewestFirstAndShowsTheChosenRecords) {
    GraphicsFolder none;
    HistoryFixture h;
    h.Put(1, ValidHistoryFile({HisStr{"Ann", 1, 12, 0.5, 0}}));
    h.Put(2, "");
    // Records come from the last HisStr field: 0 is Local, 3 Net, 1 Account and 2 Tourney, and
    // they keep their file order in the table.
    h.Put(3, ValidHistoryFile({HisStr{"Ann", 1, 12, 0.5, 0}, HisStr{"Ann/Bob", 1, -4, 0, 3},
                               HisStr{"Eve", 1, 30, 2, 1}, HisStr{"Joe", 1, 7, 1, 2}}));
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(false, 2);
    TFHistory view(s, browser);
    // All three files are listed, the failing one included, newest first, and the newest is
    // chosen.
    ASSERT_EQ(view.ListBox1->count(), 3);
    EXPECT_TRUE(view.ListBox1->item(0)->text().startsWith(QStringLiteral("File I0003 ")));
    EXPECT_TRUE(view.ListBox1->item(1)->font().strikeOut()); // file 2 fails its check
    EXPECT_FALSE(view.ListBox1->item(0)->font().strikeOut());
    EXPECT_EQ(view.ListBox1->currentRow(), 0);
    ASSERT_EQ(view.SG->rowCount(), 4);
    const struct {
        int row;
        const char* type;
        QColor colour;
    } rows[] = {{0, "Local", Qt::black},
                {1, "Net", QColor(0x00, 0x80, 0x00)},
                {2, "Account", QColor(0xFF, 0x00, 0x00)},
                {3, "Tourney", QColor(0x00, 0x00, 0xFF)}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        EXPECT_EQ(view.SG->item(r.row, 6)->text(), QString::fromLatin1(r.type));
        for (int c = 0; c < 7; ++c)
            EXPECT_EQ(view.SG->item(r.row, c)->foreground().color(), r.colour);
    }
    EXPECT_EQ(view.SG->item(1, 2)->text(), QStringLiteral("Ann/Bob"));
    // Fields are stored padded with blanks; drawn padded, they ran off their narrow cells.
    EXPECT_EQ(view.SG->item(1, 4)->text(), QStringLiteral("-4"));
    EXPECT_EQ(view.SG->item(2, 4)->text(), QStringLiteral("30"));

    view.ListBox1->setCurrentRow(1); // the failing file: shown as such, no records
    EXPECT_EQ(view.SG->rowCount(), 1);
    // Column 2, the player column, carries the IncorrectFile word.
    EXPECT_EQ(view.SG->item(0, 2)->text(),
              QString::fromStdString(std::string(Word(W::IncorrectFile))));
}

TEST(TFHistory, NoFileAtAll) {
    GraphicsFolder none;
    HistoryFixture h;
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(false, 2);
    TFHistory view(s, browser);
    // With no files the list holds one disabled placeholder, and the table keeps one row and all
    // seven columns.
    ASSERT_EQ(view.ListBox1->count(), 1);
    EXPECT_EQ(view.ListBox1->item(0)->text(), QStringLiteral("No History Files"));
    EXPECT_FALSE(view.ListBox1->isEnabled());
    EXPECT_EQ(view.SG->rowCount(), 1);
    EXPECT_EQ(view.SG->columnCount(), 7);
}

TEST(TFHistory, PagesAndTheWidthForNumbersAboveSixteen) {
    GraphicsFolder none;
    HistoryFixture h;
    const std::string one = ValidHistoryFile({HisStr{"Ann", 1, 12, 0.5, 0}});
    for (int n = 1; n <= 17; ++n)
        h.Put(n, one);
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(false, 2);
    TFHistory view(s, browser);
    // Sixteen files fit on a page, so files 17 down to 2 fill page one and file 1 is alone on page
    // two.
    EXPECT_EQ(view.PageLabel->text(), QStringLiteral("1 / 2"));
    EXPECT_FALSE(view.PagePrev->isEnabled());
    EXPECT_EQ(view.ListBox1->count(), 16);
    // The list is 193 wide while file 17 is chosen and 180 once file 1 is.
    EXPECT_EQ(view.ListBox1->width(), 193); // file 17 is chosen
    view.PageNext->click();
    EXPECT_EQ(view.ListBox1->count(), 1);
    view.ListBox1->setCurrentRow(0);
    // Choosing a row updates the browser's selection, which is where a reopened view finds it.
    EXPECT_EQ(browser.SelectedItem().number, 1);
    EXPECT_EQ(view.ListBox1->width(), 180);
    EXPECT_EQ(view.SG->rowCount(), 1);
}

TEST(TFHistory, TheChosenFileAndRowAreThereWhenReopened) {
    GraphicsFolder none;
    HistoryFixture h;
    h.Put(1, ValidHistoryFile(
                 {HisStr{"A", 1, 1, 0, 0}, HisStr{"B", 1, 2, 0, 0}, HisStr{"C", 1, 3, 0, 0}}));
    h.Put(2, ValidHistoryFile({HisStr{"D", 1, 1, 0, 0}}));
    HistoryBrowser browser(h.Folder());
    Settings s = DialogDesign(false, 2);
    {
        // The inner scope destroys this view before the second is built, so the reopened view can
        // learn the choice only from the browser.
        TFHistory view(s, browser);
        // Row 1 is file 1, the older file, which has three records, so table row 2 exists.
        view.ListBox1->setCurrentRow(1);
        view.SG->setCurrentCell(2, 0);
    }
    TFHistory again(s, browser);
    EXPECT_EQ(again.ListBox1->currentRow(), 1);
    EXPECT_EQ(again.SG->currentRow(), 2);
}

} // namespace
} // namespace zorvan
