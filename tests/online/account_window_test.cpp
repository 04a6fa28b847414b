// The account window: field lamps, country lists, the Vels tab's own refusals, and the whole
// create / save / sign out / login round against the real club server.
#include "kit/builtin_resources.h"
#include "kit/word_text.h"
#include "online/account_session.h"
#include "online/club_addresses.h"
#include "online/form_acc.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"

#include "temp_folder.h"
#ifdef ZORVAN_CLUB_SERVER
#include "club_server_process.h"
#endif

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

// Writes the picture only when ZORVAN_SCREENSHOTS names a folder, so ordinary runs leave no files
// behind. The name is joined to the folder with a '/'.
void SaveShot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) image.save(dir + QLatin1Char('/') + name);
}

// Both images are converted to ARGB32 before comparing, so a lamp matches its built-in picture
// pixel for pixel even when the two were stored in different formats.
bool ShowsPicture(const QLabel* label, const char* name) {
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
           BuiltinPicture(QString::fromLatin1(name)).convertToFormat(QImage::Format_ARGB32);
}

// A window whose prompts are recorded instead of shown.
struct Window {
    // The constructor replaces all three prompt callbacks, so nothing modal appears during a test.
    // Messages and opened addresses are only recorded, and every question is answered yes, so any
    // confirmation the form asks for goes ahead. `fifth` is handed straight to the form; the club
    // round below shows it decides whether CheckRating is enabled.
    explicit Window(AccountSession& s, bool fifth = false) : form(settings, s, client, fifth) {
        form.prompts.message = [this](const QString& text, const QString&) { messages << text; };
        form.prompts.question = [this](const QString& q) {
            questions << q;
            return true;
        };
        form.prompts.openUrl = [this](const QString& url) { opened << url; };
    }
    // Settings and client are declared before form, so they are built first and are already alive
    // when the form's constructor receives them.
    Settings settings;
    WebClient client;
    TFAcc1 form;
    // Each list is appended in call order, and the tests compare whole lists, so an extra or
    // missing prompt fails them.
    QStringList messages, questions, opened;
};

// One window serves every case, so each case sets all four fields and none inherits an earlier
// lamp state.
TEST(AccountWindow, LampsFollowTheFieldChecks) {
    AccountSession s;
    Window w(s);
    struct Case {
        const char* name;
        QString nick, password, email, city;
        const char *nickLamp, *passwordLamp, *emailLamp, *cityLamp;
        bool create, login;
    };
    // A non-Latin word given as UTF-8 bytes. The cases expect it to be accepted as a city with a
    // yellow lamp, but refused as a nick.
    const QString cyr = QString::fromUtf8("\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0");
    // The table shows the rules. "A" (1 character) and "Abcdefghijklm" (13) are red nicks while
    // "Anna" is green, and a blank or non-Latin letter is also red. "abc" is a red password while
    // "secret1" (7) is green. An email with '@' first or last is red, and so is an empty city.
    // Create needs no red lamp at all, and a yellow city still allows it. Login stays enabled with
    // a red email or city, but not with a red nick or password.
    const Case cases[] = {
        {"all_good", "Anna", "secret1", "a@b.ru", "Hanoi", "LampG24", "LampG24", "LampG24",
         "LampG24", true, true},
        {"cyrillic_city_allowed", "Anna", "secret1", "a@b.ru", cyr, "LampG24", "LampG24", "LampG24",
         "LampY24", true, true},
        {"one_char_nick", "A", "secret1", "a@b.ru", "Hanoi", "LampR24", "LampG24", "LampG24",
         "LampG24", false, false},
        {"thirteen_char_nick", "Abcdefghijklm", "secret1", "a@b.ru", "Hanoi", "LampR24", "LampG24",
         "LampG24", "LampG24", false, false},
        {"blank_in_nick", "An na", "secret1", "a@b.ru", "Hanoi", "LampR24", "LampG24", "LampG24",
         "LampG24", false, false},
        {"cyrillic_nick", cyr, "secret1", "a@b.ru", "Hanoi", "LampR24", "LampG24", "LampG24",
         "LampG24", false, false},
        {"short_password", "Anna", "abc", "a@b.ru", "Hanoi", "LampG24", "LampR24", "LampG24",
         "LampG24", false, false},
        {"at_first", "Anna", "secret1", "@b.ru", "Hanoi", "LampG24", "LampG24", "LampR24",
         "LampG24", false, true},
        {"at_last", "Anna", "secret1", "ab.ru@", "Hanoi", "LampG24", "LampG24", "LampR24",
         "LampG24", false, true},
        {"empty_city", "Anna", "secret1", "a@b.ru", "", "LampG24", "LampG24", "LampG24", "LampR24",
         false, true},
    };
    for (const Case& c : cases) {
        w.form.EditNick->setText(c.nick);
        w.form.EditPassword->setText(c.password);
        w.form.EditEmail->setText(c.email);
        w.form.EditCity->setText(c.city);
        // Lamps are identified by the name of the built-in picture they show.
        EXPECT_TRUE(ShowsPicture(w.form.LampNick, c.nickLamp)) << c.name;
        EXPECT_TRUE(ShowsPicture(w.form.LampPassword, c.passwordLamp)) << c.name;
        EXPECT_TRUE(ShowsPicture(w.form.LampEmail, c.emailLamp)) << c.name;
        EXPECT_TRUE(ShowsPicture(w.form.LampCity, c.cityLamp)) << c.name;
        EXPECT_EQ(w.form.ButtonCreate->isEnabled(), c.create) << c.name;
        EXPECT_EQ(w.form.ButtonLogin->isEnabled(), c.login) << c.name;
        // A red lamp explains itself on pointing; a green one says nothing.
        const bool nickRed = QLatin1String(c.nickLamp) == QLatin1String("LampR24");
        const bool passwordRed = QLatin1String(c.passwordLamp) == QLatin1String("LampR24");
        // Only a red lamp carries the rule text as its tooltip. The email and city tooltips are
        // not checked here.
        EXPECT_EQ(w.form.LampNick->toolTip(), nickRed ? WordText(W::NickRule) : QString())
            << c.name;
        EXPECT_EQ(w.form.LampPassword->toolTip(),
                  passwordRed ? WordText(W::PasswordRule) : QString())
            << c.name;
    }
    // No login happened, so the star shows StarR0, the same picture the club round expects after
    // signing out.
    EXPECT_TRUE(ShowsPicture(w.form.ImageStar, "StarR0"));
}

