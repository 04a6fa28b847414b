#pragma once
// Whole-file reading and writing of the program's text files: CP1251 bytes, one value per line.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvan {

// Lines end at CR LF, a lone LF or a lone CR; a last line without an end still counts, and an
// end after the last line does not start an empty one.
// At most `limit` lines are returned.
std::vector<std::string> SplitLines(std::string_view text,
                                    std::size_t limit = static_cast<std::size_t>(-1));

// Each line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The whole file, or nothing when it cannot be read (or is beyond any size the program writes).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

// Writes a temporary file beside `file` and renames it over `file`, so that a failed write
// leaves the old file as it was; the file and then its folder are synced, so that success means
// the bytes are on the disk. A symbolic link is written through to its target. An existing file
// keeps its permissions, unless `ownerOnly` asks for a file that only its owner may read or write.
bool WriteFileReplacing(const std::filesystem::path& file, std::string_view bytes,
                        bool ownerOnly = false);

// Removes the temporary files ("<name>.tmp<pid>") that a killed writer left in `folder`: only
// those whose process no longer exists. Returns how many went.
int RemoveStaleTempFiles(const std::filesystem::path& folder);

// The decimal integer that the whole text spells (an optional sign, then digits only); huge
// values saturate rather than wrap.
std::optional<long long> ParseDecimal(std::string_view text);

// `text` cut to `width` or padded with `pad` on the right (left pads on the left).
std::string PadRight(std::string_view text, std::size_t width, char pad = ' ');
std::string PadLeft(std::string_view text, std::size_t width, char pad = ' ');

// Line ends inside a value would shift every later line of a file: they become blanks.
std::string OneLine(std::string_view text);

// n / d rounded to the nearest integer, halves to the even neighbour; d may be negative.
long long DivRoundHalfEven(long long n, long long d);

} // namespace zorvan
