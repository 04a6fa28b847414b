// Writes pictures of the intro, the menu at window modes 1 and 4, the calendar cards of three
// days, every page of the options dialog and of the account window into a folder, for a look by
// eye:
//   app_shots DIR [LANGUAGE]
#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_options.h"
#include "app/form_password.h"
#include "app/form_top_ten.h"
#include "app/form_world.h"
#include "app/intro_screen.h"
#include "app/menu_screen.h"
#include "extras/calendar_cards.h"
#include "extras/form_about.h"
#include "extras/form_adv.h"
#include "extras/form_radio.h"
#include "extras/form_speed.h"
#include "extras/radio.h"
#include "kit/dialog_frame.h"
#include "kit/font_roles.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "online/account_session.h"
#include "online/form_acc.h"
#include "online/web_client.h"
#include "storage/cipher.h"
#include "storage/club.h"
#include "storage/folders.h"
#include "storage/history.h"
#include "storage/history_browser.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/form1.h"
#include "table/window_support.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// A graphics library of our own purple pictures, so the purple design can be looked at.
void WritePurplePack(const QString& folder, const QString& language) {
    // The folder carries a .dll name but is made as a plain directory, and its parent is what gets
    // passed to SetPackFolders, so the pack is read as loose files inside it; mkpath also makes
    // missing parents and succeeds if the folder already exists.
    QDir().mkpath(folder);
    // The style-1 headers: the dialog's name on a plain strip.
    for (const char* name : {"Speed", "OurGames", "Radio"}) {
        // Each header file name is the dialog name followed by the language code, so only the
        // language handed in gets headers; a pack written for one language has none for the
        // others.
        QImage header(330, 48, QImage::Format_RGB32);
        header.fill(QColor(0xE0, 0xE0, 0xF0));
        QPainter p(&header);
        p.setPen(QColor(0x80, 0x00, 0x00));
        p.setFont(QFont(QStringLiteral("DejaVu Serif"), 20, QFont::Bold));
        p.drawText(header.rect(), Qt::AlignCenter, QLatin1String(name));
        p.end();
        header.save(folder + QStringLiteral("/") + QLatin1String(name) + language +
                    QStringLiteral(".png"));
    }
    // Writes a top-to-bottom purple gradient as name.jpg; each size passed below is the size that
    // dialog takes in the purple design, e.g. the speed test expects a purple speed form of 340 by
    // 280.
    const auto background = [&](const QString& name, QSize size) {
        QImage image(size, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(0x50, 0x10, 0x80));
        g.setColorAt(1, QColor(0x18, 0x00, 0x30));
        p.fillRect(image.rect(), g);
        p.end();
        image.save(folder + QStringLiteral("/") + name + QStringLiteral(".jpg"));
    };
    background(QStringLiteral("GFormSpeed"), {340, 280});
    background(QStringLiteral("GFormAbout"), {440, 425});
    background(QStringLiteral("GFormAdv"), {401, 500});
    // A strip 480 wide holds ten frames of 48 pixels; frame k has a circle of radius 10 + k at hue
    // k * 36, so the ten hues run from 0 to 324 and the circles grow by one pixel per frame.
    for (const char* strip : {"GIcon48Speed", "GIcon48Adv"}) {
        QImage icons(480, 48, QImage::Format_ARGB32);
        icons.fill(Qt::transparent);
        QPainter p(&icons);
        for (int k = 0; k < 10; ++k) {
            p.setBrush(QColor::fromHsv(k * 36, 200, 255));
            p.drawEllipse(QPoint(k * 48 + 24, 24), 10 + k, 10 + k);
        }
        p.end();
        icons.save(folder + QStringLiteral("/") + QLatin1String(strip) + QStringLiteral(".png"));
    }
}

