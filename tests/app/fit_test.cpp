// Every word-table text that a control shows, in every language and at the sizes where the
// controls are smallest, laid out by the one fitting rule: shrinking the font is allowed,
// cutting the text is not. A longer translation or a new language fails here first.
#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_options.h"
#include "app/form_tour_top10.h"
#include "app/form_world.h"
#include "app/menu_screen.h"
#include "extras/form_about.h"
#include "extras/form_adv.h"
#include "extras/form_speed.h"
#include "game/games.h"
#include "kit/dialog_frame.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "kit/text_fit.h"
#include "kit/vel_cards_button.h"
#include "kit/word_text.h"
#include "online/account_session.h"
#include "online/form_chat.h"
#include "online/form_tour.h"
#include "online/table_play.h"
#include "online/web_client.h"
#include "storage/club.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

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

TEST(TextFit, TwoLinesBreakWhereTheFontCanStayLargest) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(16);
    const QFontMetrics m(font);
    const struct {
        const char* name;
        QString text;
        QString first; // the first line of the evenest break
    } cases[] = {
        {"words", QStringLiteral("Number of round in a current cycle:"),
         QStringLiteral("Number of round")},
        {"no blanks", QStringLiteral("現在のサイクルの回数："), QStringLiteral("現在のサイ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int width = m.horizontalAdvance(c.text) * 6 / 10;
        const FittedText fit = FitTwoLines(c.text, font, width);
        EXPECT_FALSE(fit.elided);
        EXPECT_EQ(fit.font.pixelSize(), 16);
        const QStringList lines = fit.text.split(u'\n');
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(lines[0], c.first);
        for (const QString& line : lines)
            EXPECT_LE(m.horizontalAdvance(line), width);
    }
    // Text that fits stays on one line.
    EXPECT_EQ(FitTwoLines(QStringLiteral("Short"), font, 200).text, QStringLiteral("Short"));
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
            // A pop-up menu is as wide as its longest item: it must still fit the window.
            EXPECT_EQ(form.MHint->text(), Tr(W::Hint));
            EXPECT_LE(form.PopupMenu1->sizeHint().width(), client.width)
                << Describe(language, mode, form.MHint->text());
            form.SetupTableLayout(); // the deal panel at this size, not the base one
            for (int deal : {1, 12, 14})
                ExpectWhole(form.FitDealRound(deal), DealPanelRound(deal),
                            Describe(language, mode, DealPanelRound(deal)));
            for (int game = 1; game <= 14; ++game)
                for (std::string_view entry : GameTitle(static_cast<GameKind>(game)))
                    if (!entry.empty()) {
                        const FittedText line = form.FitDealTitle(Tr(entry));
                        ExpectWhole(line, Tr(entry), Describe(language, mode, Tr(entry)));
                        // Taller ink than the step between the lines touches the next line.
                        EXPECT_LT(QFontMetrics(line.font).tightBoundingRect(line.text).height(),
                                  form.Scaled(TForm1::kDealTitleStep))
                            << Describe(language, mode, Tr(entry));
                    }
            // The reconnecting notices over the turn cue, with the widest nick the club registers
            // (12 letters) and three-digit seconds: two lines at most, nothing cut.
            form.SetupTableLayout(); // the cue's own size
            const QString nick(12, u'W');
            for (const QString& notice : {Tr(W::CueAway).arg(nick, QStringLiteral("999")),
                                          Tr(W::CueOwnAway).arg(QStringLiteral("999"))}) {
                const FittedText fit = form.FitTableNotice(notice);
                EXPECT_FALSE(fit.elided) << Describe(language, mode, notice);
                EXPECT_EQ(QString(fit.text).replace(u'\n', u' '), notice)
                    << Describe(language, mode, notice);
            }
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
        s.AuxWindowStyle = 2; // the header with the dialog's title
        TFHistory history(s, browser);
        for (int c = 0; c < history.SG->columnCount(); ++c) {
            const FittedText fit = history.HeaderFit(c);
            EXPECT_FALSE(fit.elided) << "history heading " << c << " of language " << language
                                     << " is cut to \"" << fit.text.toStdString() << "\"";
        }
        TFormCount sheet(s, TCount{"1", "1", "0", "0", "0", "  0,00", "  0,00"}, QString(), {});
        TFormSpeed speed(s);
        TFormAbout about(s, {{QStringLiteral("http://127.0.0.1:8060/"),
                              QStringLiteral("http://127.0.0.1:8060/news.php")},
                             QStringLiteral("zorvan-duo@example.org")});
        TFormAdv adv(s, "", {}); // no server: every tile reads "No Connect"
        std::vector<const TDialogFrame*> dialogs = {&history, &sheet, &speed, &about, &adv};
        // Every line the end of a cycle can show.
        const EndOfGameInputs ends[] = {
            {.place = 1, .cycleScore = -1234},
            {.place = 2, .cycleScore = -1234},
            {.place = 17, .cycleScore = -1234, .accountState = AccountState::PlayingRating},
            {.place = 1, .coins = 25, .accountState = AccountState::PlayingRating},
            {.place = 1, .multiplayer = true}};
        std::vector<std::unique_ptr<TFormEndGame>> endings;
        for (const EndOfGameInputs& end : ends)
            dialogs.push_back(endings.emplace_back(std::make_unique<TFormEndGame>(s, end)).get());
        for (const TDialogFrame* dialog : dialogs)
            EXPECT_TRUE(dialog->CutTexts().isEmpty())
                << "language " << language << " cuts \""
                << dialog->CutTexts().join(QStringLiteral("\", \"")).toStdString() << "\"";
    }
    SetFrameNotice({});
    SetPackFolders({});
    SetLanguage(kEnglish);
}

