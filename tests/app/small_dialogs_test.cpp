// The speed dialog, the about box, "Our games", the manual and the side pictures of the menu
// that open them.
#include "app/help_manual.h"
#include "app/menu_screen.h"
#include "extras/form_about.h"
#include "extras/form_adv.h"
#include "extras/form_speed.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "storage/club.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "tests/app/dialog_design.h"

#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zorvan {
namespace {

using testing::GraphicsFolder;

// Dialog settings with the sound switched off.
Settings Quiet(int style) {
    Settings s = testing::DialogDesign(false, style);
    s.SoundOn = false;
    return s;
}

// Expected size and control positions for grey styles 2 and 3; everything in style 3 sits 20
// pixels lower than in style 2 while the width stays 310.
TEST(TFormSpeed, GreyStylesPlaceTheControls) {
    GraphicsFolder none;
    struct Case {
        int style, client, image, slider, digits, ok;
    };
    for (const Case c : {Case{2, 275, 85, 135, 175, 220}, Case{3, 295, 105, 155, 195, 240}}) {
        SCOPED_TRACE(c.style);
        Settings s = Quiet(c.style);
        TFormSpeed form(s);
        EXPECT_EQ(form.size(), QSize(310, c.client));
        EXPECT_EQ(form.Image1->y(), c.image);
        EXPECT_EQ(form.TrackBar1->y(), c.slider);
        // Digit k sits at x = 145 + 25k, so Digits[5] is at 270.
        EXPECT_EQ(form.Digits[5]->geometry().topLeft(), QPoint(145 + 5 * 25, c.digits));
        EXPECT_EQ(form.Button1->geometry(), QRect(5, c.ok, 300, 45));
    }
}

// The pack holds only the speed background and icon strip; the pack folders are emptied right
// after construction, so the form takes its pictures while it is being built.
TEST(TFormSpeed, PurpleKeepsItsDesignedSize) {
    QTemporaryDir dir;
    testing::WriteFolderPack(dir.path() + QStringLiteral("/VelCGraph1.dll"),
                             {{"GFormSpeed.jpg", testing::JpegOf({340, 280}, QColor(60, 0, 90))},
                              {"GIcon48Speed.png", testing::PngOf({480, 48}, Qt::yellow)}});
    SetPackFolders({dir.path()});
    Settings s = Quiet(2);
    s.AuxWindowCustom = true;
    s.FlightSpeed = 6;
    TFormSpeed form(s);
    SetPackFolders({});
    EXPECT_TRUE(form.Purple());
    // The purple form takes the background's size, and its OK button keeps a 10-pixel margin on
    // each side of the 340-pixel width.
    EXPECT_EQ(form.size(), QSize(340, 280));
    EXPECT_TRUE(form.Image1->isHidden());
    EXPECT_EQ(form.Button1->geometry(), QRect(10, 225, 320, 45));
    EXPECT_TRUE(form.Timer48->isActive());
    // FlightSpeed 6 gives a 25 ms icon tick, the last entry of the tick table in the next test.
    EXPECT_EQ(form.Timer48->interval(), 25);
}

TEST(TFormSpeed, SliderTakesTheSpeedAndTheIconTickAtOnce) {
    GraphicsFolder none;
    Settings s = Quiet(2);
    s.FlightSpeed = 3;
    TFormSpeed form(s);
    EXPECT_EQ(form.TrackBar1->value(), 3);
    // Ticks are indexed by speed - 1, e.g. speed 4 gives 65 ms; the tick shortens as the speed
    // rises.
    const int ticks[] = {110, 95, 80, 65, 40, 25};
    for (int speed : {6, 1, 4}) {
        // Moving the slider writes the speed into the settings at once, with no confirming button.
        form.TrackBar1->setValue(speed);
        EXPECT_EQ(s.FlightSpeed, speed);
        EXPECT_EQ(form.Timer48->interval(), ticks[speed - 1]);
    }
    // Whatever closes the dialog, the last speed stays: there is no cancel.
    form.reject();
    EXPECT_EQ(s.FlightSpeed, 4);
}

TEST(TFormAbout, LinksOpenTheSiteAndTheMailAndReportAFailedMail) {
    GraphicsFolder none;
    Settings s = Quiet(2);
    const AboutLinks links{{QStringLiteral("http://127.0.0.1:8060/"),
                            QStringLiteral("http://127.0.0.1:8060/news.php")},
                           QStringLiteral("team@example.org")};
    // OpenLink's return value decides success; desktopWorks lets the test switch it from
    // succeeding to failing between clicks.
    TFormAbout form(s, links);
    std::vector<QUrl> opened;
    std::vector<QString> notices;
    bool desktopWorks = true;
    form.OpenLink = [&](const QUrl& url) {
        opened.push_back(url);
        return desktopWorks;
    };
    form.Notice = [&](const QString& text) { notices.push_back(text); };
    // The site label shows one of the two site addresses, and a click opens whichever one it
    // shows.
    EXPECT_TRUE(form.LabelSite->text() == links.sites[0] ||
                form.LabelSite->text() == links.sites[1]);
    QTest::mouseClick(form.LabelSite, Qt::LeftButton);
    QTest::mouseClick(form.LabelMail, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(form.LabelSite->text()));
    EXPECT_EQ(opened[1], QUrl(QStringLiteral("mailto:team@example.org")));
    EXPECT_TRUE(notices.empty());
    desktopWorks = false;
    QTest::mouseClick(form.LabelMail, Qt::LeftButton);
    EXPECT_EQ(notices, std::vector<QString>{QStringLiteral("Auto method failed.")});
    // A failed site is not reported: only the mail has a message.
    QTest::mouseClick(form.LabelSite, Qt::LeftButton);
    EXPECT_EQ(notices.size(), 1u);
}

// The club server's advertising document and pictures, as a table of addresses.
struct AdvServer {
    std::map<std::string, std::string> pages;
    int requests = 0;
    // The fetch captures this, so the server must outlive every form using it; in each test it is
    // declared before the form and so is destroyed after it.
    WebFetch Fetch() {
        return [this](const std::string& address) -> std::optional<std::string> {
            ++requests;
            const auto it = pages.find(address);
            if (it == pages.end()) return std::nullopt;
            return it->second;
        };
    }
};

constexpr const char* kDocument = "http://club/adv/VelAdv.txt";

// Builds the picture, name and link entries of advert n, each ended by "##", with keys SecAdv001
// to SecAdv004 for n from 1 to 4.
std::string Advert(int n, const std::string& name, const std::string& link) {
    const std::string key = "SecAdv00" + std::to_string(n);
    return key + "I=http://club/adv/" + std::to_string(n) + ".png##" + key + "N=" + name + "##" +
           key + "L=" + link + "##";
}

TEST(TFormAdv, FourDifferentTilesOrNoConnect) {
    GraphicsFolder none;
    struct Case {
        const char* name;
        std::optional<std::string> document;
        bool tiles;
    };
    // The map is ordered by QString, so the loop below numbers Four 1, One 2, Three 3 and Two 4.
    const std::map<QString, QString> links = {{"One", "http://a/1"},
                                              {"Two", "http://a/2"},
                                              {"Three", "http://a/3"},
                                              {"Four", "http://a/4"}};
    std::string four = "SecAdv0000=004##";
    int n = 0;
    for (const auto& [name, link] : links)
        four += Advert(++n, name.toStdString(), link.toStdString());
    // A count of three gives no tiles, as does a page without a count or a missing document, for
    // which the fetch returns nullopt.
    const Case cases[] = {
        {"four adverts", four, true},
        {"three adverts are too few", "SecAdv0000=003##" + Advert(1, "One", "http://a/1"), false},
        {"no count", "<html>Not Found</html>", false},
        {"server unreachable", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AdvServer server;
        if (c.document) server.pages[kDocument] = *c.document;
        Settings s = Quiet(2);
        TFormAdv form(s, kDocument, server.Fetch(), nullptr, 1);
        std::vector<QUrl> opened;
        form.OpenLink = [&](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        std::set<QString> names;
        // With no tiles every tile is named "No Connect", so the set ends with that single name.
        for (int i = 0; i < 4; ++i)
            names.insert(form.TileName(i));
        // The third tile is clicked; with tiles the one link opened must be the link whose name
        // that tile shows.
        QTest::mouseClick(form.ImageAdv[2], Qt::LeftButton);
        if (c.tiles) {
            EXPECT_EQ(names.size(), 4u);
            EXPECT_TRUE(links.contains(*names.begin()));
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].toString(), links.at(form.TileName(2)));
        } else {
            EXPECT_EQ(names, std::set<QString>{QStringLiteral("No Connect")});
            EXPECT_TRUE(opened.empty());
        }
    }
}

TEST(TFormAdv, PicturesLinksAndRefresh) {
    GraphicsFolder none;
    AdvServer server;
    // The second advert's link would open a file: it is dropped, its tile opens nothing. The
    // third advert's picture is missing: its tile keeps its bar and name.
    server.pages[kDocument] = "SecAdv0000=004##" + Advert(1, "One", "http://a/1") +
                              Advert(2, "Two", "file:///etc/passwd") +
                              Advert(3, "Three", "http://a/3") + Advert(4, "Four", "http://a/4");
    // Pictures are served for adverts 1, 2 and 4 only, blue so a loaded picture can be told from
    // the bar.
    for (int k : {1, 2, 4})
        server.pages["http://club/adv/" + std::to_string(k) + ".png"] =
            testing::PngOf({48, 48}, QColor(0, 0, 255)).toStdString();
    Settings s = Quiet(2);
    TFormAdv form(s, kDocument, server.Fetch(), nullptr, 5);
    // All fetching happens in the constructor: one request for the document and one per advert
    // picture.
    EXPECT_EQ(server.requests, 5); // the document and four pictures
    std::vector<QUrl> opened;
    form.OpenLink = [&](const QUrl& url) {
        opened.push_back(url);
        return true;
    };
    for (int i = 0; i < 4; ++i) {
        const QString name = form.TileName(i);
        SCOPED_TRACE(name.toStdString());
        // At 40, 40 the tile shows blue only where its picture loaded, that is on every tile but
        // Three.
        const QColor at = form.ImageAdv[i]->pixmap().toImage().pixelColor(40, 40);
        EXPECT_EQ(at == QColor(0, 0, 255), name != QStringLiteral("Three"));
        opened.clear();
        QTest::mouseClick(form.ImageAdv[i], Qt::LeftButton);
        EXPECT_EQ(opened.size(), name == QStringLiteral("Two") ? 0u : 1u);
    }
    // The refresh picture reads the document again; a server gone since shows "No Connect".
    server.pages.clear();
    QTest::mouseClick(form.Image2, Qt::LeftButton);
    EXPECT_EQ(server.requests, 6);
    EXPECT_EQ(form.TileName(0), QStringLiteral("No Connect"));
}

TEST(HelpManual, TheLanguagesPageIsWrittenBesideTheProgramAndOpened) {
    struct Case {
        int language;
        const char* file;
        const char* heading;
    };
    // Language 3 gets the English page, the same file and heading as language 0.
    const Case cases[] = {{0, "manual_en.html", "The fourteen games"},
                          {1, "manual_ru.html", "Четырнадцать игр"},
                          {3, "manual_en.html", "The fourteen games"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        QTemporaryDir folder;
        std::vector<QUrl> asked;
        // The page is written into the given folder and its local file URL is passed once to the
        // opener; the call returns true here.
        EXPECT_TRUE(OpenHelpManual(c.language, folder.path(), [&](const QUrl& url) {
            asked.push_back(url);
            return true;
        }));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], QUrl::fromLocalFile(folder.filePath(QLatin1String(c.file))));
        QFile page(asked[0].toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QString::fromUtf8(c.heading)));
    }
    // A folder that cannot be written: nothing is asked of the desktop.
    int calls = 0;
    // When the page cannot be written the call returns false and the opener is never called.
    EXPECT_FALSE(OpenHelpManual(0, QStringLiteral("/proc/no-such-folder"), [&](const QUrl&) {
        ++calls;
        return true;
    }));
    EXPECT_EQ(calls, 0);
}

