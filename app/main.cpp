// zorvan-duo: the game. `zorvan-duo --help` lists the options.
#include "app/app_lifecycle.h"
#include "app/command_line.h"
#include "computer/controller_adapter.h"
#include "duel/duel_session.h"
#include "duel/peer_address.h"
#include "kit/font_roles.h"
#include "kit/stall_watch.h"
#include "kit/turning_wait.h"
#include "online/club_addresses.h"
#include "online/form_acc.h"
#include "online/web_client.h"
#include "storage/folders.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace {

// Prints the help, the version or the error; returns the exit code.
int Answer(const zorvan::CommandLine& line) {
    const QByteArray text = line.Text.toLocal8Bit();
    if (line.Do == zorvan::CommandLine::Action::kError) {
        std::fprintf(stderr, "zorvan-duo: %s\nTry zorvan-duo --help.\n", text.constData());
        return 2;
    }
    std::fputs(text.constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("zorvan-duo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORVAN_VERSION));
    using Action = zorvan::CommandLine::Action;
    std::optional<zorvan::CommandLine> early;
    {
        // Read before QApplication exists, which takes "--name" off the list under X11. The
        // help, the version and a wrong option answer without a display; a single-dash argument
        // may be a window system option, known only once QApplication has taken it off.
        const QCoreApplication probe(argc, argv);
        zorvan::CommandLine first = zorvan::ParseCommandLine(QCoreApplication::arguments());
        if (first.Do == Action::kRun)
            early = std::move(first);
        else if (first.Do != Action::kError ||
                 !zorvan::MayHoldWindowSystemOptions(QCoreApplication::arguments()))
            return Answer(first);
    }
    QApplication app(argc, argv);
    const zorvan::CommandLine line =
        early ? *early : zorvan::ParseCommandLine(QCoreApplication::arguments());
    if (line.Do != Action::kRun) return Answer(line);

    zorvan::ProgramOptions options = line.Options;
    const std::string folder = zorvan::SettleProgramFolder(options.DataDir);
    options.Window.DataDir = folder;

    if (options.ClubServer && !zorvan::SetClubServer(*options.ClubServer))
        std::fprintf(stderr, "--club-server wants http://HOST:PORT, not %s\n",
                     options.ClubServer->c_str());
    zorvan::TFAcc1::TraceControls = options.TraceAccount;
    if (options.TraceStalls) zorvan::TraceStalls(zorvan::kStallTraceMs);
    // Every request of the windows waits with the loop turning: a slow club never freezes them.
    zorvan::SharedWebClient().WaitWith(
        [](const std::function<void()>& request) { zorvan::RunWhileTurning(request); });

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
        options.Window.Seed != 0 ? options.Window.Seed
                                 : static_cast<std::uint64_t>(
                                       std::chrono::steady_clock::now().time_since_epoch().count());
    zorvan::ComputerOpponent computer(seed ^ 0x9E3779B97F4A7C15ull);
    zorvan::InstallFontSubstitutions();
    zorvan::Shell form(settings, &computer, options);
    zorvan::SharedWebClient().WaitWith([&form](const std::function<void()>& request) {
        zorvan::RunWhileTurning(request, form.Table().WaitCursor());
    });
    form.OnComputerLevel = [&computer](zorvan::ComputerLevel level) {
        computer.Player().SetLevel(level);
    };
    form.ApplyComputerLevel(); // the level chosen last time
    form.Table().show();
    QTimer::singleShot(0, &form, [&form, options] {
        if (!form.StartUp()) return;
        if (options.DuelHost || options.DuelGuest) {
            form.EndIntro(false);
            const std::string& target = options.DuelHost ? *options.DuelHost : *options.DuelGuest;
            const std::size_t colon = target.rfind(':');
            const auto address = zorvan::ParsePeerAddress(
                options.DuelHost ? "127.0.0.1" : std::string_view(target).substr(0, colon));
            const std::string portText =
                colon == std::string::npos ? target : target.substr(colon + 1);
            const auto port =
                portText == "0" ? std::optional<std::uint16_t>(0) : zorvan::ParsePeerPort(portText);
            if (!address || !port ||
                !form.ScriptedDuel(options.DuelHost.has_value(), zorvan::PeerHostAddress(*address),
                                   *port, options.DuelName)) {
                std::fprintf(stderr, "zorvan-duo: no duel on %s\n", target.c_str());
                QCoreApplication::exit(2);
            }
            return;
        }
        if (!options.StraightMatch) return;
        form.EndIntro(false);
        zorvan::ChosenPlayer guest;
        guest.name = "Mr.X";
        guest.name.resize(20, ' ');
        guest.password = "     ";
        form.StartMatchFor(guest);
    });
    const int code = app.exec();
    zorvan::SharedWebClient().WaitWith({}); // the window goes first
    return code;
}