// "Our games" as the club server would serve it: four games with their pictures.
std::optional<std::string> FakeAdvServer(const std::string& address) {
    // Any address ending in .txt gets the advert document: "##"-terminated key=value entries, a
    // count entry first, then a picture, name and link entry for each of the four games.
    if (address.ends_with(".txt")) {
        std::string doc = "SecAdv0000=004##";
        const char* names[] = {"Zorvan-Duo", "Vel Patience", "Vel Chess", "Vel Backgammon"};
        for (int k = 1; k <= 4; ++k) {
            // "00" + k gives the numbers 001 to 004, the same keys the Advert helper of the dialog
            // tests builds with "SecAdv00" + n.
            const std::string n = "00" + std::to_string(k);
            doc += "SecAdv" + n + "I=http://127.0.0.1/adv/" + std::to_string(k) + ".png##";
            doc += "SecAdv" + n + "N=" + names[k - 1] + "##";
            doc += "SecAdv" + n + "L=http://127.0.0.1/games/" + std::to_string(k) + "##";
        }
        return doc;
    }
    // Every other address is answered with a 48 by 48 PNG whose hue comes from the address length,
    // e.g. 26 characters give 1040 % 360 = 320, so the four picture addresses are only told apart
    // by colour when their lengths differ.
    QImage icon(48, 48, QImage::Format_ARGB32);
    icon.fill(QColor::fromHsv(static_cast<int>(address.size() * 40 % 360), 180, 230));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    // The encoded PNG bytes go back as a std::string of the buffer's full length, the same form
    // the fetch returns for the document.
    return png.toStdString();
}

// Frame notices are silenced for the whole run and reset to an empty function at the end, so none
// of these dialogs reports through the frame.
void SmallDialogShots(zorvan::Settings& s, const QString& dir) {
    zorvan::SetFrameNotice([](const QString&) {});
    const QString prefix = dir + QStringLiteral("/small_");
    // Designs 0 to 2 become grey styles 1 to 3 with AuxWindowCustom off; design 3 turns
    // AuxWindowCustom on and uses style 2 for it.
    for (int design = 0; design < 4; ++design) { // grey styles 1..3, then purple
        s.AuxWindowCustom = design == 3;
        s.AuxWindowStyle = design == 3 ? 2 : design + 1;
        const QString tag =
            design == 3 ? QStringLiteral("purple") : QStringLiteral("grey%1").arg(design + 1);
        s.SaluteButtons = false;
        {
            zorvan::TFormSpeed speed(s);
            speed.show();
            QApplication::processEvents();
            speed.grab().save(prefix + QStringLiteral("speed_%1.png").arg(tag));
        }
        {
            zorvan::TFormAbout about(s, {{QStringLiteral("http://127.0.0.1:8060/"),
                                          QStringLiteral("http://127.0.0.1:8060/news.php")},
                                         QStringLiteral("zorvan-duo@example.org")});
            about.show();
            QApplication::processEvents();
            about.grab().save(prefix + QStringLiteral("about_%1.png").arg(tag));
        }
        // The "Our games" dialog is shot twice per design: once fed by FakeAdvServer, once with a
        // default-constructed WebFetch, that picture getting an _offline suffix.
        for (bool online : {true, false}) {
            zorvan::TFormAdv adv(s, "http://127.0.0.1/adv/VelAdv.txt",
                                 online ? zorvan::WebFetch(FakeAdvServer) : zorvan::WebFetch(),
                                 nullptr, 7);
            adv.show();
            QApplication::processEvents();
            adv.grab().save(prefix +
                            QStringLiteral("adv_%1%2.png")
                                .arg(tag, online ? QString() : QStringLiteral("_offline")));
        }
    }
    // Puts the design back to grey style 2, which the options, password and top-ten windows built
    // later in main are shown with.
    s.AuxWindowCustom = false;
    s.AuxWindowStyle = 2;
    zorvan::SetFrameNotice({});
}

