// zorvan-tool history show FILE: the check result and the records of a history file.
#include "storage/cp1251.h"
#include "storage/history.h"
#include "tools/command.h"

#include <cstdio>

namespace zorvan::tool {
namespace {

// Returns 2 on a wrong call, otherwise prints the check verdict and the record count, then one
// "|"-separated row per stored line, and exits 1 when the check found the file invalid, so a
// script can tell a bad file from a bad call.
int RunHistory(const CommandArgs& args) {
    if (args.size() != 2 || args[0] != "show") {
        std::fprintf(stderr, "usage: zorvan-tool history show FILE\n");
        return 2;
    }
    const HistoryCheck check = ReadHistoryFile(args[1]);
    std::printf("check=%s\nrecords=%d\n", check.valid ? "valid" : "invalid", check.records);
    for (const auto& line : check.lines) {
        const HistoryRow row = ParseHistoryRecord(line);
        // Only the player field goes through Cp1251ToUtf8; the other fields are printed as stored.
        std::printf("%s|%s|%s|%s|%s|%s|%s\n", row.time.c_str(), row.date.c_str(),
                    Cp1251ToUtf8(row.player).c_str(), row.games.c_str(), row.result.c_str(),
                    row.rating.c_str(), row.type.c_str());
    }
    return check.valid ? 0 : 1;
}

const CommandRegistrar kRegistrar{"history", "show the records of a history file", RunHistory};

} // namespace
} // namespace zorvan::tool
