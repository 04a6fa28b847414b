/*
 * Widget tests of the options, welcome (password), passport and top-ten dialogs. Each test builds
 * a dialog over its own Settings record, drives the controls directly or with key clicks, and
 * checks what reaches the record, the level file, the OnEffect, OnNotice and OnMessage callbacks,
 * or the screen. The language set by SetLanguage and the folders set by SetPackFolders are global,
 * so tests that change them put English or an empty list back. The duel tests use loopback
 * sockets, a DuelSession and a stubbed wait dialog.
 */
#include "app/form_options.h"
#include "app/form_password.h"
#include "app/form_top_ten.h"
#include "app/form_world.h"
#include "duel/duel_session.h"
#include "duel/form_wait.h"
#include "kit/resource_pack.h"
#include "storage/club.h"
#include "storage/computer_level.h"
#include "storage/file_io.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "tests/duel/event_wait.h"
#include "tests/kit/pack_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zorvan {
namespace {

using test::WaitFor;

// A 1920 × 1080 screen offers five window modes, the same width at 1019 high only four, and both
// 1280 × 1024 and 1289 × 1200 three.
TEST(WindowSizeList, ShortenedByTheScreen) {
    EXPECT_EQ(WindowSizeModes(QSize(1280, 1024)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(WindowSizeModes(QSize(1920, 1080)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(WindowSizeModes(QSize(1920, 1019)), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(WindowSizeModes(QSize(1289, 1200)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(WindowSizeModes(QSize(800, 600)), (std::vector<int>{1, 2}));

    SetLanguage(kEnglish);
    Settings s;
    // The third argument is the screen size, so the list holds three entries. They are in display
    // order, not mode order: index 2 writes mode 3 in the later cases.
    TFormOptions dialog(s, nullptr, QSize(1280, 1024));
    dialog.show();
    ASSERT_EQ(dialog.ComboBoxWSize->count(), 3);
    EXPECT_EQ(dialog.ComboBoxWSize->itemText(0), QStringLiteral("Small window"));
    EXPECT_EQ(dialog.ComboBoxWSize->itemText(1), QStringLiteral("Full screen"));
    EXPECT_EQ(dialog.ComboBoxWSize->itemText(2), QStringLiteral("Average window 1"));
}

// Each language has its flag in the list, and the dialog shows the large flag of the chosen one.
TEST(OptionsDialog, LanguageFlags) {
    SetLanguage(kEnglish);
    Settings s;
    TFormOptions dialog(s, nullptr, QSize(1280, 1024));
    dialog.show();
    QList<QImage> flags;
    // Every language must have an icon. Each icon is rendered at 24 × 16 so that two flags can be
    // compared pixel by pixel.
    for (int i = 0; i < kLanguageCount; ++i) {
        const QIcon icon = dialog.ComboBoxLan->itemIcon(i);
        ASSERT_FALSE(icon.isNull()) << i;
        flags << icon.pixmap(QSize(24, 16)).toImage();
    }
    EXPECT_NE(flags[kEnglish], flags[kRussian]);
    EXPECT_NE(flags[kJapanese], flags[kKorean]);
    const auto* big = dialog.findChild<QLabel*>(QStringLiteral("FlagImage"));
    ASSERT_TRUE(big);
    const QImage english = big->pixmap().toImage();
    EXPECT_FALSE(english.isNull());
    dialog.ComboBoxLan->setCurrentIndex(kFrench);
    EXPECT_NE(big->pixmap().toImage(), english);
    // After French is chosen, the label must hold exactly LanguageFlag's picture at the label's
    // own size, not just some different picture.
    EXPECT_EQ(big->pixmap().toImage(), LanguageFlag(kFrench, big->size()).toImage());
    SetLanguage(kEnglish);
}

// In every language the nine tabs fit the dialog, so no page hides behind scroll arrows.
TEST(OptionsDialog, EveryTabInSightInEveryLanguage) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        Settings s;
        s.Language = language;
        TFormOptions dialog(s, nullptr, QSize(1280, 1024));
        dialog.show();
        // The rightmost tab edge must not pass the bar's width, or scroll arrows would appear.
        // Each tab must also be at least as wide as its caption in the bar's font, or the caption
        // would be cut.
        QTabBar* bar = dialog.PageControl1->tabBar();
        int right = 0;
        for (int i = 0; i < bar->count(); ++i)
            right = std::max(right, bar->tabRect(i).right());
        EXPECT_LE(right, bar->width()) << language;
        for (int i = 0; i < bar->count(); ++i)
            EXPECT_GE(bar->tabRect(i).width(),
                      QFontMetrics(bar->font()).horizontalAdvance(bar->tabText(i)))
                << language << " tab " << i << " is cut";
    }
    SetLanguage(kEnglish);
}

// Every control writes its setting at once, and reports the effect the window must apply.
TEST(OptionsDialog, EachControlWritesItsSetting) {
    SetLanguage(kEnglish);
    // Each case names a control, acts on it and checks the record. `written` is a predicate, so a
    // case may accept more than one value.
    struct Case {
        const char* what;
        std::function<void(TFormOptions&)> act;
        std::function<bool(const Settings&)> written;
    };
    const Case cases[] = {
        {"language", [](TFormOptions& d) { d.ComboBoxLan->setCurrentIndex(2); },
         [](const Settings& s) { return s.Language == 2; }},
        {"window size", [](TFormOptions& d) { d.ComboBoxWSize->setCurrentIndex(2); },
         [](const Settings& s) { return s.WindowMode == 3; }},
        {"multiplayer", [](TFormOptions& d) { d.CheckBoxNet->setChecked(true); },
         [](const Settings& s) { return s.MultiplayerMode; }},
        {"sound", [](TFormOptions& d) { d.CheckBox1->setChecked(false); },
         [](const Settings& s) { return !s.SoundOn; }},
        {"music", [](TFormOptions& d) { d.CheckBox2->setChecked(false); },
         [](const Settings& s) { return !s.MusicOn; }},
        {"gif animation", [](TFormOptions& d) { d.CheckBox3->setChecked(false); },
         [](const Settings& s) { return !s.GifAnimationOn; }},
        {"flights", [](TFormOptions& d) { d.CheckBox4->setChecked(false); },
         [](const Settings& s) { return !s.FlyCardsOn; }},
        {"cursor", [](TFormOptions& d) { d.CheckBoxCur->setChecked(false); },
         [](const Settings& s) { return !s.OwnCursor; }},
        {"new buttons", [](TFormOptions& d) { d.CheckBoxBut->setChecked(true); },
         [](const Settings& s) { return s.NewButtons; }},
        // Without the deck library the choice falls back to the built-in deck.
        {"face design", [](TFormOptions& d) { d.ComboBox1->setCurrentIndex(5); },
         [](const Settings& s) { return s.CardStyle == 0; }},
        {"always one back", [](TFormOptions& d) { d.RadioGroup2[1]->setChecked(true); },
         [](const Settings& s) { return s.DeckBackFixed; }},
        {"ordered", [](TFormOptions& d) { d.CheckBox8->setChecked(true); },
         [](const Settings& s) { return s.OrderMode; }},
        {"all games", [](TFormOptions& d) { d.RadioGroup3Items[0]->setChecked(true); },
         [](const Settings& s) { return s.AllGames && !s.LongMatch; }},
        {"long match",
         [](TFormOptions& d) {
             // The ordered mode is set first. With it, the first item of RadioGroup3 sets
             // LongMatch instead of AllGames, which is what the all-games case gets without it.
             d.CheckBox8->setChecked(true);
             d.RadioGroup3Items[0]->setChecked(true);
         },
         [](const Settings& s) { return s.OrderMode && s.LongMatch && !s.AllGames; }},
        {"font scale",
         [](TFormOptions& d) {
             // The spin box edits the scale of the font chosen above. With the third font chosen,
             // only FontSpecial1Scale takes 130 and FontLargeScale stays 100.
             d.ComboBoxFont->setCurrentIndex(2);
             d.SpinEdit1->setValue(130);
         },
         [](const Settings& s) { return s.FontSpecial1Scale == 130 && s.FontLargeScale == 100; }},
        {"font default",
         [](TFormOptions& d) {
             d.SpinEdit1->setValue(70);
             // Button2 restores the defaults, so the 70 just typed is undone: the large scale is
             // back to 100 and the font name is back to its default.
             d.Button2->click();
         },
         [](const Settings& s) {
             return s.FontLargeScale == 100 && s.FontLarge == "Comic Sans MS";
         }},
        {"background gradient", [](TFormOptions& d) { d.ComboBoxBG1->setCurrentIndex(2); },
         [](const Settings& s) { return s.BackgroundKind == 3 || s.BackgroundKind == 2; }},
        {"gif recording", [](TFormOptions& d) { d.CheckBoxSG1->setChecked(true); },
         [](const Settings& s) { return s.SaveGamesAsGif; }},
        {"gif source", [](TFormOptions& d) { d.ComboBoxSG1->setCurrentIndex(1); },
         [](const Settings& s) { return s.GifSource == 2; }},
        {"gif delay", [](TFormOptions& d) { d.SpinEditSG1->setValue(250); },
         [](const Settings& s) { return s.GifFrameDelay == 250; }},
        {"radio list", [](TFormOptions& d) { d.RGRadio[1]->setChecked(true); },
         [](const Settings& s) { return !s.RadioListFromServer; }},
        {"aux design concise", [](TFormOptions& d) { d.ComboBoxD3->setCurrentIndex(1); },
         [](const Settings& s) { return s.AuxWindowStyle == 1 && !s.AuxWindowCustom; }},
        {"aux design ribbons", [](TFormOptions& d) { d.ComboBoxD3->setCurrentIndex(2); },
         [](const Settings& s) { return s.AuxWindowStyle == 3; }},
        {"salute buttons", [](TFormOptions& d) { d.CheckBoxD1->setChecked(false); },
         [](const Settings& s) { return !s.SaluteButtons; }},
        {"salute cards", [](TFormOptions& d) { d.CheckBoxD2->setChecked(false); },
         [](const Settings& s) { return !s.SaluteCards; }},
    };
    // Every case gets a fresh record and dialog, so no case depends on another's writes. Notices
    // go to an empty handler.
    for (const Case& c : cases) {
        Settings s;
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.OnNotice = [](const QString&) {};
        dialog.show();
        c.act(dialog);
        EXPECT_TRUE(c.written(s)) << c.what;
        dialog.close();
    }
    SetLanguage(kEnglish);
}

// The computer's level lives in its own file: the dialog shows what the file says, writes a
// choice at once and never touches the settings record.
TEST(OptionsDialog, ComputerLevelRoundTripsThroughItsFile) {
    SetLanguage(kEnglish);
    QTemporaryDir folder;
    // The level file sits in a temporary folder, so each run starts without it.
    const std::filesystem::path file =
        std::filesystem::path(folder.path().toStdString()) / kComputerLevelFileName;
    Settings s;
    // Opens a dialog on the shared record with the given level file. The callbacks append to lists
    // owned by the test, so effects and notices gather across dialogs; each block destroys its
    // dialog before the next one opens.
    const auto open = [&s](const std::filesystem::path& levelFile,
                           std::vector<OptionEffect>& effects, QStringList& notices) {
        auto dialog = std::make_unique<TFormOptions>(s, nullptr, QSize(1600, 1200));
        dialog->LevelFile = levelFile;
        dialog->OnEffect = [&effects](OptionEffect e) { effects.push_back(e); };
        dialog->OnNotice = [&notices](const QString& n) { notices << n; };
        dialog->show();
        return dialog;
    };
    std::vector<OptionEffect> effects;
    QStringList notices;
    {
        auto dialog = open(file, effects, notices);
        EXPECT_TRUE(dialog->RadioLevel[0]->isChecked()) << "no file yet: the standard level";
        EXPECT_EQ(dialog->RadioLevel[0]->text(), QStringLiteral("Standard"));
        EXPECT_EQ(dialog->RadioLevel[1]->text(), QStringLiteral("Strong"));
        // Choosing Strong writes the file at once and reports one Computer effect, and the second
        // dialog then reads Strong back from the file.
        dialog->RadioLevel[1]->setChecked(true);
        EXPECT_EQ(ReadComputerLevel(file), ComputerLevel::kStrong);
        EXPECT_EQ(effects, std::vector<OptionEffect>{OptionEffect::Computer});
    }
    {
        auto dialog = open(file, effects, notices);
        EXPECT_TRUE(dialog->RadioLevel[1]->isChecked());
        dialog->RadioLevel[0]->setChecked(true);
        EXPECT_EQ(ReadComputerLevel(file), ComputerLevel::kStandard);
    }
    // None of the level choices reached the settings record, which still equals a default record
    // line by line.
    EXPECT_EQ(SettingsLines(s), SettingsLines(Settings{}));
    EXPECT_TRUE(notices.isEmpty());

    // A garbled file reads as the standard level.
    ASSERT_TRUE(WriteFileReplacing(file, "str\xffong\r\n"));
    EXPECT_TRUE(open(file, effects, notices)->RadioLevel[0]->isChecked());

    // A choice that cannot be saved is refused aloud and not shown as made.
    effects.clear();
    {
        // The path lies inside a folder that does not exist, so the write fails. The radio group
        // snaps back to Standard, no effect is reported and exactly one DiskWriteError notice
        // appears.
        auto dialog = open(file.parent_path() / "gone" / "strength.ini", effects, notices);
        dialog->RadioLevel[1]->setChecked(true);
        EXPECT_TRUE(dialog->RadioLevel[0]->isChecked());
        EXPECT_TRUE(effects.empty());
        EXPECT_EQ(notices, QStringList{QString::fromUtf8(Word(W::DiskWriteError))});
    }
    // Without a level file (a broken installation writes nothing) there is nothing to choose.
    EXPECT_FALSE(open({}, effects, notices)->RadioGroupLevel->isEnabled());
}

// With a 1600 × 1200 screen the list reaches index 2, which is mode 3. Choosing it turns GIF
// recording off and disables its box.
TEST(OptionsDialog, LargerWindowClearsGifRecordingAndLanguageRecaptions) {
    SetLanguage(kEnglish);
    Settings s;
    s.SaveGamesAsGif = true;
    std::vector<OptionEffect> effects;
    TFormOptions dialog(s, nullptr, QSize(1600, 1200));
    dialog.OnEffect = [&effects](OptionEffect e) { effects.push_back(e); };
    QStringList notices;
    dialog.OnNotice = [&notices](const QString& n) { notices << n; };
    dialog.show();
    EXPECT_TRUE(dialog.CheckBoxSG1->isEnabled());
    dialog.ComboBoxWSize->setCurrentIndex(2);
    EXPECT_EQ(s.WindowMode, 3);
    EXPECT_FALSE(s.SaveGamesAsGif);
    EXPECT_FALSE(dialog.CheckBoxSG1->isEnabled());
    EXPECT_FALSE(dialog.CheckBoxSG1->isChecked());
    dialog.ComboBoxLan->setCurrentIndex(kRussian);
    // Switching to Russian recaptions the open dialog, and the effects arrive in the order the
    // controls were used.
    EXPECT_EQ(dialog.CheckBox1->text(),
              QString::fromStdString(std::string(Word(W::Sound, kRussian))));
    EXPECT_EQ(effects,
              (std::vector<OptionEffect>{OptionEffect::WindowSize, OptionEffect::Language}));
    // A back set whose library is missing falls back to the built-in backs with a notice.
    dialog.ComboBox2->setCurrentIndex(9);
    // Only one notice appears, and the first back-choice button is usable after the fallback.
    EXPECT_EQ(s.DeckBack, 0);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(dialog.RadioGroup2[0]->isEnabled());
    dialog.close();
    SetLanguage(kEnglish);
}

// Every text the dialog shows, page by page: tab titles, captions, group titles, list items.
QStringList ShownTexts(const TFormOptions& dialog) {
    // Tab titles come first, then every child's texts, each prefixed with the child's object name
    // and '=' so that a caption stays tied to its control. Lists from two dialogs built the same
    // way come out in the same order.
    QStringList texts;
    for (int i = 0; i < dialog.PageControl1->count(); ++i)
        texts << dialog.PageControl1->tabText(i);
    for (const auto* w : dialog.findChildren<QWidget*>()) {
        const QString name = w->objectName() + QLatin1Char('=');
        if (const auto* b = qobject_cast<const QAbstractButton*>(w)) texts << name + b->text();
        if (const auto* l = qobject_cast<const QLabel*>(w)) texts << name + l->text();
        if (const auto* g = qobject_cast<const QGroupBox*>(w)) texts << name + g->title();
        if (const auto* c = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i)
                texts << name + c->itemText(i);
    }
    return texts;
}

// A language chosen in the open dialog captions every page as the dialog opened in that
// language does, and the choices shown stay those of the record.
TEST(OptionsDialog, LanguageChosenInTheDialogCaptionsEveryPageAsAFreshOne) {
    // Runs for both match modes, since in the ordered mode RadioGroup3's first item changes
    // meaning; that group's title is compared at the end.
    for (bool ordered : {false, true}) {
        SCOPED_TRACE(ordered ? "ordered match" : "eralash");
        SetLanguage(kEnglish);
        Settings s;
        s.OrderMode = ordered;
        s.CardStyle = 3;
        s.DeckBack = 5;
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.OnNotice = [](const QString&) {};
        dialog.show();
        // The open dialog writes the new language into the record at once, and a fresh dialog on
        // that same record is the reference for every text.
        dialog.ComboBoxLan->setCurrentIndex(kRussian);
        ASSERT_EQ(s.Language, kRussian);
        TFormOptions fresh(s, nullptr, QSize(1600, 1200));
        fresh.OnNotice = [](const QString&) {};
        fresh.show();
        const QStringList changed = ShownTexts(dialog), opened = ShownTexts(fresh);
        EXPECT_EQ(changed, opened);
        EXPECT_TRUE(changed.contains(QStringLiteral("CheckBox1=") +
                                     QString::fromStdString(std::string(Word(W::Sound)))));
        // Recaptioning keeps the record's face style 3 and back 5 selected.
        EXPECT_EQ(dialog.ComboBox1->currentIndex(), 3);
        EXPECT_EQ(dialog.ComboBox2->currentIndex(), 5);
        EXPECT_EQ(dialog.RadioGroup3->title(), fresh.RadioGroup3->title());
    }
    SetLanguage(kEnglish);
}

TEST(OptionsDialog, ReopensOnThePageLeft) {
    Settings s;
    int page = 0;
    {
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.show();
        dialog.PageControl1->setCurrentIndex(6);
        // Page is read after accept, while the dialog still exists. Calling SetPage before show
        // opens another dialog on that page.
        dialog.accept();
        page = dialog.Page();
    }
    EXPECT_EQ(page, 6);
    TFormOptions again(s, nullptr, QSize(1600, 1200));
    again.SetPage(page);
    again.show();
    EXPECT_EQ(again.PageControl1->currentIndex(), 6);
    // A dialog of its own starts on the first page.
    TFormOptions fresh(s, nullptr, QSize(1600, 1200));
    fresh.show();
    EXPECT_EQ(fresh.PageControl1->currentIndex(), 0);
}

// "Passport" opens the passport; what is typed there is the passport of the settings.
TEST(OptionsDialog, PassportButtonEditsThePassport) {
    Settings s;
    TFormOptions dialog(s, nullptr, QSize(1600, 1200));
    dialog.show();
    ASSERT_TRUE(dialog.Button4->isEnabled());
    bool seen = false;
    // Button4's click opens the passport modally and blocks. The zero-time timer fires inside that
    // modal loop, fills in the passport and accepts it, so the click returns. If no passport is
    // the active modal widget, seen stays false and the test fails.
    QTimer::singleShot(0, [&seen] {
        auto* passport = dynamic_cast<TFormServerInfo*>(QApplication::activeModalWidget());
        if (!passport) return;
        seen = true;
        passport->EditNick->setText(QStringLiteral("Anna"));
        passport->EditCity->setText(QStringLiteral("Tver"));
        passport->accept();
    });
    dialog.Button4->click();
    EXPECT_TRUE(seen);
    // Accepting the passport writes the nick and the city straight into the record.
    EXPECT_EQ(s.WorldNick, "Anna");
    EXPECT_EQ(s.City, "Tver");
}

// The dialog offers a download only for a library the window cannot find, in any of the forms
// and folders the window accepts.
TEST(OptionsDialog, OptionalLibrariesAreFoundWhereTheWindowFindsThem) {
    const QString dir = QDir::temp().filePath(QStringLiteral("zorvan-options-packs"));
    // A fixed temporary folder, emptied first so that leftover files cannot make a library look
    // present.
    QDir(dir).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/beside")));
    ASSERT_TRUE(QDir().mkpath(dir + QStringLiteral("/VelCards06B")));
    QFile zip(dir + QStringLiteral("/beside/VelCVoice3.zip"));
    ASSERT_TRUE(zip.open(QIODevice::WriteOnly));
    zip.close();
    // Either form of a library counts: VelCards06B is found as a folder and VelCVoice3 as a zip,
    // though both are asked for as .dll. VelCards06A exists in neither form.
    SetPackFolders({dir, dir + QStringLiteral("/beside")});
    EXPECT_TRUE(OptionalFilePresent("VelCards06B.dll")); // a folder under the stem
    EXPECT_TRUE(OptionalFilePresent("VelCVoice3.dll"));  // a zip in the second folder
    EXPECT_FALSE(OptionalFilePresent("VelCards06A.dll"));
    SetPackFolders({});
    QDir(dir).removeRecursively();
}

// The card page's sample cards are the chosen style's, read from its library.
TEST(OptionsDialog, CardPreviewShowsTheChosenStyle) {
    SetLanguage(kEnglish);
    QTemporaryDir dir;
    const QColor mark(0xFF, 0x00, 0xFF); // no built-in face has it in its middle
    std::vector<testing::PackFile> files;
    // Writes every file name the deck helper lists as a plain 80 × 100 picture in the mark colour,
    // packed as that style's library.
    for (const QString& name :
         testing::DeckNames(QStringLiteral("Mod"), QStringLiteral("Cor"), QStringLiteral("Cor"),
                            QStringLiteral("Mod"), QString()))
        files.push_back({name + QStringLiteral(".png"), testing::PngOf(QSize(80, 100), mark)});
    testing::WriteFolderPack(dir.filePath(QStringLiteral("VelCards06A.dll")), files);
    SetPackFolders({dir.path()});
    Settings s;
    TFormOptions dialog(s, nullptr, QSize(1600, 1200));
    // Any notice fails the test, since the library is present.
    dialog.OnNotice = [](const QString& n) { ADD_FAILURE() << n.toStdString(); };
    dialog.show();
    const auto firstCardMiddle = [&dialog] {
        const QImage strip =
            dialog.findChild<QLabel*>(QStringLiteral("CardPreview"))->pixmap().toImage();
        // A point inside the first sample card of the preview strip.
        return strip.pixelColor(34, 47);
    };
    EXPECT_NE(firstCardMiddle(), mark) << "the built-in deck first";
    // Style 6 is read from the library just written, so its first card shows the mark colour.
    dialog.ComboBox1->setCurrentIndex(6);
    ASSERT_EQ(s.CardStyle, 6);
    EXPECT_EQ(firstCardMiddle(), mark);
    dialog.close();
    SetPackFolders({});
}

TEST(PasswordDialog, ChecksNameAndPasswords) {
    SetLanguage(kEnglish);
    // A saved member's row: Alice, rating 0.5, 4 games, score 30 and password abc. The next test
    // reads these values back.
    const std::string alice = MemberRow("Alice", 0.5, 4, 30, "abc");
    struct Case {
        const char* what;
        int position;
        std::string row;
        QString name, password, repeat;
        QString message; // empty: the dialog lets the player in
    };
    // Position 6 is the new-player form, where the name and the repeated password are typed.
    // Position 1 is a saved member whose name comes from the row and whose password alone is
    // checked.
    const Case cases[] = {
        {"empty name", 6, "", QString(), "a", "a", QStringLiteral("Incorrect name!")},
        {"blank name", 6, "", QStringLiteral("   "), "", "", QStringLiteral("Incorrect name!")},
        {"repeat differs", 6, "", QStringLiteral("Bob"), "abc", "abd",
         QStringLiteral("The passwords do not coincide!")},
        {"new player", 6, "", QStringLiteral("Bob"), "abc", "abc", QString()},
        {"wrong password", 1, alice, QString(), "abd", "",
         QStringLiteral("The incorrect password!")},
        {"right password", 1, alice, QString(), "abc", "", QString()},
    };
    for (const Case& c : cases) {
        Settings s;
        TFormPassword dialog(s, c.position, c.row);
        QString shown;
        dialog.OnMessage = [&shown](const QString& m) { shown = m; };
        if (c.position == 6) dialog.EditName->setText(c.name);
        dialog.EditPassword->setText(c.password);
        dialog.EditRepeat->setText(c.repeat);
        dialog.Confirm();
        EXPECT_EQ(shown, c.message) << c.what;
        // StartFlag is set exactly when no message was shown.
        EXPECT_EQ(dialog.StartFlag(), c.message.isEmpty()) << c.what;
    }
}

TEST(PasswordDialog, SavedAndNewPlayersAsTheMatchGetsThem) {
    Settings s;
    const std::string alice = MemberRow("Alice", 0.5, 4, 30, "abc");
    TFormPassword saved(s, 2, alice);
    // For a saved member the name is filled in and locked, and there is no repeated password to
    // type.
    EXPECT_EQ(saved.EditName->text(), QStringLiteral("Alice"));
    EXPECT_FALSE(saved.EditName->isEnabled());
    EXPECT_FALSE(saved.EditRepeat->isEnabled());
    saved.EditPassword->setText(QStringLiteral("abc"));
    saved.Confirm();
    ASSERT_TRUE(saved.StartFlag());
    EXPECT_EQ(saved.Player().position, 2);
    // The name comes back padded to 20 characters: Alice followed by 15 spaces.
    EXPECT_EQ(saved.Player().name, std::string("Alice") + std::string(15, ' '));
    EXPECT_EQ(saved.Player().games, 4);
    EXPECT_EQ(saved.Player().score, 30);
    EXPECT_DOUBLE_EQ(saved.Player().rating, 0.5);
    // Letting a member in also stores the name as the last player name.
    EXPECT_EQ(s.PlayerName, "Alice");

    // A new player starts from the last typed name; a name too long for the box gives "Mr.X".
    s.PlayerName = "Carol";
    TFormPassword fresh(s, 6, "");
    EXPECT_EQ(fresh.EditName->text(), QStringLiteral("Carol"));
    s.PlayerName = std::string(21, 'x');
    TFormPassword tooLong(s, 6, "");
    // A 21-character last name gives Mr.X in its place.
    EXPECT_EQ(tooLong.EditName->text(), QStringLiteral("Mr.X"));
    tooLong.EditPassword->setText(QStringLiteral("12"));
    tooLong.EditRepeat->setText(QStringLiteral("12"));
    tooLong.Confirm();
    ASSERT_TRUE(tooLong.StartFlag());
    EXPECT_EQ(tooLong.Player().position, 6);
    // The password comes back padded to five characters.
    EXPECT_EQ(tooLong.Player().password, "12   ");
    EXPECT_EQ(tooLong.Player().games, 0);
}

TEST(PasswordDialog, NetworkModeChecksAddressAndPortWithoutStarting) {
    struct Case {
        const char* address;
        bool ok;
    };
    // Three parts, a trailing dot, a four-digit part and an empty part are each refused; two
    // four-part addresses pass.
    const Case cases[] = {{"127.0.0.1", true},   {"1.2.3", false},          {"1.2.3.4.", false},
                          {"1.2.3.1234", false}, {"192.168.100.200", true}, {"1..2.3", false}};
    for (const Case& c : cases)
        EXPECT_EQ(PeerAddressOk(QString::fromLatin1(c.address)), c.ok) << c.address;

    Settings s;
    s.MultiplayerMode = true;
    TFormPassword dialog(s, 6, "");
    EXPECT_EQ(dialog.EditName->maxLength(), 9);
    EXPECT_EQ(dialog.height(), 455);
    QString shown;
    dialog.OnMessage = [&shown](const QString& m) { shown = m; };
    dialog.EditName->setText(QStringLiteral("Bob"));
    // Index 1 is the guest role, whose address box starts at the loopback address.
    dialog.RoleChoice->setCurrentIndex(1);
    EXPECT_EQ(dialog.EditAddress->text(), QStringLiteral("127.0.0.1"));
    dialog.EditAddress->setText(QStringLiteral("10.0.0"));
    dialog.Confirm();
    EXPECT_EQ(shown, QStringLiteral("Incorrect IP-address!"));
    dialog.EditAddress->setText(QStringLiteral("10.0.0.1"));
    // With a good address in place, the empty port is the next thing refused, and the dialog still
    // does not start.
    dialog.EditPort->clear();
    dialog.Confirm();
    EXPECT_EQ(shown, QStringLiteral("Incorrect Port!"));
    EXPECT_FALSE(dialog.StartFlag());
}

TEST(PasswordDialog, NetworkConfirmKeepsOnlyAValidPortAndWaitsForThePair) {
    Settings s;
    s.MultiplayerMode = true;
    s.PeerPort = "25666";
    DuelSession duel;
    QString shown;
    // Builds a welcome dialog for Bob on the shared record and DuelSession. Role 0 hosts and role
    // 1 joins, and the address is typed only for a guest. `shown` is cleared so each check sees
    // only its own message.
    auto dialogFor = [&](bool guest, const QString& address, const QString& port) {
        auto d = std::make_unique<TFormPassword>(s, 6, "");
        d->Duel = &duel;
        d->OnMessage = [&shown](const QString& m) { shown = m; };
        d->EditName->setText(QStringLiteral("Bob"));
        d->RoleChoice->setCurrentIndex(guest ? 1 : 0);
        if (guest) d->EditAddress->setText(address);
        d->EditPort->setText(port);
        shown.clear();
        return d;
    };
    // Out of range, or empty: refused before anything listens, and the last port stays.
    for (const char* port : {"0", "00000", "65536", "99999", ""}) {
        auto d = dialogFor(false, {}, QString::fromLatin1(port));
        d->Confirm();
        EXPECT_EQ(shown, QStringLiteral("Incorrect Port!")) << port;
        EXPECT_EQ(s.PeerPort, "25666") << port;
        EXPECT_EQ(duel.CurrentPhase(), DuelSession::Phase::kIdle);
    }
    for (const char* address : {"256.1.1.1", "1.2.3.", "1.2.3.1234"}) {
        auto d = dialogFor(true, QString::fromLatin1(address), QStringLiteral("25666"));
        d->Confirm();
        EXPECT_EQ(shown, QStringLiteral("Incorrect IP-address!")) << address;
        // A refused address leaves the recorded peer address at 127.0.0.1.
        EXPECT_EQ(s.PeerAddress, "127.0.0.1") << address;
    }
    // A port another program holds: the host says so and the Welcome dialog stays.
    QTcpServer taken;
    // Port 0 lets the system choose a free port, which this server then holds so that the dialog's
    // host cannot listen on it.
    ASSERT_TRUE(taken.listen(QHostAddress::AnyIPv4, 0));
    const quint16 port = taken.serverPort();
    {
        auto d = dialogFor(false, {}, QString::number(port));
        d->Confirm();
        EXPECT_EQ(shown, QStringLiteral("Incorrect Port!"));
        EXPECT_FALSE(d->StartFlag());
    }
    // Closing frees the port, so the next host can take the same number.
    taken.close();
    // A free port: the wait dialog runs; Cancel there leaves the Welcome dialog for another try.
    {
        auto d = dialogFor(false, {}, QString::number(port));
        bool waited = false;
        // RunWait replaces the wait dialog's run. It checks the status text and cancels;
        // afterwards no message has been shown, the session is idle again, and the valid port has
        // been saved.
        d->RunWait = [&](TFormWait& w) {
            waited = true;
            EXPECT_EQ(w.LabelStatus->text(),
                      QStringLiteral("Expectation of connection of other players..."));
            w.ButtonCancel->click();
        };
        d->Confirm();
        EXPECT_TRUE(waited);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_FALSE(d->StartFlag());
        EXPECT_EQ(duel.CurrentPhase(), DuelSession::Phase::kIdle);
        EXPECT_EQ(s.PeerPort, std::to_string(port));
    }
    // A guest whose host is there: the pair is made and both dialogs close with the start flag.
    DuelSession host;
    host.SetOwnName("Alice");
    ASSERT_TRUE(host.Host(QHostAddress::LocalHost, 0));
    // The guest types an address with leading zeros, which is accepted and saved as typed, along
    // with the port where the host session listens.
    auto d = dialogFor(true, QStringLiteral("127.000.0.01"), QString::number(host.ListeningPort()));
    // The wait dialog is shown without a modal loop. The stub returns once the dialog hides
    // itself, which happens when the pair is made.
    d->RunWait = [](TFormWait& w) {
        w.show();
        EXPECT_TRUE(WaitFor([&w] { return !w.isVisible(); }));
    };
    d->Confirm();
    EXPECT_TRUE(d->StartFlag());
    EXPECT_EQ(duel.CurrentPhase(), DuelSession::Phase::kPaired);
    // Only the first five characters are compared, so whatever follows the name does not matter.
    EXPECT_EQ(duel.OpponentName().substr(0, 5), "Alice");
    EXPECT_EQ(s.PeerAddress, "127.000.0.01");
}

// Enter in a box confirms once: one message for a local player, one wait for a host, whose
// single Cancel ends the listening.
TEST(PasswordDialog, EnterInABoxConfirmsOnce) {
    Settings s;
    TFormPassword local(s, 6, "");
    int messages = 0;
    local.OnMessage = [&messages](const QString&) { ++messages; };
    local.show();
    local.EditName->setText(QStringLiteral("Bob"));
    local.EditPassword->setText(QStringLiteral("ab"));
    // The two passwords differ, so each confirm shows exactly one message. Return in any of the
    // three boxes must confirm once, not twice.
    local.EditRepeat->setText(QStringLiteral("cd"));
    for (QLineEdit* box : {local.EditName, local.EditPassword, local.EditRepeat}) {
        messages = 0;
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(messages, 1) << box->objectName().toStdString();
    }

    s.MultiplayerMode = true;
    DuelSession duel;
    TFormPassword host(s, 6, "");
    host.Duel = &duel;
    host.EditName->setText(QStringLiteral("Bob"));
    host.RoleChoice->setCurrentIndex(0);
    QTcpServer probe;
    // Finds a free port with a listener that is closed again at once, so the host dialog can
    // listen on that port.
    ASSERT_TRUE(probe.listen(QHostAddress::AnyIPv4, 0));
    host.EditPort->setText(QString::number(probe.serverPort()));
    probe.close();
    int waits = 0;
    host.RunWait = [&](TFormWait& w) {
        ++waits;
        // Cancel in the wait dialog ends the host's listening.
        w.ButtonCancel->click();
    };
    host.show();
    host.EditPassword->setFocus();
    QTest::keyClick(host.EditPassword, Qt::Key_Return);
    // One Return gives one wait, and the session is idle again after the single Cancel.
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(duel.CurrentPhase(), DuelSession::Phase::kIdle) << "no one listens after Cancel";
    EXPECT_FALSE(host.StartFlag());
}

TEST(PasswordDialog, AddressBoxesShowOwnAddressesThenTheLoop) {
    Settings s;
    s.MultiplayerMode = true;
    TFormPassword d(s, 6, "");
    d.show();
    // The own-address boxes stay hidden until ButtonAddresses is clicked.
    for (QLineEdit* box : d.EditOwnAddress)
        EXPECT_FALSE(box->isVisible());
    // The external address and its site are given to the dialog here rather than looked up.
    d.ExternalAddress = [] { return QStringLiteral("203.0.113.9"); };
    d.ExternalAddressSite = QStringLiteral("http://club.example");
    d.ButtonAddresses->click();
    int shown = 0;
    for (QLineEdit* box : d.EditOwnAddress) {
        shown += box->isVisible();
        EXPECT_TRUE(box->isReadOnly());
    }
    // At least two boxes show, all read-only. The last holds the loopback address with the tooltip
    // Loop, and the one before it holds the external address with its site as the tooltip.
    ASSERT_GE(shown, 2);
    QLineEdit* loop = d.EditOwnAddress[static_cast<std::size_t>(shown - 1)];
    EXPECT_EQ(loop->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(loop->toolTip(), QStringLiteral("Loop"));
    QLineEdit* external = d.EditOwnAddress[static_cast<std::size_t>(shown - 2)];
    EXPECT_EQ(external->text(), QStringLiteral("203.0.113.9"));
    EXPECT_EQ(external->toolTip(), QStringLiteral("http://club.example"));
    // When ZORVAN_SCREENSHOTS names a folder, a picture of the dialog is saved there.
    if (const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS"); !dir.isEmpty())
        d.grab().save(dir + QStringLiteral("/welcome_network_addresses.png"));
}

TEST(TopTen, PlacesOneToThreeInRedAndScoresEndAt380) {
    Settings s;
    // Rows 5 to 14 of the club lines hold the ten places. Each row is a name padded to 20
    // characters followed by a six-character score; the first score is 123456 and the rest are 7.
    ClubLines club = NewClubFile();
    for (int n = 0; n < 10; ++n) {
        std::string row = "Player" + std::to_string(n + 1);
        row.resize(20, ' ');
        const std::string score = n == 0 ? "123456" : "     7";
        club[static_cast<std::size_t>(5 + n)] = row + score;
    }
    const QImage image = DrawTopTen(s, club);
    ASSERT_EQ(image.size(), QSize(450, 570));
    // True if any pixel in the rectangle has exactly the given colour.
    const auto inkIn = [&image](QRect r, QRgb colour) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixel(x, y) == colour) return true;
        return false;
    };
    const QRgb red = qRgb(0xFF, 0, 0), navy = qRgb(0, 0, 0x80);
    // Rows are 33 pixels apart from y 150. The first and third places, at 150 and 216, have red
    // ink; the fourth, at 249, is navy with no red.
    EXPECT_TRUE(inkIn(QRect(70, 150, 20, 30), red));
    EXPECT_TRUE(inkIn(QRect(70, 216, 20, 30), red));
    EXPECT_TRUE(inkIn(QRect(70, 249, 20, 30), navy));
    EXPECT_FALSE(inkIn(QRect(70, 249, 20, 30), red));
    // Both a six-digit and a one-digit score end just before x 380.
    EXPECT_TRUE(inkIn(QRect(370, 150, 10, 30), red));
    EXPECT_FALSE(inkIn(QRect(381, 150, 30, 30), red));
    EXPECT_TRUE(inkIn(QRect(370, 183, 10, 30), red));
    EXPECT_FALSE(inkIn(QRect(381, 183, 30, 30), red));
    // The dialog around the 450 × 570 picture is 460 × 700.
    TFormTopTen dialog(s, club);
    EXPECT_EQ(dialog.size(), QSize(460, 700));
}

} // namespace
} // namespace zorvan
