// zorvan-duo: the game window. Options: --data-dir DIR (the program folder), --no-flights
// (cards jump instead of flying), --seed N (a fixed shuffle for the whole run), --match (no
// intro and menu: straight into a match as "Mr.X"), --trace-menu (the member list on stdout
// whenever the menu is drawn), --no-pauses (scripted runs skip the fixed waits of the table),
// --club-server http://HOST:PORT (the club's services on another server), --trace-account (the
// account window's control places on stdout).
// A duel without the menu: --duel-host PORT or --duel-guest A.B.C.D:PORT with --name NAME opens
// the wait dialog as if a new player NAME had confirmed the Welcome dialog (scripted runs bind
// 127.0.0.1; port 0 takes a free one); --trace-duel prints the duel's events.
#include "app/app_lifecycle.h"
#include "computer/controller_adapter.h"
#include "duel/duel_session.h"
#include "duel/peer_address.h"
#include "kit/font_roles.h"
#include "online/club_addresses.h"
#include "online/form_acc.h"
#include "online/web_client.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // Taken before the application object: on X11 it removes "--name" from the arguments.
    const std::vector<std::string> given(argv + 1, argv + argc);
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

    if (const auto server = zorvan::ClubServerOption(args);
        server && !zorvan::SetClubServer(*server))
        std::fprintf(stderr, "--club-server wants http://HOST:PORT, not %s\n", server->c_str());
    zorvan::TFAcc1::TraceControls =
        std::find(args.begin(), args.end(), "--trace-account") != args.end();

    static zorvan::Settings settings;
    // The remote configuration is one document asked for three times in a row: an unreachable
    // server is waited for once, not three times.
    std::optional<std::optional<std::string>> configuration;
    const zorvan::ConfigFetcher fetch = [&configuration](const std::string& url) {
        if (!configuration) {
            zorvan::WebReply reply = zorvan::SharedWebClient().Get(url);
            configuration.emplace();
            if (reply.ok()) *configuration = std::move(reply.body);
        }
        return *configuration;
    };
    zorvan::LoadSettings(settings, std::filesystem::path(folder) / zorvan::kSettingsFileName,
                         fetch);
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
    std::string duelHost, duelGuest, duelName = "Mr.X";
    for (std::size_t i = 0; i + 1 < given.size(); ++i) {
        if (given[i] == "--duel-host") duelHost = given[i + 1];
        if (given[i] == "--duel-guest") duelGuest = given[i + 1];
        if (given[i] == "--name") duelName = given[i + 1];
    }
    QTimer::singleShot(0, &form, [&form, straight, duelHost, duelGuest, duelName] {
        if (!form.StartUp()) return;
        if (!duelHost.empty() || !duelGuest.empty()) {
            form.EndIntro(false);
            const std::string& target = duelHost.empty() ? duelGuest : duelHost;
            const std::size_t colon = target.rfind(':');
            const auto address = zorvan::ParsePeerAddress(
                duelHost.empty() ? std::string_view(target).substr(0, colon) : "127.0.0.1");
            const std::string portText =
                colon == std::string::npos ? target : target.substr(colon + 1);
            const auto port =
                portText == "0" ? std::optional<std::uint16_t>(0) : zorvan::ParsePeerPort(portText);
            if (!address || !port ||
                !form.ScriptedDuel(!duelHost.empty(), zorvan::PeerHostAddress(*address), *port,
                                   duelName)) {
                std::fprintf(stderr, "zorvan-duo: no duel on %s\n", target.c_str());
                QCoreApplication::exit(2);
            }
            return;
        }
        if (!straight) return;
        form.EndIntro(false);
        zorvan::ChosenPlayer guest;
        guest.name = "Mr.X";
        guest.name.resize(20, ' ');
        guest.password = "     ";
        form.StartMatchFor(guest);
    });
    return app.exec();
}
