// zorvan-duo: the game window. Options: --data-dir DIR (the program folder), --no-flights
// (cards jump instead of flying), --seed N (a fixed shuffle for the whole run), --match (no
// intro and menu: straight into a match as "Mr.X"), --trace-menu (the member list on stdout
// whenever the menu is drawn), --no-pauses (scripted runs skip the fixed waits of the table).
#include "app/app_lifecycle.h"
#include "computer/controller_adapter.h"
#include "kit/font_roles.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    zorvan::WindowOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-flights") options.FlightsOff = true;
        if (args[i] == "--seed" && i + 1 < args.size())
            options.Seed = std::strtoull(args[i + 1].c_str(), nullptr, 10);
    }
    const std::string folder = zorvan::InitProgramFolder(args);
    options.DataDir = folder;

    static zorvan::Settings settings;
    zorvan::LoadSettings(settings, std::filesystem::path(folder) / zorvan::kSettingsFileName);
    zorvan::SetLanguage(settings.Language);

    const std::uint64_t seed =
        options.Seed != 0 ? options.Seed
                          : static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
    zorvan::ComputerOpponent computer(seed ^ 0x9E3779B97F4A7C15ull);
    zorvan::InstallFontSubstitutions();
    zorvan::TMainForm form(settings, &computer, options);
    form.show();
    const bool straight = std::find(args.begin(), args.end(), "--match") != args.end();
    QTimer::singleShot(0, &form, [&form, straight] {
        if (!form.StartUp() || !straight) return;
        form.EndIntro(false);
        zorvan::ChosenPlayer guest;
        guest.name = "Mr.X";
        guest.name.resize(20, ' ');
        guest.password = "     ";
        form.StartMatchFor(guest);
    });
    return app.exec();
}
