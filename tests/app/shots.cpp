// Writes pictures of the intro, the menu at window modes 1 and 4 and every page of the options
// dialog into a folder, for a look by eye:  app_shots DIR
#include "app/form_options.h"
#include "app/form_password.h"
#include "app/form_top_ten.h"
#include "app/intro_screen.h"
#include "app/menu_screen.h"
#include "kit/font_roles.h"
#include "storage/club.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"
#include "table/window_support.h"

#include <QApplication>
#include <QTabWidget>
#include <QTemporaryDir>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    zorvan::InstallFontSubstitutions();
    QTemporaryDir data;
    zorvan::InitProgramFolder({"--data-dir", data.path().toStdString()});
    zorvan::Settings s;
    zorvan::SetWindowSettings(&s);
    const int language = argc > 2 ? std::atoi(argv[2]) : 0;
    s.Language = language;
    zorvan::SetLanguage(language);

    zorvan::TIntroScreen intro(nullptr);
    intro.BuildIntro();
    for (int i = 0; i < 40; ++i)
        intro.StepIntro();
    intro.Picture().save(dir + QStringLiteral("/intro.png"));

    zorvan::ClubLines club = zorvan::NewClubFile();
    club[0] = zorvan::MemberRow("Alice", 2.5, 1, 50, "abc");
    club[1] = zorvan::MemberRow("Bartholomew Longname", -1.25, 27, -120, "x");
    for (int mode : {1, 4}) {
        s.WindowMode = mode;
        const zorvan::ClientSize size = zorvan::ClientSizeForMode(mode);
        QWidget window;
        window.resize(size.width, size.height);
        zorvan::TMenuScreen menu(s, &window);
        menu.DrawMenuScreen(zorvan::LayoutScale::ForMode(mode, size), club);
        window.show();
        QApplication::processEvents();
        window.grab().save(dir + QStringLiteral("/menu_mode%1.png").arg(mode));
    }
    s.WindowMode = 1;
    zorvan::TFormOptions options(s, nullptr, QSize(1600, 1200));
    options.OnNotice = [](const QString&) {};
    options.show();
    for (int page = 0; page < options.PageControl1->count(); ++page) {
        options.PageControl1->setCurrentIndex(page);
        QApplication::processEvents();
        options.grab().save(dir + QStringLiteral("/options_page%1.png").arg(page + 1));
    }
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
    return 0;
}
