/*
 * Reads the program's arguments once into a CommandLine record. A Parser bundles a
 * QCommandLineParser with every option the game knows. ParseCommandLine either stops early with an
 * action and its text (help, version or an error) or copies each option into ProgramOptions. The
 * early stops are tried in a fixed order (a parse failure, help, version, a stray positional
 * argument, a bad seed), and the first that applies wins. MayHoldWindowSystemOptions works apart
 * from the parser and only looks for single-dash arguments.
 */
#include "app/command_line.h"

#include "kit/stall_watch.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace zorvan {
namespace {

// The options are members so they live as long as the parser that holds references to them.
// `parser` is declared before `help` and `version` because members are built in declaration order,
// and the constructor's initialisers call into `parser`.
struct Parser {
    QCommandLineParser parser;
    QCommandLineOption help, version;
    QCommandLineOption dataDir{QStringLiteral("data-dir"),
                               QStringLiteral("Keep the settings, club and history files in DIR."),
                               QStringLiteral("DIR")};
    QCommandLineOption seed{QStringLiteral("seed"),
                            QStringLiteral("Shuffle every deal of the run from the number N."),
                            QStringLiteral("N")};
    QCommandLineOption noFlights{QStringLiteral("no-flights"),
                                 QStringLiteral("Cards jump to their place instead of flying.")};
    QCommandLineOption match{QStringLiteral("match"),
                             QStringLiteral("Skip the intro and the menu: play a match as Mr.X.")};
    QCommandLineOption traceMenu{
        QStringLiteral("trace-menu"),
        QStringLiteral(
            "Print the member list whenever the menu is drawn, each deal as it begins, and what "
            "the history view shows (for scripts).")};
    QCommandLineOption noPauses{QStringLiteral("no-pauses"),
                                QStringLiteral("Skip the fixed waits of the table (for scripts).")};
    QCommandLineOption clubServer{
        QStringLiteral("club-server"),
        QStringLiteral("Use the club's services at URL (http://HOST:PORT)."),
        QStringLiteral("URL")};
    QCommandLineOption traceAccount{
        QStringLiteral("trace-account"),
        QStringLiteral("Print where the account window's controls lie (for scripts).")};

    QCommandLineOption duelHost{
        QStringLiteral("duel-host"),
        QStringLiteral("Host a duel on PORT of 127.0.0.1 without the menu (0: a free port)."),
        QStringLiteral("PORT")};
    QCommandLineOption duelGuest{QStringLiteral("duel-guest"),
                                 QStringLiteral("Join the duel at A.B.C.D:PORT without the menu."),
                                 QStringLiteral("ADDRESS")};
    QCommandLineOption name{QStringLiteral("name"),
                            QStringLiteral("The player's name in such a duel (Mr.X)."),
                            QStringLiteral("NAME")};
    QCommandLineOption traceDuel{QStringLiteral("trace-duel"),
                                 QStringLiteral("Print the duel's events (for scripts).")};
    QCommandLineOption traceChat{
        QStringLiteral("trace-chat"),
        QStringLiteral("Print the chat's and the news' events and places (for scripts).")};
    QCommandLineOption traceTable{
        QStringLiteral("trace-table"),
        QStringLiteral(
            "Print the tournament window's seats and the table's events (for scripts).")};
    // The stall threshold kStallTraceMs is written into the help text, so the description always
    // matches the limit in use.
    QCommandLineOption traceStalls{
        QStringLiteral("trace-stalls"),
        QStringLiteral("Print on standard error each time the window stood still for more than "
                       "%1 ms, and the longest such time (for scripts).")
            .arg(kStallTraceMs)};

    // An option left out of this list is not recognised: giving it on the command line makes parse
    // fail with an unknown-option error.
    Parser() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(QStringLiteral("Zorvan-Duo, a card game for two."));
        parser.addOptions({dataDir, seed, noFlights, match, traceMenu, noPauses, clubServer,
                           traceAccount, duelHost, duelGuest, name, traceDuel, traceChat,
                           traceTable, traceStalls});
    }

    // The option's value as UTF-8, when it is given.
    std::optional<std::string> Value(const QCommandLineOption& option) const {
        // An absent option gives nullopt, but an option given with an empty value gives an engaged
        // empty string.
        if (!parser.isSet(option)) return std::nullopt;
        return parser.value(option).toStdString();
    }
};

// Ends the reading: what the program does instead of running, and the text it shows.
CommandLine& Answer(CommandLine& line, CommandLine::Action what, QString text) {
    // Options keep their defaults, and the same record is returned so that a caller can stop with
    // a single return statement.
    line.Do = what;
    line.Text = std::move(text);
    return line;
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    Parser p;
    CommandLine line;
    using Action = CommandLine::Action;
    // parse, not process, so a bad argument comes back as kError with the parser's text instead of
    // the parser ending the program itself.
    if (!p.parser.parse(arguments)) return Answer(line, Action::kError, p.parser.errorText());
    // Help is checked before version, so "--help --version" prints only the help.
    if (p.parser.isSet(p.help)) return Answer(line, Action::kHelp, p.parser.helpText());
    if (p.parser.isSet(p.version))
        return Answer(line, Action::kVersion,
                      QCoreApplication::applicationName() + u' ' +
                          QCoreApplication::applicationVersion() + u'\n');
    // Only the first stray argument is named, even when there are several.
    if (!p.parser.positionalArguments().isEmpty())
        return Answer(line, Action::kError,
                      QStringLiteral("Unexpected argument: ") +
                          p.parser.positionalArguments().first());
    ProgramOptions& o = line.Options;
    // The seed is read in base 10. "--seed 42" gives 42, while "--seed abc" leaves ok false and
    // ends the reading with an error that quotes the given text.
    if (p.parser.isSet(p.seed)) {
        bool ok = false;
        o.Window.Seed = p.parser.value(p.seed).toULongLong(&ok);
        if (!ok)
            return Answer(line, Action::kError,
                          QStringLiteral("--seed takes a whole number, not: ") +
                              p.parser.value(p.seed));
    }
    // Without --data-dir, DataDir stays unset.
    if (const auto dir = p.Value(p.dataDir)) o.DataDir = *dir;
    o.Window.FlightsOff = p.parser.isSet(p.noFlights);
    o.StraightMatch = p.parser.isSet(p.match);
    o.TraceMenu = p.parser.isSet(p.traceMenu);
    o.Window.NoPauses = p.parser.isSet(p.noPauses);
    // The server, host port and guest address are kept as given text; nothing here checks their
    // form.
    o.ClubServer = p.Value(p.clubServer);
    o.TraceAccount = p.parser.isSet(p.traceAccount);
    o.DuelHost = p.Value(p.duelHost);
    o.DuelGuest = p.Value(p.duelGuest);
    // Without --name, the duel keeps the record's default name.
    o.DuelName = p.Value(p.name).value_or(o.DuelName);
    o.TraceDuel = p.parser.isSet(p.traceDuel);
    o.TraceChat = p.parser.isSet(p.traceChat);
    o.TraceTable = p.parser.isSet(p.traceTable);
    o.TraceStalls = p.parser.isSet(p.traceStalls);
    return line;
}

// arguments.mid(1) skips the program's name. "-platform" or "-x" counts, but "--seed" and a lone
// "-" do not. Any single-dash argument makes this true, even one that belongs to no window system.
bool MayHoldWindowSystemOptions(const QStringList& arguments) {
    for (const QString& a : arguments.mid(1))
        if (a.size() > 1 && a[0] == u'-' && a[1] != u'-') return true;
    return false;
}

} // namespace zorvan
