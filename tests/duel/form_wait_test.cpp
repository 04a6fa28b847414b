// The wait dialog over real sockets on 127.0.0.1: what it shows before and after pairing, the
// host's way back when the guest leaves first, and the guest's dialog closing by itself.
#include "duel/duel_session.h"
#include "duel/form_wait.h"
#include "duel/router_help.h"
#include "kit/word_text.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "tests/duel/event_wait.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace zorvan {
namespace {

using test::WaitFor;

// All sockets in this file use the IPv4 loopback address.
const QHostAddress kLoop(QHostAddress::LocalHost);

// Saves a screenshot only when ZORVAN_SCREENSHOTS names a directory; when it is unset or empty,
// the function does nothing.
void Shot(QWidget& w, const char* name) {
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) w.grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

// Unlike a padded peer name, this pads the whole message, head plus name, with spaces to
// kHelloSize bytes, and cuts it if it is longer.
std::string Hello(std::string_view name) {
    std::string s = std::string(kHelloHead) + std::string(name);
    s.resize(kHelloSize, ' ');
    return s;
}

// Walks the host dialog through its states: waiting, paired, back to waiting after the guest
// leaves, paired again, and accepted with OK.
TEST(FormWait, HostWaitsPairsAndGoesBackWhenTheGuestLeavesFirst) {
    DuelSession session;
    ASSERT_TRUE(session.Host(kLoop, 0));
    const Settings settings;
    TFormWait dialog(settings, session);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), WordText(W::WaitPleaseWait));
    EXPECT_EQ(dialog.LabelStatus->text(), WordText(W::ExpectingPlayers));
    EXPECT_FALSE(dialog.LabelSecond->isVisible());
    EXPECT_FALSE(dialog.ButtonOk->isEnabled());
    EXPECT_TRUE(dialog.ButtonCancel->isEnabled());
    Shot(dialog, "wait_host_before.png");

    // Held in a unique_ptr so that reset() can destroy the socket partway through the test, which
    // closes the connection.
    auto guest = std::make_unique<QTcpSocket>();
    guest->connectToHost(kLoop, session.ListeningPort());
    ASSERT_TRUE(guest->waitForConnected(5000));
    guest->write(QByteArray::fromStdString(Hello("Guest")));
    // The OK button becoming enabled is the visible sign that pairing has happened.
    ASSERT_TRUE(WaitFor([&] { return dialog.ButtonOk->isEnabled(); }));
    EXPECT_TRUE(dialog.LabelSecond->isVisible());
    EXPECT_FALSE(dialog.ButtonCancel->isEnabled());
    Shot(dialog, "wait_host_paired.png");
    dialog.close(); // the close button does nothing once a guest is there
    EXPECT_TRUE(dialog.isVisible());

    // The connection closes before the host has started the match, and the dialog must go back to
    // exactly the state it was in before pairing.
    guest.reset(); // the guest goes before the host starts
    ASSERT_TRUE(WaitFor([&] { return !dialog.ButtonOk->isEnabled(); }));
    EXPECT_FALSE(dialog.LabelSecond->isVisible());
    EXPECT_TRUE(dialog.ButtonCancel->isEnabled());
    EXPECT_EQ(dialog.LabelStatus->text(), WordText(W::ExpectingPlayers));

    QTcpSocket second;
    second.connectToHost(kLoop, session.ListeningPort());
    ASSERT_TRUE(second.waitForConnected(5000));
    second.write(QByteArray::fromStdString(Hello("Second")));
    ASSERT_TRUE(WaitFor([&] { return dialog.ButtonOk->isEnabled(); }));
    // Clicking OK accepts the dialog and sets StartFlag.
    dialog.ButtonOk->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.StartFlag());
}

