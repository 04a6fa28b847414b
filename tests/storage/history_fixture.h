#pragma once
// History files as the program writes them, for the tests of every layer that reads them.
#include "storage/file_io.h"
#include "storage/history.h"

#include <string>
#include <vector>

namespace zorvan::testing_support {

// A valid history file holding `records`, all written at one fixed moment.
inline std::string ValidHistoryFile(const std::vector<HisStr>& records) {
    const LocalTime when{2026, 12, 5, 9, 7, 0};
    std::vector<std::string> lines;
    for (const HisStr& r : records)
        lines.push_back(HistoryRecordLine(r, when));
    lines.push_back(HistoryEndLine());
    lines.push_back(HistoryTotalsLine(lines));
    return JoinLines(lines);
}

} // namespace zorvan::testing_support