TEST(TextFit, ChatWindowInEveryLanguage) {
    QTemporaryDir folder;
    WebClient client;
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        s.WorldTopTenUrl = "http://127.0.0.1:9/records.php"; // nobody answers: "No Connect"
        TFormChat chat(s, client, folder.filePath(QStringLiteral("VelChatVel.ini")).toStdString());
        const std::pair<QAbstractButton*, W> controls[] = {
            {chat.ButtonSend, W::Send},
            {chat.ButtonPassport, W::Passport},
            {chat.ButtonClose, W::Close},
            {chat.CheckBottom, W::LastMessageAtBottom},
            {chat.CheckOpen, W::OpenOnNewMessage}};
        for (const auto& [control, word] : controls) {
            const QString text = QString::fromUtf8(Word(word));
            EXPECT_EQ(control->text(), text) << Describe(language, 1, text) << " is cut";
        }
    }
    SetLanguage(kEnglish);
}

// The world windows: the list headings on their picture and the passport button by the rule;
// the dialogs laid out by Qt must give every text at least the room it asks for.
TEST(TextFit, WorldWindowsInEveryLanguage) {
    WebClient offline; // no service addresses: every request fails at once
    const auto roomy = [](QWidget& dialog, const std::string& where) {
        dialog.show();
        QApplication::processEvents();
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            const auto* label = qobject_cast<QLabel*>(w);
            const auto* button = qobject_cast<QAbstractButton*>(w);
            const QString text = label ? label->text() : button ? button->text() : QString();
            if (text.isEmpty() || !w->isVisible()) continue;
            EXPECT_GE(w->width(), w->sizeHint().width())
                << where << ": \"" << text.toStdString() << "\" is squeezed";
        }
    };
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        const std::string where = "language " + std::to_string(language);
        for (int list = 1; list <= kWorldLists; ++list)
            EXPECT_FALSE(WorldListHeading(s, list).elided) << where << " list " << list;
        TFormServerRead read(s, offline, NewClubFile(), NewClubFile(), 6);
        EXPECT_EQ(read.PassportButton->text(), WordText(W::MyPassport)) << where;
        TFStat stat(s, offline);
        roomy(stat, where + " statistics");
        TFormServerInfo info(s);
        roomy(info, where + " passport");
        TFormServerWrite write(s, offline, 120);
        roomy(write, where + " cycle result");
    }
    SetLanguage(kEnglish);
}

// The computer's level on the options dialog's game page: Qt lays it out, so every text must
// get at least the room it asks for.
TEST(TextFit, ComputerLevelChoiceInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.LevelFile = "strength.ini"; // enabled; never written, nothing is chosen
        dialog.show();
        dialog.PageControl1->setCurrentWidget(dialog.RadioGroupLevel->parentWidget());
        QApplication::processEvents();
        const std::pair<QWidget*, QString> controls[] = {
            {dialog.RadioGroupLevel, dialog.RadioGroupLevel->title()},
            {dialog.RadioLevel[0], dialog.RadioLevel[0]->text()},
            {dialog.RadioLevel[1], dialog.RadioLevel[1]->text()}};
        for (const auto& [control, text] : controls) {
            EXPECT_FALSE(text.isEmpty());
            EXPECT_GE(control->width(), control->sizeHint().width())
                << Describe(language, 0, text) << " is squeezed";
        }
    }
    SetLanguage(kEnglish);
}

// The download's state beside the options dialog's Ok button, with the longest file name.
TEST(TextFit, DownloadStateInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.show();
        QApplication::processEvents();
        const QString file = QStringLiteral("VelCalendar01.dll");
        for (const QString& text : {WordText(W::Downloading) + QLatin1Char(' ') + file,
                                    WordText(W::DownloadFailed) + QStringLiteral(": ") + file,
                                    WordText(W::DownloadInstalled) + QStringLiteral(": ") + file})
            ExpectWhole(
                FitText(text, dialog.DownloadStatus->font(), dialog.DownloadStatus->width()), text,
                Describe(language, 0, text));
    }
    SetLanguage(kEnglish);
}

// The tournament's windows, with nobody answering at the table service: its requests fail at
// once and every seat button reads "Server Off".
TEST(TextFit, TournamentTextsFitInEveryLanguage) {
    const std::string nobody = "http://127.0.0.1:9/tables.php";
    WebClient client;
    const W seatTexts[] = {W::TakeThePlace, W::LogOff, W::Free, W::ServerOff};
    for (int language = 0; language < kLanguageCount; ++language) {
        Settings s = InLanguage(language);
        TForm1 form(s, nullptr, WindowOptions{});
        TableConnection connection;
        TablePlay play(form.Controller(), connection);
        TFTour tour(s, Account(), client, nobody, connection, play);
        for (const W w : seatTexts)
            ExpectWhole(tour.SeatCaptionFit(Tr(w)), Tr(w), Describe(language, 0, Tr(w)));
        EXPECT_EQ(tour.SeatButtons[4][1]->text(), Tr(W::ServerOff));
        TFormTourTop10 top(s, client, nobody, TVelClient{});
        const W lists[] = {W::Score, W::TournamentRating, W::Games};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(top.ListButtons[static_cast<std::size_t>(k)]->text(), Tr(lists[k]))
                << Describe(language, 0, Tr(lists[k]));
    }
    SetLanguage(kEnglish);
}

} // namespace
} // namespace zorvan
