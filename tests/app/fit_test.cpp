// Every word-table text that a control shows, in every language and at the sizes where the
// controls are smallest, laid out by the one fitting rule: shrinking the font is allowed,
// cutting the text is not. A longer translation or a new language fails here first.
#include "app/form_history.h"
#include "app/menu_screen.h"
#include "kit/dialog_frame.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/vel_cards_button.h"
#include "storage/club.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"

#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

std::string Describe(int language, int mode, const QString& text) {
    return "language " + std::to_string(language) + " size " + std::to_string(mode) + ": \"" +
           text.toStdString() + "\"";
}

void ExpectWhole(const FittedText& fit, const QString& text, const std::string& where) {
    EXPECT_FALSE(fit.elided) << where << " is cut to \"" << fit.text.toStdString() << "\" at "
                             << fit.font.pixelSize() << " px";
    EXPECT_EQ(fit.text, text) << where;
}

TEST(TextFit, ShrinksToTheFloorThenElides) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(24);
    const QString text = QStringLiteral("To Begin of Round");
    const int wide = QFontMetrics(font).horizontalAdvance(text);
    const FittedText roomy = FitText(text, font, wide);
    EXPECT_EQ(roomy.font.pixelSize(), 24);
    EXPECT_EQ(roomy.text, text);
    const FittedText tight = FitText(text, font, wide * 4 / 5);
    EXPECT_LT(tight.font.pixelSize(), 24);
    EXPECT_GE(tight.font.pixelSize(), FitFloor(font));
    EXPECT_FALSE(tight.elided);
    const FittedText cut = FitText(text, font, wide / 3);
    EXPECT_EQ(cut.font.pixelSize(), FitFloor(font));
    EXPECT_TRUE(cut.elided);
    EXPECT_LE(QFontMetrics(cut.font).horizontalAdvance(cut.text), wide / 3);
}

// The settings of a run in `language`, which also becomes the word tables' language.
Settings InLanguage(int language) {
    SetLanguage(language);
    Settings s;
    s.Language = language;
    s.OwnCursor = false;
    s.SaluteButtons = false;
    return s;
}

TEST(TextFit, EveryTextFitsEveryControlInEveryLanguage) {
    const W tableButtons[] = {W::ToBeginOfRound, W::MainButtonOk, W::NextRound, W::ExitToMenu};
    for (int mode : {1, 3}) {
        for (int language = 0; language < kLanguageCount; ++language) {
            Settings s = InLanguage(language);
            s.WindowMode = mode;
            const ClientSize client = ClientSizeForMode(mode);
            QWidget window;
            window.resize(client.width, client.height);
            CardGraphics pictures(s);
            TMenuScreen menu(s, pictures, &window);
            menu.DrawMenuScreen(LayoutScale::ForMode(mode), NewClubFile());
            for (TVelCardsButton* b : {menu.Button[5], menu.Button9, menu.Button10, menu.BHistory,
                                       menu.BMode, menu.Button11})
                ExpectWhole(FitCaption(b->Look()), b->text(), Describe(language, mode, b->text()));

            TForm1 form(s, nullptr, WindowOptions{});
            for (TVelCardsButton* b : {form.Button7, form.Button8})
                for (W w : tableButtons) {
                    b->setText(QString::fromUtf8(Word(w)));
                    ExpectWhole(FitCaption(b->Look()), b->text(),
                                Describe(language, mode, b->text()));
                }
            for (int deal : {1, 12, 14})
                ExpectWhole(form.FitDealRound(deal), DealPanelRound(deal),
                            Describe(language, mode, DealPanelRound(deal)));
        }
    }
    SetLanguage(kEnglish);
}

// The auxiliary dialogs are fixed in size whatever the window mode: every language once.
TEST(TextFit, DialogTextsFitInEveryLanguage) {
    QTemporaryDir folder;
    SetPackFolders({folder.path()});
    SetFrameNotice([](const QString&) {});
    HistoryBrowser browser(folder.path().toStdString() + "/");
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        s.AuxWindowCustom = false;
        TFHistory history(s, browser);
        for (int c = 0; c < history.SG->columnCount(); ++c) {
            const FittedText fit = history.HeaderFit(c);
            EXPECT_FALSE(fit.elided) << "history heading " << c << " of language " << language
                                     << " is cut to \"" << fit.text.toStdString() << "\"";
        }
    }
    SetFrameNotice({});
    SetPackFolders({});
    SetLanguage(kEnglish);
}

} // namespace
} // namespace zorvan
