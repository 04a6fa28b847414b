#pragma once
// The game's command line, read once at start into one options record.
#include "table/form1.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>
#include <string>

namespace zorvan {

struct ProgramOptions {
    WindowOptions Window; // the shuffle seed and the flights; the data folder once settled
    std::optional<std::filesystem::path> DataDir;
    bool StraightMatch = false; // no intro and menu: straight into a match as "Mr.X"
    bool TraceMenu = false;     // the member list on standard output whenever the menu is drawn
    std::optional<std::string> ClubServer; // the club's services on another server
    bool TraceAccount = false;             // the account window's control places on standard output
    // A duel without the menu, as if a new player DuelName had confirmed the Welcome dialog:
    // hosting on a port of 127.0.0.1 (0: a free one) or joining A.B.C.D:PORT.
    std::optional<std::string> DuelHost;
    std::optional<std::string> DuelGuest;
    std::string DuelName = "Mr.X";
    bool TraceDuel = false;  // the duel's events on standard output
    bool TraceChat = false;  // the chat's and the news' events on standard output
    bool TraceTable = false; // the tournament's seats and the table's events on standard output
    bool TraceStalls = false; // how long the window's event loop stood still, on standard error
};

struct CommandLine {
    enum class Action { kRun, kHelp, kVersion, kError };
    Action Do = Action::kRun;
    ProgramOptions Options;
    QString Text; // the help, the version line or what was wrong
};

// `arguments` as QCoreApplication gives them, the program's name first.
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether an argument may be one of the window system's own options (a single dash, such as
// "-platform"), which QApplication takes off the list before the program reads it.
bool MayHoldWindowSystemOptions(const QStringList& arguments);

} // namespace zorvan