TEST(AccountWindow, CountryListsCarryFlagsAndSetKeyAndCode) {
    AccountSession s;
    Window w(s);
    // The six continents are listed. The country list starts on the default account country.
    EXPECT_EQ(w.form.ComboContinent->count(), 6);
    EXPECT_EQ(w.form.ComboCountry->currentText(), "Russia") << "the default account country";
    // Picking continent index 4 fills Oceania with "Unknown" at index 0 and immediately sets
    // Country2. The prefix is the continent index plus one and the country index is written in
    // three digits, so 4 and 0 give "5-000".
    w.form.ComboContinent->setCurrentIndex(4);
    EXPECT_EQ(w.form.ComboCountry->count(), 24) << "Oceania: Unknown and 23 countries";
    EXPECT_EQ(w.form.ComboCountry->itemText(0), "Unknown");
    EXPECT_EQ(s.user.Country2, "5-000");

    // Continent index 5 and country index 12 give "6-012" by the same rule.
    w.form.ComboContinent->setCurrentIndex(5);
    w.form.ComboCountry->setCurrentIndex(12);
    EXPECT_EQ(w.form.ComboCountry->currentText(), "Congo Republic");
    EXPECT_EQ(s.user.Country2, "6-012");
    // Country1 and the key field hold a short key, not the displayed country name.
    EXPECT_EQ(s.user.Country1, "Congo_Rep.");
    EXPECT_EQ(w.form.EditKey->text(), "Congo_Rep.");
    // Each country entry carries an icon, which is its flag.
    EXPECT_FALSE(w.form.ComboCountry->itemIcon(12).isNull());
}

TEST(AccountWindow, TransferBeyondTheBalanceOrOfNothingIsRefusedBeforeAnyRequest) {
    AccountSession s;
    // R04 holds 5 here, so asking for 6 exceeds it.
    s.state = AccountState::LoggedIn;
    s.user.Nick = "Anna";
    s.user.R04 = 5;
    Window w(s);
    // The built-in service does not run here: a request would end as "No Connect!".
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:9"));
    // Both clicks must be refused by the form itself: 6 against 5 gives NotEnoughVels, and 0 gives
    // EmptyTransfer. A request would have reached the dead port and produced a different message.
    w.form.EditRecipient->setText("Boris");
    w.form.SpinAmount->setValue(6);
    w.form.ButtonTransfer->click();
    w.form.SpinAmount->setValue(0);
    w.form.ButtonTransfer->click();
    // Resetting the server before the checks means later tests see the built-in address again.
    SetClubServer("");
    EXPECT_EQ(w.messages, (QStringList{WordText(W::NotEnoughVels), WordText(W::EmptyTransfer)}));
    // The refusals come before any confirmation question, so none is recorded.
    EXPECT_TRUE(w.questions.isEmpty());
}

