// zorvan-tool tablebot: one seat of a tournament table played by the computer through the real
// table service and table connection. One flushed line per event; the totals at the end.
#include "online/table_bot.h"
#include "tools/command.h"
#include "tools/tool_app.h"
#include "tools/tool_lines.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>

namespace zorvan::tool {
namespace {

// Prints the reason and the usage text to stderr and returns 2, so bad arguments exit with a code
// apart from the bot's own 0, 3 and 4.
int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "tablebot: %s\nusage: zorvan-tool tablebot --club http://HOST:PORT --nick NICK "
                 "--password PW --table 1..10 --seat 1|2\n"
                 "                                  [--register] [--seed N] [--think-ms MS]\n"
                 "Exit 0 when the match was played out, 3 when it ended otherwise, 4 when no "
                 "seat was had.\n",
                 why.c_str());
    return 2;
}

int RunTableBot(const CommandArgs& args) {
    TableBotOptions o;
    // An option that takes a value consumes the next argument through ++i; when it is last,
    // hasValue is false and it falls through to "unknown argument".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--club" && hasValue) {
            o.Origin = args[++i];
        } else if (a == "--nick" && hasValue) {
            o.Nick = args[++i];
        } else if (a == "--password" && hasValue) {
            o.Password = args[++i];
        } else if (a == "--table" && hasValue) {
            // WholeNumber rejects any trailing text, so "3x" fails as well as 0 or 11.
            if (!WholeNumber(args[++i], o.Table) || o.Table < 1 || o.Table > 10)
                return Usage("bad table");
        } else if (a == "--seat" && hasValue) {
            if (!WholeNumber(args[++i], o.Seat) || o.Seat < 1 || o.Seat > 2)
                return Usage("bad seat");
        } else if (a == "--seed" && hasValue) {
            if (!WholeNumber(args[++i], o.Seed)) return Usage("bad seed");
        } else if (a == "--think-ms" && hasValue) {
            if (!WholeNumber(args[++i], o.ThinkMs) || o.ThinkMs < 0) return Usage("bad time");
        } else if (a == "--register") {
            o.Register = true;
        } else {
            return Usage("unknown argument " + a);
        }
    }
    // The required options are checked after the loop, so they may come in any order.
    if (o.Origin.empty() || o.Nick.empty() || o.Password.empty())
        return Usage("--club, --nick and --password are needed");

    // Qt is given only the program's name; every option has already been read above.
    ToolApplication<QCoreApplication> app;
    TableBot bot(o);
    // Stays 3 unless OnDone reports a code, so an event loop that ends any other way counts as
    // "ended otherwise".
    int code = 3;
    bot.OnLine = PrintLine;
    // Captures code and app by reference; both are locals that outlive app.exec(), where the
    // callback runs.
    bot.OnDone = [&](int c) {
        code = c;
        // What was sent last (the final score, "TOut") leaves before the program ends.
        QTimer::singleShot(200, &app, &QCoreApplication::quit);
    };
    // When Start fails, no event loop runs and the exit code is 4.
    if (!bot.Start()) return 4;
    // Returns once the quit scheduled by OnDone fires, 200 ms after the match ends.
    app.exec();
    return code;
}

const CommandRegistrar kRegistrar{
    "tablebot", "one seat of a tournament table, played by the computer", RunTableBot};

} // namespace
} // namespace zorvan::tool