// Every page of the account window, signed out and signed in with a read record and profile;
// the club is a closed port, so the lists show their "no connection" state.
void AccountShots(zorvan::Settings& s, const QString& dir) {
    // The accounts address is stored enciphered with the service key; port 9 on the local host is
    // the closed port the account lists fail on.
    s.AccountsPath = zorvan::EncipherText("http://127.0.0.1:9/accounts.php", zorvan::kServiceKey);
    zorvan::WebClient offline;
    // The signed-out pass fills only the user fields; the signed-in pass also sets LoggedIn, a
    // registration date, profile text, a member count and a game record marked as read.
    for (bool in : {false, true}) {
        zorvan::AccountSession session;
        session.user.Nick = "Alice";
        session.user.Pw = "secret1";
        session.user.EMail = "alice@example.org";
        session.user.City = "Hanoi";
        if (in) {
            session.state = zorvan::AccountState::LoggedIn;
            session.user.DateR = "01.12.2026";
            session.user.Info.Name1 = "Alice";
            session.user.Info.About = "Plays on Sundays";
            session.members = 1234;
            session.game = {.Kon = 47,
                            .Best = 655,
                            .Rating = 2.37,
                            .Sessions = 3,
                            .KonL = 12,
                            .Score = 230,
                            .Place = 5};
            session.gameRead = true;
        }
        zorvan::TFAcc1 form(s, session, offline, true);
        form.prompts = {};
        form.show();
        // Each page is made current and events are processed before grab, so the saved picture
        // shows that page laid out; file numbers start at 1.
        for (int page = 0; page < form.PageControl1->count(); ++page) {
            form.PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            form.grab().save(dir + QStringLiteral("/account_%1_page%2.png")
                                       .arg(in ? QStringLiteral("in") : QStringLiteral("out"))
                                       .arg(page + 1));
        }
    }
}

} // namespace

