// The options dialog's download buttons against the real club server: a pack is fetched into an
// empty pack folder, checked, installed in one step and used at once; a missing, damaged, refused
// or cut download leaves the folder exactly as it was.
#include "app/form_options.h"
#include "app/pack_download.h"
#include "extras/form_speed.h"
#include "kit/dialog_frame.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "online/club_addresses.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"

#include "club_server_process.h"
#include "temp_folder.h"
#include "tests/kit/pack_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace zorvan {
namespace {

using testing::DeckNames;
using testing::PackFile;
using testing::PngOf;
using testing::ZipOf;
using testing_support::ClubServerProcess;
using testing_support::TempFolder;

// Every name of deck style 2 ("Mod") in both sizes: a whole deck of "VelCards06A.dll".
QByteArray DeckPack() {
    // Each of the two size suffixes, the empty one and "B", gets every deck picture name as a
    // 69×94 yellow PNG. The first test relies on that colour when it reads pixel (30, 40) of a
    // face drawn from the installed pack.
    std::vector<PackFile> files;
    for (const QString& suffix : {QString(), QStringLiteral("B")})
        for (const QString& name : DeckNames(QStringLiteral("Mod"), QStringLiteral("Mod"),
                                             QStringLiteral("Mod"), QStringLiteral("Mod"), suffix))
            files.push_back({name + QStringLiteral(".png"), PngOf(QSize(69, 94), Qt::yellow)});
    return ZipOf(files, true);
}

// Hidden entries are listed too, so a leftover hidden temporary file would also make a listing
// differ. Sorting by name lets two listings be compared as plain string lists.
QStringList Listing(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Passes the first `limit` bytes of each reply of the real server on, then cuts both connections:
// a transfer that stops in the middle.
class CuttingProxy {
  public:
    // Listening on port 0 lets the system pick a free loopback port, which Origin reports. Every
    // connection accepted here gets its own upstream socket to the real server at `serverPort`.
    CuttingProxy(quint16 serverPort, qint64 limit) : port_(serverPort), limit_(limit) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            // One newConnection signal may stand for several waiting clients, so the loop takes
            // them until none is left.
            while (QTcpSocket* client = server_.nextPendingConnection()) {
                // Parenting the upstream socket to the client socket deletes it together with the
                // client connection.
                auto* upstream = new QTcpSocket(client);
                // Each connection keeps its own count of the reply bytes passed on. The shared
                // pointer keeps that count alive in the lambda that outlives this loop pass.
                auto sent = std::make_shared<qint64>(0);
                upstream->connectToHost(QHostAddress::LocalHost, port_);
                // Requests go to the server unchanged; only replies are cut.
                QObject::connect(client, &QTcpSocket::readyRead, upstream,
                                 [client, upstream] { upstream->write(client->readAll()); });
                QObject::connect(upstream, &QTcpSocket::readyRead, client,
                                 [this, client, upstream, sent] {
                                     const QByteArray bytes = upstream->readAll();
                                     // Only what is left of the limit is passed on. With a limit
                                     // of 2000, 1500 bytes already sent and an 800-byte chunk, 500
                                     // bytes are written, the count reaches 2000 and both
                                     // connections are closed.
                                     const qint64 room = limit_ - *sent;
                                     client->write(bytes.left(room));
                                     *sent += std::min<qint64>(room, bytes.size());
                                     if (*sent >= limit_) {
                                         // Flushing hands the bytes already written to the socket
                                         // before the connection is closed.
                                         client->flush();
                                         // The server side is dropped at once, while the client
                                         // side is closed after its pending bytes, so the client
                                         // gets a reply that stops short.
                                         upstream->abort();
                                         client->disconnectFromHost();
                                     }
                                 });
            }
        });
    }
    // Gives the proxy's own address for SetClubServer, in the same form as the server's origin.
    std::string Origin() const {
        return "http://127.0.0.1:" + std::to_string(server_.serverPort());
    }

  private:
    QTcpServer server_;
    quint16 port_;
    qint64 limit_;
};

