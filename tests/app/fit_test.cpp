// Every word-table text that a control shows, in every language and at the sizes where the
// controls are smallest, laid out by the one fitting rule: shrinking the font is allowed,
// cutting the text is not. A longer translation or a new language fails here first.
#include "app/menu_screen.h"
#include "kit/vel_cards_button.h"
#include "storage/club.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"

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

TEST(TextFit, EveryTextFitsEveryControlInEveryLanguage) {
    const W tableButtons[] = {W::ToBeginOfRound, W::MainButtonOk, W::NextRound, W::ExitToMenu};
    for (int mode : {1, 3}) {
        for (int language = 0; language < kLanguageCount; ++language) {
            SetLanguage(language);
            Settings s;
            s.Language = language;
            s.WindowMode = mode;
            s.OwnCursor = false;
            const ClientSize client = ClientSizeForMode(mode);
            QWidget window;
            window.resize(client.width, client.height);
            TMenuScreen menu(s, &window);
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

} // namespace
} // namespace zorvan
