#include "app/command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>

namespace zorvan {
namespace {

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
            "Print the member list whenever the menu is drawn, and what the history view shows "
            "(for scripts).")};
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

    Parser() : help(parser.addHelpOption()), version(parser.addVersionOption()) {
        parser.setApplicationDescription(QStringLiteral("Zorvan-Duo, a card game for two."));
        parser.addOptions({dataDir, seed, noFlights, match, traceMenu, noPauses, clubServer,
                           traceAccount, duelHost, duelGuest, name, traceDuel, traceChat,
                           traceTable});
    }
};

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
    Parser p;
    CommandLine line;
    if (!p.parser.parse(arguments)) {
        line.Do = CommandLine::Action::kError;
        line.Text = p.parser.errorText();
        return line;
    }
    if (p.parser.isSet(p.help)) {
        line.Do = CommandLine::Action::kHelp;
        line.Text = p.parser.helpText();
        return line;
    }
    if (p.parser.isSet(p.version)) {
        line.Do = CommandLine::Action::kVersion;
        line.Text = QCoreApplication::applicationName() + u' ' +
                    QCoreApplication::applicationVersion() + u'\n';
        return line;
    }
    if (!p.parser.positionalArguments().isEmpty()) {
        line.Do = CommandLine::Action::kError;
        line.Text =
            QStringLiteral("Unexpected argument: ") + p.parser.positionalArguments().first();
        return line;
    }
    ProgramOptions& o = line.Options;
    if (p.parser.isSet(p.seed)) {
        bool ok = false;
        o.Window.Seed = p.parser.value(p.seed).toULongLong(&ok);
        if (!ok) {
            line.Do = CommandLine::Action::kError;
            line.Text =
                QStringLiteral("--seed takes a whole number, not: ") + p.parser.value(p.seed);
            return line;
        }
    }
    if (p.parser.isSet(p.dataDir)) o.DataDir = p.parser.value(p.dataDir).toStdString();
    o.Window.FlightsOff = p.parser.isSet(p.noFlights);
    o.StraightMatch = p.parser.isSet(p.match);
    o.TraceMenu = p.parser.isSet(p.traceMenu);
    o.NoPauses = p.parser.isSet(p.noPauses);
    if (p.parser.isSet(p.clubServer)) o.ClubServer = p.parser.value(p.clubServer).toStdString();
    o.TraceAccount = p.parser.isSet(p.traceAccount);
    if (p.parser.isSet(p.duelHost)) o.DuelHost = p.parser.value(p.duelHost).toStdString();
    if (p.parser.isSet(p.duelGuest)) o.DuelGuest = p.parser.value(p.duelGuest).toStdString();
    if (p.parser.isSet(p.name)) o.DuelName = p.parser.value(p.name).toStdString();
    o.TraceDuel = p.parser.isSet(p.traceDuel);
    o.TraceChat = p.parser.isSet(p.traceChat);
    o.TraceTable = p.parser.isSet(p.traceTable);
    return line;
}

bool MayHoldWindowSystemOptions(const QStringList& arguments) {
    for (const QString& a : arguments.mid(1))
        if (a.size() > 1 && a[0] == u'-' && a[1] != u'-') return true;
    return false;
}

} // namespace zorvan