quint16 PortOf(const std::string& origin) {
    return static_cast<quint16>(std::stoi(origin.substr(origin.rfind(':') + 1)));
}

// Clicks a download button and waits for the download to end; nothing when it never ends.
std::optional<bool> Download(TFormOptions& dialog, const char* button) {
    // `result` stays empty until the dialog reports the end of the download through OnDownloaded.
    std::optional<bool> result;
    dialog.OnDownloaded = [&result](bool installed) { result = installed; };
    // The button is found by its object name. A missing or disabled button returns nothing without
    // a click, which any expected true or false then reports as a failure.
    auto* b = dialog.findChild<QPushButton*>(QString::fromLatin1(button));
    if (!b || !b->isEnabled()) return std::nullopt;
    b->click();
    // The limit is 180 seconds. Each pass processes events for at most 20 ms, so the network
    // replies and timers of this thread keep running while the loop waits.
    const QDeadlineTimer patience(180000);
    while (!result && !patience.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

// An image is written only when ZORVAN_SCREENSHOTS names a folder; otherwise nothing is saved.
void SaveShot(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("ZORVAN_SCREENSHOTS");
    if (!dir.isEmpty()) image.save(dir + QLatin1Char('/') + name);
}

// A media folder that the club server offers, and a separate pack folder into which the dialog
// installs downloads.
struct DownloadRig {
    // `temp` is declared first, so it exists before the paths below are computed from it.
    TempFolder temp;
    QString media = QString::fromStdString((temp.path() / "media").string());
    QString packs = QString::fromStdString((temp.path() / "packs").string());
    // Kept optional so the server starts only in the constructor body, after the media files it
    // serves are written.
    std::optional<ClubServerProcess> server;
    Settings s;

    DownloadRig() {
        SetLanguage(kEnglish);
        s.SoundOn = false;
        // The one whole pack on the server, which the success test installs.
        testing::WriteFile(media + QStringLiteral("/VelCards06A.dll"), DeckPack());
        // A pack that opens but lacks every background name, and a file that is no pack.
        testing::WriteFile(media + QStringLiteral("/VelBackG03.dll"),
                           ZipOf({{QStringLiteral("Other.png"), PngOf({4, 4}, Qt::red)}}, false));
        // 300000 bytes of one letter: a file that cannot be opened as a pack.
        testing::WriteFile(media + QStringLiteral("/VelCGraph1.dll"), QByteArray(300000, 'x'));
        QDir().mkpath(packs);
        // A file that is not a pack shares the pack folder, so each test can see that an install
        // or a failure leaves it untouched.
        testing::WriteFile(packs + QStringLiteral("/notes.txt"), "kept as it is");
        server.emplace(temp.path(), std::vector<std::string>{"--media-dir", media.toStdString()});
        // The pack folder is a global setting, so the destructor clears it again, and the club
        // server too, for the tests that follow.
        SetPackFolders({packs});
    }
    ~DownloadRig() {
        SetPackFolders({});
        SetClubServer("");
    }
};

TEST(PackDownload, InstallsIntoTheEmptyPackFolderAndIsUsedAtOnce) {
    DownloadRig rig;
    ASSERT_TRUE(rig.server->Running());
    ASSERT_TRUE(SetClubServer(rig.server->Origin()));
    TFormOptions dialog(rig.s, nullptr, QSize(1600, 1200));
    std::vector<QString> notices;
    dialog.OnNotice = [&notices](const QString& text) { notices.push_back(text); };
    dialog.show();
    auto* cardsButton = dialog.findChild<QPushButton*>(QStringLiteral("Download0"));
    auto* dllButton = dialog.findChild<QPushButton*>(QStringLiteral("DLL1"));
    ASSERT_TRUE(cardsButton && dllButton);
    EXPECT_TRUE(cardsButton->isEnabled());

    // Before: the style cannot be chosen.
    dialog.ComboBox1->setCurrentIndex(2);
    // Style 2 needs the deck pack, which is not installed yet, so the choice is refused: the style
    // stays 0 and one notice is given.
    EXPECT_EQ(rig.s.CardStyle, 0);
    ASSERT_EQ(notices.size(), 1u);

    EXPECT_EQ(Download(dialog, "Download0"), std::optional<bool>(true));
    // The pack lands beside the other file under its own name, with no temporary files left.
    EXPECT_EQ(Listing(rig.packs),
              (QStringList{QStringLiteral("VelCards06A.dll"), QStringLiteral("notes.txt")}));
    EXPECT_FALSE(cardsButton->isEnabled()) << "the pack is there now";
    // Both buttons stand for the same file, so installing through one disables the other too.
    EXPECT_FALSE(dllButton->isEnabled()) << "the library page's button for the same file";
    // Download1's file was not installed, so its button stays usable.
    EXPECT_TRUE(dialog.findChild<QPushButton*>(QStringLiteral("Download1"))->isEnabled());
    EXPECT_EQ(dialog.DownloadStatus->text(),
              WordText(W::DownloadInstalled) + QStringLiteral(": VelCards06A.dll"));

    // After: the same choice holds, without a restart, and the deck draws from the pack.
    dialog.ComboBox1->setCurrentIndex(2);
    EXPECT_EQ(rig.s.CardStyle, 2);
    // The count is unchanged: this time the choice was accepted without a notice.
    EXPECT_EQ(notices.size(), 1u);
    // The graphics are built from the settings after the install, so the yellow pixel shows the
    // face comes from the downloaded pack.
    CardGraphics cards(rig.s);
    ASSERT_TRUE(cards.LoadDeck());
    EXPECT_EQ(cards.FacePicture(1, 14).pixelColor(30, 40), QColor(Qt::yellow));
}

TEST(PackDownload, AFailedDownloadLeavesThePackFolderAsItWas) {
    DownloadRig rig;
    ASSERT_TRUE(rig.server->Running());
    // Replies through this proxy stop after 2000 bytes, headers included.
    CuttingProxy cut(PortOf(rig.server->Origin()), 2000);
    struct Case {
        const char* what;
        std::string origin;
        const char* button;
    };
    // "no server" points at port 9 on this machine, with nothing expected to listen there, so the
    // connection fails at once.
    const Case cases[] = {
        {"not on the server", rig.server->Origin(), "Download1"},
        {"a pack without the names it must hold", rig.server->Origin(), "Download3"},
        {"not a pack at all", rig.server->Origin(), "DLL9"},
        {"cut in the middle of the transfer", cut.Origin(), "Download0"},
        {"no server", "http://127.0.0.1:9", "Download0"},
    };
    // One listing taken before all cases, so anything one case leaves behind also fails the cases
    // after it.
    const QStringList before = Listing(rig.packs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets its origin before it builds its dialog.
        ASSERT_TRUE(SetClubServer(c.origin));
        // A new dialog for each case, so no button state carries over from the case before.
        TFormOptions dialog(rig.s, nullptr, QSize(1600, 1200));
        dialog.show();
        // false, not nothing: each failure must end the download and report it within the time
        // limit.
        EXPECT_EQ(Download(dialog, c.button), std::optional<bool>(false));
        EXPECT_EQ(Listing(rig.packs), before);
        // After a failure the button stays enabled, so the download can be tried again.
        EXPECT_TRUE(dialog.findChild<QPushButton*>(QString::fromLatin1(c.button))->isEnabled());
        EXPECT_TRUE(dialog.DownloadStatus->text().startsWith(WordText(W::DownloadFailed)));
    }
}

// A dialog closed while its download runs stops it; nothing is left behind.
TEST(PackDownload, ClosingTheDialogStopsTheDownload) {
    DownloadRig rig;
    ASSERT_TRUE(rig.server->Running());
    // A server that accepts and never answers: the transfer waits until it is stopped.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(SetClubServer("http://127.0.0.1:" + std::to_string(silent.serverPort())));
    const QStringList before = Listing(rig.packs);
    {
        // The dialog lives only in this block; leaving the block destroys it while the download
        // still waits.
        TFormOptions dialog(rig.s, nullptr, QSize(1600, 1200));
        dialog.show();
        dialog.findChild<QPushButton*>(QStringLiteral("Download0"))->click();
        // Waits up to 30 seconds for the dialog's connection, which shows the download has
        // started.
        QDeadlineTimer accepted(30000);
        while (!silent.hasPendingConnections() && !accepted.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(silent.hasPendingConnections());
        EXPECT_FALSE(dialog.DownloadStatus->text().isEmpty());
    }
    // Runs after the dialog is gone: the stopped download must not have added anything.
    EXPECT_EQ(Listing(rig.packs), before);
}

#ifdef ZORVAN_PACKS_DIR
// Our own packs as the build made them for the club's media folder: each kind is downloaded
// into an empty pack folder and drawn with at once, on a table and in the purple design.
TEST(PackDownload, OurPacksFromTheClubAreDrawnWith) {
    SetLanguage(kEnglish);
    TempFolder temp;
    const QString packs = QString::fromStdString((temp.path() / "packs").string());
    QDir().mkpath(packs);
    // The server offers the packs from the folder the build made.
    ClubServerProcess server(temp.path(), {"--media-dir", ZORVAN_PACKS_DIR});
    ASSERT_TRUE(server.Running());
    ASSERT_TRUE(SetClubServer(server.Origin()));
    SetPackFolders({packs});
    std::vector<QString> notices;
    // A global notice hook, cleared again at the end, collects notices from dialog frames; any
    // notice fails the test at the end.
    SetFrameNotice([&notices](const QString& text) { notices.push_back(text); });
    Settings s;
    s.SoundOn = false;
    s.OwnCursor = false;
    s.FlyCardsOn = false;
    s.SaluteButtons = false;
    {
        TFormOptions dialog(s, nullptr, QSize(1600, 1200));
        dialog.OnNotice = [&notices](const QString& text) { notices.push_back(text); };
        dialog.show();
        // The purple design stays unavailable until its graphics pack is installed.
        EXPECT_FALSE(dialog.ComboBoxD1->isEnabled());
        // Six downloads in a row into the same dialog, each one expected to install.
        for (const char* button :
             {"Download0", "Download1", "Download2", "Download3", "DLL8", "DLL9"}) {
            SCOPED_TRACE(button);
            EXPECT_EQ(Download(dialog, button), std::optional<bool>(true));
        }
        EXPECT_TRUE(dialog.ComboBoxD1->isEnabled()) << "the purple design can be chosen now";
        dialog.ComboBoxD3->setCurrentIndex(3);
        EXPECT_TRUE(s.AuxWindowCustom);
    }
    // Only the six packs end up in the folder.
    EXPECT_EQ(Listing(packs),
              (QStringList{QStringLiteral("VelBackG03.dll"), QStringLiteral("VelCGraph1.dll"),
                           QStringLiteral("VelCVoice3.dll"), QStringLiteral("VelCards06A.dll"),
                           QStringLiteral("VelCards06B.dll"), QStringLiteral("VelCards06C.dll")}));

    // Every style, back set and background the packs offer loads whole in both sizes.
    for (int sizeClass : {1, 2}) {
        for (int style : {2, 16, 40}) {
            Settings t = s;
            t.CardStyle = style;
            CardGraphics g(t);
            g.SetSizeClass(sizeClass);
            EXPECT_TRUE(g.LoadDeck()) << "style " << style << " size " << sizeClass;
        }
        for (int set : {1, 2, 8}) {
            Settings t = s;
            t.DeckBack = set;
            CardGraphics g(t);
            g.SetSizeClass(sizeClass);
            EXPECT_TRUE(g.LoadBacks()) << "back set " << set << " size " << sizeClass;
            EXPECT_EQ(g.LoadedBackCount(), BackCount(set));
        }
    }
    // Five kinds, seven colours and two window modes: 70 backgrounds, each expected to load.
    for (int kind : {1, 3, 4, 5, 6})
        for (int colour = 0; colour < 7; ++colour)
            for (int mode : {1, 4}) {
                Settings t = s;
                t.BackgroundKind = kind;
                t.BackgroundColour = colour;
                t.WindowMode = mode;
                CardGraphics g(t);
                EXPECT_TRUE(g.LoadBackground(false)) << kind << " " << colour << " " << mode;
            }
    // The card names in every language, spoken by the voice pack.
    const auto voice = OpenPack(QString::fromLatin1(kVoiceLibrary));
    ASSERT_TRUE(voice);
    for (int language = 0; language < kLanguageCount; ++language)
        for (int suit = 1; suit <= 4; ++suit)
            for (int rank = 6; rank <= 14; ++rank) {
                // A voice name is the card's picture name, then "Voice", then the language code.
                const QString name = CardPictureName(suit, rank) + QStringLiteral("Voice") +
                                     QString::fromLatin1(VoiceLanguageCode(language).data(),
                                                         VoiceLanguageCode(language).size());
                const auto wav = voice->Data(name);
                // Each sound must start with a RIFF header and be over 10000 bytes.
                EXPECT_TRUE(wav && wav->startsWith("RIFF") && wav->size() > 10000)
                    << name.toStdString();
            }
    // The firework and an icon strip of the purple design.
    const auto graphics = OpenPack(QString::fromLatin1(kGraphicsLibrary));
    ASSERT_TRUE(graphics);
    EXPECT_EQ(graphics->Picture(QStringLiteral("GTouch")).size(), QSize(3000, 100));
    EXPECT_EQ(graphics->Picture(QStringLiteral("GIcon48Speed")).size(), QSize(480, 48));

    // A table with the downloaded deck, backs and background.
    s.CardStyle = 2;
    s.DeckBack = 8;
    s.BackgroundKind = 5;
    s.BackgroundColour = 5;
    s.WindowMode = 1;
    {
        WindowOptions options;
        // A fixed seed gives the same deal on every run.
        options.Seed = 77;
        TForm1 table(s, nullptr, options);
        table.show();
        table.StartComputerMatch();
        QTest::mouseClick(table.Button7, Qt::LeftButton);
        // Up to 50 timer ticks drive the game until it is player 2's turn.
        for (int i = 0; i < 50 && table.S().State != kPlayer2ToPlay; ++i)
            table.Controller().TimerTick();
        EXPECT_EQ(table.S().State, kPlayer2ToPlay);
        // Pending paint events run before the window is grabbed.
        QApplication::processEvents();
        SaveShot(table.grab().toImage(), QStringLiteral("packs_table.png"));
    }
    // The settings are checked after the table is gone, since falling back to a built-in picture
    // would have changed them.
    EXPECT_EQ(s.CardStyle, 2) << "no style fell back to the built-in deck";
    EXPECT_EQ(s.DeckBack, 8);
    EXPECT_EQ(s.BackgroundKind, 5);

    // The purple design's dialog, and the grey one with header style 1.
    for (const bool purple : {true, false}) {
        s.AuxWindowCustom = purple;
        s.AuxWindowStyle = purple ? 2 : 1;
        TFormSpeed speed(s);
        speed.show();
        QApplication::processEvents();
        EXPECT_EQ(speed.Purple(), purple);
        EXPECT_EQ(speed.Style(), purple ? 2 : 1);
        SaveShot(speed.grab().toImage(),
                 purple ? QStringLiteral("packs_purple.png") : QStringLiteral("packs_header1.png"));
    }
    // GoogleTest builds the message only on failure, so front() is read only when notices holds at
    // least one entry.
    EXPECT_TRUE(notices.empty()) << notices.front().toStdString();
    // Global hooks and settings are reset, so later tests start without them.
    SetFrameNotice({});
    SetPackFolders({});
    SetClubServer("");
}
#endif

} // namespace
} // namespace zorvan