// Refill copies "<nick>#Refill" to the clipboard, shows PayComment, and opens the built-in pay
// page with sum=100. The built-in origin is not moved here, because no server option is set.
TEST(AccountWindow, RefillPutsTheNoteOnTheClipboardAndOpensThePaymentPage) {
    AccountSession s;
    s.state = AccountState::LoggedIn;
    s.user.Nick = "Anna";
    Window w(s);
    w.form.ButtonRefill->click();
    EXPECT_EQ(QApplication::clipboard()->text(), "Anna#Refill");
    EXPECT_EQ(w.messages, QStringList{WordText(W::PayComment)});
    EXPECT_EQ(w.opened, QStringList{"http://127.0.0.1:8060/pay.php?sum=100"});
}

TEST(AccountWindow, FitsTheScreenInEveryLanguage) {
    // A fresh session and window are built per language, so every caption is created in that
    // language.
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        AccountSession s;
        Window w(s);
        w.form.show();
        for (int tab = 0; tab < w.form.PageControl1->count(); ++tab) {
            w.form.PageControl1->setCurrentIndex(tab);
            // Pending events are processed so the newly shown tab is laid out and its buttons
            // report their real visibility and width before being measured.
            QApplication::processEvents();
            for (QPushButton* b : w.form.findChildren<QPushButton*>()) {
                if (b->isVisible()) {
                    // Each visible button needs its text width plus 8 pixels of room.
                    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width())
                        << language << " " << b->text().toStdString();
                }
            }
            // Files are numbered from 1 by tab, so language 2 on the third tab gives
            // account_2_tab3.png.
            SaveShot(w.form.grab().toImage(),
                     QStringLiteral("account_%1_tab%2.png").arg(language).arg(tab + 1));
        }
        // The tab bar's preferred width must fit the page control, otherwise the titles would need
        // scrolling.
        EXPECT_LE(w.form.PageControl1->tabBar()->sizeHint().width(), w.form.PageControl1->width())
            << language << ": the tab titles scroll";
        EXPECT_LE(w.form.width(), 900) << language;
        EXPECT_LE(w.form.height(), 700) << language;
        w.form.hide();
    }
    // The default language is restored so later tests compare against texts in language 0.
    SetLanguage(0);
}

// The profile window takes the prompts directly rather than through a Window.
TEST(ProfileWindow, TakesOnlyA200By250Jpeg) {
    AccountSession s;
    s.state = AccountState::LoggedIn;
    Settings settings;
    WebClient client;
    QStringList messages;
    AccountPrompts prompts;
    prompts.message = [&messages](const QString& text, const QString&) { messages << text; };
    TFAcc2 profile(settings, s, client, prompts);
    const QString data = QStringLiteral(ONLINE_TEST_DATA "/");
    // A wrong size and a missing file are refused alike, each with PhotoFormat, and the send
    // button stays disabled.
    EXPECT_FALSE(profile.ChoosePicture(data + "wrong_size.jpg"));
    EXPECT_FALSE(profile.ChoosePicture(data + "missing.jpg"));
    EXPECT_FALSE(profile.ButtonPhoto->isEnabled());
    EXPECT_EQ(messages, (QStringList{WordText(W::PhotoFormat), WordText(W::PhotoFormat)}));
    // Only an accepted picture enables ButtonPhoto and is shown at its own 200 by 250 size.
    EXPECT_TRUE(profile.ChoosePicture(data + "photo_200x250.jpg"));
    EXPECT_TRUE(profile.ButtonPhoto->isEnabled());
    EXPECT_EQ(profile.ImagePhoto->pixmap().size(), QSize(200, 250));
    profile.show();
    QApplication::processEvents();
    SaveShot(profile.grab().toImage(), QStringLiteral("profile.png"));
}