// The first argument is the output folder and is required: without it the program returns 2 before
// any shot.
int main(int argc, char** argv) {
    // The platform is chosen when QApplication is built, so the offscreen default must be set
    // before it; a platform already in the environment is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    zorvan::InstallFontSubstitutions();
    QTemporaryDir data;
    // The program folder is a temporary directory, so settings, club and history files written
    // during the shots vanish when data goes out of scope at exit.
    zorvan::InitProgramFolder({"--data-dir", data.path().toStdString()});
    zorvan::Settings s;
    // The optional language is read with atoi, so a missing or non-numeric argument gives language
    // 0.
    const int language = argc > 2 ? std::atoi(argv[2]) : 0;
    s.Language = language;
    zorvan::SetLanguage(language);

    // The intro is built and advanced 40 steps before its picture is taken, so the shot shows it
    // part way through rather than at its first frame.
    zorvan::TIntroScreen intro(nullptr);
    intro.BuildIntro();
    for (int i = 0; i < 40; ++i)
        intro.StepIntro();
    intro.Picture().save(dir + QStringLiteral("/intro.png"));

    // Two member rows, one with a long name and negative values, feed the menu, the top ten and
    // the world window below.
    zorvan::ClubLines club = zorvan::NewClubFile();
    club[0] = zorvan::MemberRow("Alice", 2.5, 1, 50, "abc");
    club[1] = zorvan::MemberRow("Bartholomew Longname", -1.25, 27, -120, "x");
    // Window modes 1 and 4 are shot in a client area of the size ClientSizeForMode gives, and the
    // layout is scaled from the same mode and size.
    for (int mode : {1, 4}) {
        s.WindowMode = mode;
        const zorvan::ClientSize size = zorvan::ClientSizeForMode(mode);
        QWidget window;
        window.resize(size.width, size.height);
        zorvan::CardGraphics pictures(s);
        zorvan::TMenuScreen menu(s, pictures, &window);
        // The radio controller reads from the temporary data folder, which has no logo pack, so
        // the menu is shown with a radio it cannot use.
        zorvan::RadioController radio(data.path().toStdString()); // no logo pack: unusable
        radio.LoadRadio(false, false, {});
        menu.SetRadio(&radio);
        menu.DrawMenuScreen(zorvan::LayoutScale::ForMode(mode, size), club);
        window.show();
        QApplication::processEvents();
        window.grab().save(dir + QStringLiteral("/menu_mode%1.png").arg(mode));
    }
    // A moving feast, a day of three holidays and an ordinary day: the menu with the first
    // cards, and every card of the day side by side.
    zorvan::SetPackFolders({QFileInfo(QStringLiteral(CALENDAR_PACK_DIR)).path()});
    s.WindowMode = 1;
    // Three days, as the comment above lists them; each gets a fresh window and menu so the
    // calendar reads its own day.
    for (const zorvan::Date day :
         {zorvan::Date{2026, 4, 12}, zorvan::Date{2026, 11, 11}, zorvan::Date{2026, 8, 5}}) {
        QWidget window;
        window.resize(zorvan::kBaseWidth, zorvan::kBaseHeight);
        zorvan::CardGraphics pictures(s);
        zorvan::TMenuScreen menu(s, pictures, &window);
        // Today is replaced by a function returning the fixed day, so the calendar ignores the
        // clock.
        menu.Calendar->Today = [day] { return day; };
        menu.DrawMenuScreen(zorvan::LayoutScale::ForMode(1), club);
        window.show();
        QApplication::processEvents();
        // Month and day are padded to two digits, e.g. month 4 becomes "04", so the file names
        // sort by date.
        const QString name = QStringLiteral("%1-%2-%3")
                                 .arg(day.year)
                                 .arg(day.month, 2, 10, QChar('0'))
                                 .arg(day.day, 2, 10, QChar('0'));
        window.grab().save(dir + QStringLiteral("/calendar_menu_%1.png").arg(name));
        const zorvan::CalendarCards& cards = menu.Calendar->Cards();
        // The strip is 64 pixels wide per card and 100 high; each card image is drawn at its
        // slot's left edge on a dark grey fill.
        QImage strip(static_cast<int>(cards.images.size()) * 64, 100, QImage::Format_RGB32);
        strip.fill(Qt::darkGray);
        QPainter p(&strip);
        for (size_t i = 0; i < cards.images.size(); ++i)
            p.drawImage(static_cast<int>(i) * 64, 0, cards.images[i]);
        p.end();
        strip.save(dir + QStringLiteral("/calendar_cards_%1.png").arg(name));
        // The hints of the day's cards are printed to stdout, each prefixed by the day's name.
        for (const QString& hint : cards.hints)
            std::printf("%s: %s\n", qPrintable(name), qPrintable(hint));
    }
    zorvan::SetPackFolders({});

    // The radio dialog with our logo pack and a small station list.
    {
        // Two stations, each a '#'-separated line ending in CRLF; the second names a different
        // logo than the first and points at an address of its own on the closed port.
        const std::string list = "RUS#AVTORAD#Avtoradio#Russian Federation#http://127.0.0.1:9/a.mp3"
                                 "#RRADIO_LOGO_AVTORADIO\r\n"
                                 "RUS#UNKNOWN#Radio Unknown#Russian Federation#http://127.0.0.1:9/u"
                                 "#RRADIO_LOGO_NONE\r\n";
        zorvan::RadioController radio(data.path().toStdString());
        // The list is handed over through the fetch function instead of being downloaded.
        radio.LoadRadio(true, true, [&list] { return std::optional<std::string>(list); });
        const QDir logos(QStringLiteral(RADIO_PACK_DIR));
        // Logos are looked up as name + ".png" in RADIO_PACK_DIR; a file that is not there gives a
        // null QImage.
        zorvan::TFormRadio form(s, radio, [&logos](const QString& name) {
            return QImage(logos.filePath(name + QStringLiteral(".png")));
        });
        form.show();
        QApplication::processEvents();
        form.grab().save(dir + QStringLiteral("/radio_dialog.png"));
    }

    {
        QTemporaryDir graphics;
        // The headers are written for the language code the frame uses with these settings, so the
        // purple dialogs find headers in the chosen language.
        WritePurplePack(graphics.path() + QStringLiteral("/VelCGraph1.dll"),
                        zorvan::FrameLanguageCode(s));
        // The pack folders point at the purple pack only while the small dialogs are shot and are
        // emptied again before the options dialog.
        zorvan::SetPackFolders({graphics.path()});
        SmallDialogShots(s, dir);
        zorvan::SetPackFolders({});
    }

    s.WindowMode = 1;
    zorvan::TFormOptions options(s, nullptr, QSize(1600, 1200));
    // The options dialog's notices are swallowed, and its strength file is pointed into the output
    // folder.
    options.OnNotice = [](const QString&) {};
    options.LevelFile = (dir + QStringLiteral("/strength.ini")).toStdString(); // never written
    options.show();
    for (int page = 0; page < options.PageControl1->count(); ++page) {
        options.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        options.grab().save(dir + QStringLiteral("/options_page%1.png").arg(page + 1));
    }
    // The password window is shot with MultiplayerMode off and on, the second picture getting a
    // _net suffix; the mode is switched off again before the top ten.
    for (bool network : {false, true}) {
        s.MultiplayerMode = network;
        zorvan::TFormPassword welcome(s, 6, "");
        welcome.show();
        QApplication::processEvents();
        welcome.grab().save(dir + QStringLiteral("/welcome%1.png").arg(network ? "_net" : ""));
    }
    s.MultiplayerMode = false;
    zorvan::TFormTopTen top(s, club);
    top.show();
    QApplication::processEvents();
    top.grab().save(dir + QStringLiteral("/top_ten.png"));

    // The table at the first deal of a match against the computer.
    {
        s.WindowMode = 1;
        zorvan::TForm1 table(s, nullptr, zorvan::WindowOptions{});
        table.show();
        // The match is started after show, and events are processed before grab so the first deal
        // is drawn.
        table.Controller().StartMatch(zorvan::MatchMode::kComputer, {},
                                      zorvan::MatchPlayer{.MatchNo = 12});
        QApplication::processEvents();
        table.grab().save(dir + QStringLiteral("/table.png"));
    }

    // The history view in the three grey header styles and in the purple design, over records
    // of every kind; the purple pictures are plain stand-ins made here.
    const char* names[] = {"Alice", "Alice/Bob", "Carol", "Dave"};
    // Six history records: names cycle through four entries, HRes = 40 - 17i runs 40, 23, 6, -11,
    // -28, -45, HRei = 0.75i - 1 runs from -1 to 2.75, Ac cycles 0 to 3, and each record is a day
    // and an hour after the one before.
    for (int i = 0; i < 6; ++i) {
        zorvan::HisStr record;
        record.HName = names[i % 4];
        record.HRes = 40 - 17 * i;
        record.HRei = 0.75 * i - 1;
        record.Ac = i % 4;
        zorvan::AppendHistory(zorvan::ProgramFolder(), record, {2026, 12, 1 + i, 10 + i, 5, 0});
    }
    QTemporaryDir packs;
    const QString pack = packs.path() + QStringLiteral("/VelCGraph1.dll");
    QDir().mkpath(pack);
    // Fills a background pixel by pixel, red 40 + y / 8 and blue 70 + x / 8; for 770 by 530 red
    // ends at 106 and blue at 166.
    const auto purpleBackground = [&pack](int w, int h, const char* name) {
        QImage background(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                background.setPixel(x, y, qRgb(40 + y / 8, 0, 70 + x / 8));
        background.save(pack + QStringLiteral("/%1.jpg").arg(QLatin1String(name)));
    };
    purpleBackground(770, 530, "GFormHistory");
    purpleBackground(325, 500, "GFormCount");
    purpleBackground(620, 720, "GFormEndG");
    // Twelve frames of 48; frame k holds a yellow square from 20 - k to 28 + k on both axes, so it
    // grows from 8 pixels at k = 0 to 30 at k = 11.
    QImage icons(12 * 48, 48, QImage::Format_ARGB32);
    icons.fill(Qt::transparent);
    for (int k = 0; k < 12; ++k)
        for (int y = 20 - k; y < 28 + k; ++y)
            for (int x = k * 48 + 20 - k; x < k * 48 + 28 + k; ++x)
                icons.setPixel(x, y, qRgb(255, 200, 0));
    icons.save(pack + QStringLiteral("/GIcon48History.png"));
    // From here on the pack folders point at this pack and frame notices are silenced; neither is
    // reset before the program ends.
    zorvan::SetPackFolders({packs.path()});
    zorvan::SetFrameNotice([](const QString&) {});
    zorvan::HistoryBrowser browser(zorvan::ProgramFolder());
    // A new history view is built for every shot, so each picks up the design set just before it.
    const auto shotOfHistory = [&](const QString& name) {
        zorvan::TFHistory view(s, browser);
        view.show();
        QApplication::processEvents();
        view.grab().save(dir + QStringLiteral("/") + name);
    };
    for (int style : {1, 2, 3}) {
        s.AuxWindowCustom = false;
        s.AuxWindowStyle = style;
        shotOfHistory(QStringLiteral("history_grey%1.png").arg(style));
    }
    s.AuxWindowCustom = true;
    shotOfHistory(QStringLiteral("history_purple.png"));

    // The score sheet and the end of a cycle (a local one in the top ten, a rated one with
    // coins, one outside the ten) in the same designs.
    zorvan::ScoreSheetInputs sheet;
    // The score sheet is computed once by FillCount from the values before the match and the
    // match's points, and the same sheet is shown in all four designs.
    sheet.matchNo = 47;
    sheet.points = -12;
    sheet.cycleScoreBefore = 230;
    sheet.ratingBefore = 2.37;
    sheet.gamesBefore = 46;
    const zorvan::TCount count = zorvan::FillCount(sheet);
    // Three end-of-cycle cases: place 3 with no account state, place 1 playing for rating with 25
    // coins, and place 15 playing for rating.
    const zorvan::EndOfGameInputs ends[] = {
        {.place = 3, .cycleScore = 412},
        {.place = 1,
         .cycleScore = 655,
         .coins = 25,
         .accountState = zorvan::AccountState::PlayingRating},
        {.place = 15, .cycleScore = -80, .accountState = zorvan::AccountState::PlayingRating}};
    // Per design: one score sheet, then the three end dialogs numbered 1 to 3 in file names.
    const auto shotOfResults = [&](const QString& design) {
        zorvan::TFormCount form(s, count, QStringLiteral("Alice"), {}, nullptr);
        form.show();
        QApplication::processEvents();
        form.grab().save(dir + QStringLiteral("/score_sheet_%1.png").arg(design));
        int k = 0;
        for (const zorvan::EndOfGameInputs& end : ends) {
            zorvan::TFormEndGame dialog(s, end, nullptr);
            dialog.show();
            QApplication::processEvents();
            dialog.grab().save(dir + QStringLiteral("/end_game_%1_%2.png").arg(design).arg(++k));
        }
    };
    for (int style : {1, 2, 3}) {
        s.AuxWindowCustom = false;
        s.AuxWindowStyle = style;
        shotOfResults(QStringLiteral("grey%1").arg(style));
    }
    s.AuxWindowCustom = true;
    shotOfResults(QStringLiteral("purple"));
    zorvan::WebClient offline;
    // The world window gets an offline client and the local club twice, so it shows the local top
    // ten.
    zorvan::TFormServerRead world(s, offline, club, club, 6);
    world.show();
    QApplication::processEvents();
    world.grab().save(dir + QStringLiteral("/world_top_ten_local.png"));
    // AccountShots runs last; it overwrites AccountsPath in the settings.
    AccountShots(s, dir);
    return 0;
}
