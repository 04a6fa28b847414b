// zorvan-tool duel: one side of a duel over real TCP without a window, playing at once through
// the same session, reader and match controller as the game. One flushed line per event.
#include "duel/duel_bot.h"
#include "duel/peer_address.h"
#include "tools/command.h"
#include "tools/tool_app.h"
#include "tools/tool_lines.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <string>

namespace zorvan::tool {
namespace {

// After this many milliseconds a session that has not yet paired ends the event loop, and the run
// returns the preset code 4.
constexpr int kConnectLimitMs = 30000;

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "duel: %s\nusage: zorvan-tool duel --host PORT [--name NAME] [--seed N] "
                 "[--ordered] [--long] [--all]\n"
                 "                              [--no-pauses] [--ok-after MS] [--say TEXT]\n"
                 "       zorvan-tool duel --guest A.B.C.D:PORT [--name NAME] [--no-pauses] "
                 "[--say TEXT]\n"
                 "The host binds 127.0.0.1; port 0 takes a free one.\n",
                 why.c_str());
    return 2;
}

int RunDuel(const CommandArgs& args) {
    DuelBotOptions o;
    bool roleGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--host" && hasValue) {
            // The host's port is taken as given; the usage text says port 0 takes a free one.
            if (!WholeNumber(args[++i], o.Port)) return Usage("bad port");
            // The chained assignment sets both the host flag and roleGiven.
            o.Host = roleGiven = true;
        } else if (a == "--guest" && hasValue) {
            const std::string& v = args[++i];
            // The last colon splits address from port; with no colon the whole text is tried as
            // the address and the missing port is refused.
            const std::size_t colon = v.rfind(':');
            const auto address = ParsePeerAddress(std::string_view(v).substr(0, colon));
            const auto port =
                colon == std::string::npos ? std::nullopt : ParsePeerPort(v.substr(colon + 1));
            if (!address || !port) return Usage("bad address " + v);
            o.Address = PeerHostAddress(*address);
            o.Port = *port;
            o.Host = false;
            roleGiven = true;
        } else if (a == "--name" && hasValue) {
            o.Name = args[++i];
        } else if (a == "--seed" && hasValue) {
            if (!WholeNumber(args[++i], o.Seed)) return Usage("bad seed");
        } else if (a == "--ok-after" && hasValue) {
            // A negative delay is refused as a bad time.
            if (!WholeNumber(args[++i], o.OkAfterMs) || o.OkAfterMs < 0) return Usage("bad time");
        } else if (a == "--say" && hasValue) {
            o.Say = args[++i];
        } else if (a == "--ordered") {
            o.Rules.OrderMode = true;
        } else if (a == "--long") {
            o.Rules.LongMatch = true;
        } else if (a == "--all") {
            o.Rules.AllGames = true;
        } else if (a == "--no-pauses") {
            o.Pauses = false;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    // When both roles are given, the later option wins, since each one overwrites the host flag.
    if (!roleGiven) return Usage("--host or --guest is needed");

    ToolApplication<QCoreApplication> app;
    DuelBot bot(o);
    // Stays 4 unless OnDone reports the bot's own exit code, so a run ended by the connect timer
    // returns 4.
    int code = 4;
    bot.OnLine = PrintLine;
    // The bot reports its exit code here and ends the event loop, which makes app.exec() return.
    bot.OnDone = [&](int c) {
        code = c;
        app.quit();
    };
    if (!bot.Start()) {
        std::fprintf(stderr, "duel: cannot listen on port %u\n", unsigned(o.Port));
        return 4;
    }
    // The host prints the port the session actually listens on, which differs from the one given
    // when port 0 was asked for.
    if (o.Host)
        PrintLine("listening " + std::to_string(bot.Session().ListeningPort()));
    else
        PrintLine("connecting " + o.Address.toString().toStdString() + ":" +
                  std::to_string(o.Port));
    // The check uses the phase order, so any phase from kPaired on keeps the duel running past the
    // limit.
    QTimer::singleShot(kConnectLimitMs, &app, [&] {
        if (bot.Session().CurrentPhase() < DuelSession::Phase::kPaired) app.quit();
    });
    app.exec();
    return code;
}

const CommandRegistrar kRegistrar{"duel", "one side of a duel over TCP on 127.0.0.1", RunDuel};

} // namespace
} // namespace zorvan::tool