#ifdef ZORVAN_CLUB_SERVER
TEST(AccountWindow, CreateSaveSignOutAndLoginAgainstTheClubServer) {
    testing_support::TempFolder temp;
    testing_support::ClubServerProcess server(temp.path());
    ASSERT_TRUE(server.Running());
    // The built-in addresses the form uses are routed to this test server.
    ASSERT_TRUE(SetClubServer(server.Origin()));
    // Any file left from an earlier run is removed, so the exists check after Save proves this run
    // wrote it.
    const std::filesystem::path remembered = std::filesystem::path(ParentFolder()) / "VelUser.vel";
    std::filesystem::remove(remembered);

    // The session outlives both windows, so the second window starts from the state the first one
    // left.
    AccountSession s;
    {
        Window w(s);
        w.form.EditNick->setText("Anna");
        w.form.EditPassword->setText("secret1");
        w.form.EditEmail->setText("anna@mail.ru");
        w.form.EditCity->setText("Hanoi");
        w.form.ComboSex->setCurrentIndex(1);
        ASSERT_TRUE(w.form.ButtonCreate->isEnabled());
        // Creating the account also logs in. The star turns StarY0, the login button becomes Sign
        // out, the member count reads 1 on a fresh database, and the president picture is 200 by
        // 250.
        w.form.ButtonCreate->click();
        EXPECT_EQ(w.messages, QStringList{WordText(W::AccountCreated)});
        EXPECT_EQ(s.state, AccountState::LoggedIn);
        EXPECT_TRUE(ShowsPicture(w.form.ImageStar, "StarY0"));
        EXPECT_EQ(w.form.ButtonLogin->text(), WordText(W::SignOut));
        EXPECT_EQ(w.form.LabelMembers->text(), WordText(W::ClubMembers) + "1");
        EXPECT_TRUE(w.form.ImagePresident->pixmap().toImage().size() == QSize(200, 250));

        ASSERT_TRUE(w.form.ButtonSave->isEnabled());
        // Saving writes the remembered file, disables Save and enables Delete.
        w.form.ButtonSave->click();
        EXPECT_TRUE(std::filesystem::exists(remembered));
        EXPECT_FALSE(w.form.ButtonSave->isEnabled());
        EXPECT_TRUE(w.form.ButtonDelete->isEnabled());

        // On the third tab the top list is empty.
        w.form.PageControl1->setCurrentIndex(2);
        EXPECT_EQ(w.form.GridTop->rowCount(), 0) << "nobody has played a rated match";

        // While logged in, the same button signs out.
        w.form.ButtonLogin->click(); // sign out
        EXPECT_EQ(s.state, AccountState::NotLoggedIn);
        EXPECT_TRUE(ShowsPicture(w.form.ImageStar, "StarR0"));
        // A wrong password leaves the session logged out with LoginFailed as the newest message.
        w.form.EditPassword->setText("secret2");
        w.form.ButtonLogin->click();
        EXPECT_EQ(w.messages.last(), WordText(W::LoginFailed));
        EXPECT_EQ(s.state, AccountState::NotLoggedIn);
        w.form.EditPassword->setText("secret1");
        // The window is shown, active and focused on the login button, so the Enter below reaches
        // the button that just logged in.
        w.form.show();
        QApplication::setActiveWindow(&w.form);
        w.form.ButtonLogin->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w.form.ButtonLogin);
        w.form.ButtonLogin->click();
        EXPECT_EQ(s.state, AccountState::LoggedIn);
        // An Enter right after the login does not sign out again.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &enter);
        EXPECT_EQ(s.state, AccountState::LoggedIn);
        w.form.show();
        // After the round the country list still shows the default account country.
        EXPECT_EQ(w.form.ComboCountry->currentText(), "Russia");
        EXPECT_FALSE(w.form.CheckRating->isEnabled()) << "only from the fifth player slot";

        // The profile window saves the texts and the picture; the account window shows them.
        TFAcc2 profile(w.settings, s, w.client, w.form.prompts);
        // A web site containing '?', '&' and '%' must come back unchanged from the club.
        profile.Edit[5]->setText("https://a.example/?x=1&y=%41");
        profile.ButtonInfo->click();
        ASSERT_TRUE(profile.ChoosePicture(QStringLiteral(ONLINE_TEST_DATA "/photo_200x250.jpg")));
        profile.ButtonPhoto->click();
        EXPECT_FALSE(profile.ButtonPhoto->isEnabled());
        // The session now holds the sent picture's bytes, the same number as the file on disk.
        ASSERT_TRUE(s.picture);
        EXPECT_EQ(s.picture->size(),
                  std::filesystem::file_size(ONLINE_TEST_DATA "/photo_200x250.jpg"));
        // Info is cleared so the values after Login can only have come from the club. The built-in
        // accounts address is routed to the test server.
        s.user.Info = {};
        ASSERT_TRUE(Login(s, w.client, "http://127.0.0.1:8060/accounts.php"));
        EXPECT_EQ(s.user.Info.WebSite, "https://a.example/?x=1&y=%41");
        // The account window shows the re-read info only after UpdateView.
        w.form.UpdateView();
        EXPECT_TRUE(w.form.LabelOwnInfo->text().contains("https://a.example/?x=1&y=%41"));
    }
    {
        // A window opened as the fifth player slot enables CheckRating. Ticking it moves the
        // session to PlayingRating with a StarG0 star.
        Window fifth(s, true);
        ASSERT_TRUE(fifth.form.CheckRating->isEnabled());
        fifth.form.CheckRating->setChecked(true);
        EXPECT_EQ(s.state, AccountState::PlayingRating);
        EXPECT_TRUE(ShowsPicture(fifth.form.ImageStar, "StarG0"));
        // Delete removes the remembered file that Save wrote.
        fifth.form.ButtonDelete->click();
        EXPECT_FALSE(std::filesystem::exists(remembered));
    }
    SetClubServer("");
}
#endif

} // namespace
} // namespace zorvan