// The side pictures sit in columns of 53-pixel steps, the points below being 24 to 29 pixels into
// each; the left column's first two pictures both open "Our games".
TEST(MenuSidePictures, EachClickOpensItsWindow) {
    Settings s;
    s.OwnCursor = false;
    QWidget window;
    window.resize(kBaseWidth, kBaseHeight);
    CardGraphics pictures(s);
    TMenuScreen menu(s, pictures, &window);
    std::map<std::string, int> opened;
    menu.OnOurGames = [&] { ++opened["our games"]; };
    menu.OnAbout = [&] { ++opened["about"]; };
    menu.OnHelp = [&] { ++opened["help"]; };
    menu.OnWorldTopTen = [&] { ++opened["world top ten"]; };
    menu.OnWorldStats = [&] { ++opened["statistics"]; };
    menu.OnAccount = [&] { ++opened["account"]; };
    menu.DrawMenuScreen(LayoutScale::ForMode(1), NewClubFile());
    struct Case {
        QPoint at;
        const char* window;
    };
    // The right column starts 53 pixels from the right edge, so its points are 24 pixels into it.
    const int right = kBaseWidth - 53 + 24;
    const Case cases[] = {
        {{29, 29}, "our games"},  {{29, 82}, "our games"},        {{29, 135}, "help"},
        {{right, 29}, "about"},   {{right, 82}, "world top ten"}, {{right, 135}, "statistics"},
        {{right, 188}, "account"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        opened.clear();
        QWidget* target = menu.childAt(c.at);
        // The click goes to the child under the point, in that child's coordinates, or to the menu
        // itself if no child is there.
        QTest::mouseClick(target ? target : &menu, Qt::LeftButton, {},
                          target ? target->mapFrom(&menu, c.at) : c.at);
        // Comparing whole maps checks that exactly one callback fired, and only once.
        EXPECT_EQ(opened, (std::map<std::string, int>{{c.window, 1}}));
    }
}

} // namespace
} // namespace zorvan
