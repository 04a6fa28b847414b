// zorvan-tool club show FILE | club new FILE [--label XYZ] [--russian] | club add FILE NAME
// PASSWORD
#include "storage/club.h"
#include "storage/cp1251.h"
#include "tools/command.h"

#include <cstdio>
#include <filesystem>

namespace zorvan::tool {
namespace {

int Usage() {
    std::fprintf(stderr, "usage: zorvan-tool club show FILE\n"
                         "       zorvan-tool club new FILE [--label XYZ] [--russian]\n"
                         "       zorvan-tool club add FILE NAME PASSWORD\n");
    return 2;
}

// Gives the word printed after "check="; the empty string is returned only for a value outside the
// four listed statuses.
const char* StatusText(ClubStatus status) {
    switch (status) {
    case ClubStatus::Ok:
        return "ok";
    case ClubStatus::Missing:
        return "missing";
    case ClubStatus::Malformed:
        return "malformed";
    case ClubStatus::Invalid:
        return "invalid (check sums or marker line)";
    }
    return "";
}

// Returns 0 only for an Ok file and 1 otherwise; a Missing or Malformed file stops after its
// message, while an Invalid one still prints the Russian mark, the raw lines and the members.
int Show(const std::string& file) {
    const ClubCheckResult check = CheckClubFile(file);
    std::printf("check=%s\n", StatusText(check.status));
    if (check.status != ClubStatus::Ok)
        std::printf("message=%s\n",
                    ClubCheckMessage(check, file, [](const std::string& s) { return s; }).c_str());
    if (check.status == ClubStatus::Missing || check.status == ClubStatus::Malformed) return 1;
    // Writability and label are printed only for an Ok file.
    if (check.status == ClubStatus::Ok)
        std::printf("writable=%s\nlabel=%s\n", check.badAttributes ? "no" : "yes",
                    Cp1251ToUtf8(check.label).c_str());
    std::printf("russian=%s\n", check.russianMark ? "yes" : "no");
    // Raw lines are numbered from 1 and converted from CP1251 to UTF-8 for the terminal.
    for (int n = 1; n <= kClubLineCount; ++n)
        std::printf("line %2d: %s\n", n,
                    Cp1251ToUtf8(check.lines[static_cast<std::size_t>(n - 1)]).c_str());
    for (int position = 1; position <= kMemberRows; ++position) {
        // A position for which LoadMember yields nothing is reported as free rather than as an
        // error.
        const auto member = LoadMember(check.lines, position);
        if (!member) {
            std::printf("member %d: free\n", position);
            continue;
        }
        std::printf("member %d: name=\"%s\" rating=%.6f games=%d score=%d password=\"%s\"\n",
                    position, Cp1251ToUtf8(member->name).c_str(), member->rating, member->games,
                    member->score, Cp1251ToUtf8(member->password).c_str());
    }
    return check.status == ClubStatus::Ok ? 0 : 1;
}

// Options are read from index 2, after the subcommand and the file; the label defaults to "zdo"
// and is stored in CP1251, and "--label" as the last argument falls to the usage message.
int New(const CommandArgs& args) {
    std::string label = "zdo";
    bool russian = false;
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--russian")
            russian = true;
        else if (args[i] == "--label" && i + 1 < args.size())
            label = Utf8ToCp1251(args[++i]);
        else
            return Usage();
    }
    if (!WriteClubFile(args[1], NewClubFile(label, russian))) {
        std::fprintf(stderr, "cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

// A member with no games yet, for scripts that need one in the club.
int Add(const CommandArgs& args) {
    // The new row has rating 0, no games and score 0; name and password are converted to CP1251
    // before the row is built.
    const std::string row = MemberRow(Utf8ToCp1251(args[2]), 0.0, 0, 0, Utf8ToCp1251(args[3]));
    if (!InsertMember(std::filesystem::path(args[1]), row)) {
        std::fprintf(stderr, "cannot add to %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

// Chooses the subcommand by its name and argument count: show and add take exact counts, while new
// takes any options after the file.
int RunClub(const CommandArgs& args) {
    if (args.size() == 2 && args[0] == "show") return Show(args[1]);
    if (args.size() >= 2 && args[0] == "new") return New(args);
    if (args.size() == 4 && args[0] == "add") return Add(args);
    return Usage();
}

const CommandRegistrar kRegistrar{"club", "show a club file, or write a fresh one", RunClub};

} // namespace
} // namespace zorvan::tool
