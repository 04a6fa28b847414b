// Any bytes as a history file: the reader never crashes, and a valid file with one more record
// appended the program's way is valid with one more record.
#include "storage/file_io.h"
#include "storage/history.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    HistoryCheck check = ReadHistoryText(bytes);
    if (!check.valid) return 0;
    for (const auto& line : check.lines)
        (void)ParseHistoryRecord(line);
    HisStr record;
    record.HName = std::string(bytes.substr(0, 60));
    record.HRes = static_cast<int>(size) - 500;
    record.HRei = static_cast<double>(size) / 7.0 - 50;
    record.Ac = static_cast<int>(size % 4);
    std::vector<std::string> lines = std::move(check.lines);
    lines.push_back(HistoryRecordLine(record, LocalTime{}));
    lines.push_back(HistoryEndLine());
    lines.push_back(HistoryTotalsLine(lines));
    const HistoryCheck again = ReadHistoryText(JoinLines(lines));
    if (!again.valid || again.records != check.records + 1) std::abort();
    return 0;
}
