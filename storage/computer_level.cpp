/*
 * Reads and writes the computer's level as one word on one line, using the shared whole-file
 * helpers; any problem reading the file gives the standard level.
 */
#include "storage/computer_level.h"

#include "storage/file_io.h"

#include <string_view>

namespace zorvan {

namespace {

constexpr std::string_view kStandardWord = "standard";
constexpr std::string_view kStrongWord = "strong";

} // namespace

ComputerLevel ReadComputerLevel(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) return ComputerLevel::kStandard;
    // Asking for at most two lines is enough to tell exactly one line from more.
    const std::vector<std::string> lines = SplitLines(*text, 2);
    // The one line the program writes, blanks around it forgiven; anything else is not trusted.
    if (lines.size() != 1) return ComputerLevel::kStandard;
    std::string_view word = lines[0];
    const std::size_t first = word.find_first_not_of(" \t");
    if (first == std::string_view::npos) return ComputerLevel::kStandard;
    // E.g. "  strong \t" has first 2 and last 7, giving "strong"; any other word, "Strong"
    // included, is the standard level.
    word = word.substr(first, word.find_last_not_of(" \t") - first + 1);
    return word == kStrongWord ? ComputerLevel::kStrong : ComputerLevel::kStandard;
}

bool WriteComputerLevel(const std::filesystem::path& file, ComputerLevel level) {
    const std::string_view word = level == ComputerLevel::kStrong ? kStrongWord : kStandardWord;
    return WriteFileReplacing(file, JoinLines({std::string(word)}));
}

} // namespace zorvan