TEST(FormWait, GuestWithoutAGameCancelsBackToTheWelcome) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(kLoop, 0));
    const quint16 port = closed.serverPort();
    // Closing the server frees the port, so the join finds nothing listening there.
    closed.close();
    DuelSession session;
    session.Join(kLoop, port);
    const Settings settings;
    TFormWait dialog(settings, session);
    dialog.show();
    EXPECT_EQ(dialog.LabelStatus->text(), WordText(W::ExpectingGame));
    EXPECT_TRUE(dialog.Spinning());
    // The place it looked follows the words, and the ring stops: nothing is under way.
    const QString tried =
        WordText(W::NoAccessibleGames) + QStringLiteral("\n127.0.0.1:") + QString::number(port);
    ASSERT_TRUE(WaitFor([&] { return dialog.LabelStatus->text() == tried; }))
        << dialog.LabelStatus->text().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !dialog.Spinning(); }));
    Shot(dialog, "wait_guest_no_games.png");
    // Closing the window counts as Cancel: the dialog is rejected, no start is flagged, and the
    // session goes back to idle.
    dialog.close(); // the window's close button acts as Cancel here
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.StartFlag());
    EXPECT_EQ(session.CurrentPhase(), DuelSession::Phase::kIdle);
}

// Paired with a real host, the guest's dialog hides by itself with StartFlag set.
TEST(FormWait, GuestDialogClosesByItselfOnceThePairIsMade) {
    DuelSession host, guest;
    host.SetOwnName("Host");
    ASSERT_TRUE(host.Host(kLoop, 0));
    guest.Join(kLoop, host.ListeningPort());
    const Settings settings;
    TFormWait dialog(settings, guest);
    dialog.show();
    ASSERT_TRUE(WaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_TRUE(dialog.StartFlag());
    EXPECT_EQ(guest.CurrentPhase(), DuelSession::Phase::kPaired);
    // The opponent name keeps its space padding, so only the first four bytes are compared.
    EXPECT_EQ(guest.OpponentName().substr(0, 4), "Host");
}

TEST(FormWait, TextsFitInEveryLanguage) {
    DuelSession session;
    ASSERT_TRUE(session.Host(kLoop, 0));
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        const Settings settings;
        TFormWait dialog(settings, session);
        dialog.show();
        // LabelSecond is shown by hand so that its size is checked even though no guest has
        // connected.
        dialog.LabelSecond->show();
        // Lets layout and show events run before anything is measured.
        QApplication::processEvents();
        for (QLabel* label : {dialog.LabelStatus, dialog.LabelSecond}) {
            // Wrapped text must still fit the label's height, and the label the dialog.
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << language << " " << label->text().toStdString();
            EXPECT_LE(label->geometry().right(), dialog.width()) << language;
        }
        for (QPushButton* b : {dialog.ButtonOk, dialog.ButtonCancel})
            EXPECT_LE(b->sizeHint().width(), b->width()) << language;
        if (language == kRussian || language == kJapanese) {
            const std::string name = "wait_host_lang" + std::to_string(language) + ".png";
            Shot(dialog, name.c_str());
        }
    }
    // Switches back to English so the tests that follow see the default texts.
    SetLanguage(kEnglish);
}

// In every language the router help page must have the title heading, the loopback address and no
// CR, with '<' and '>' counts equal as a rough check that translated text is escaped.
TEST(RouterHelp, PageInEveryLanguageIsEscapedHtml) {
    for (int language = 0; language < kLanguageCount; ++language) {
        SetLanguage(language);
        const std::string page = RouterHelpHtml();
        EXPECT_NE(page.find("<h1>" + std::string(Word(W::RouterHelpTitle)) + "</h1>"),
                  std::string::npos)
            << language;
        EXPECT_NE(page.find("127.0.0.1"), std::string::npos) << language;
        EXPECT_EQ(page.find('\r'), std::string::npos) << language;
        EXPECT_EQ(std::count(page.begin(), page.end(), '<'),
                  std::count(page.begin(), page.end(), '>'))
            << language;
    }
    SetLanguage(kEnglish);
    EXPECT_NE(RouterHelpHtml().find("router's settings"), std::string::npos);
}

} // namespace
} // namespace zorvan

// Uses the offscreen platform unless QT_QPA_PLATFORM is already set, and creates the QApplication
// before the tests run, because the dialog tests build widgets.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
