/*
 * Provides the line, file and number helpers behind the program's text files. Reading checks for a
 * regular file within a size cap before loading it whole. Writing goes through a temporary file
 * named with the process id, then fsync, rename and a sync of the folder. RemoveStaleTempFiles
 * clears the temporary files of writers that died, recognising them by that same ".tmp<pid>"
 * ending. The other functions are small formatting and arithmetic helpers with no shared state.
 */
#include "storage/file_io.h"

#include <fstream>
#include <limits>
#include <system_error>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvan {
namespace {

// No file of the program comes near this; a bigger one is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

} // namespace

std::vector<std::string> SplitLines(std::string_view text, std::size_t limit) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Scanning stops once `limit` lines are taken, so the rest of the text is never copied.
    for (std::size_t i = 0; i < text.size() && lines.size() < limit; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines.emplace_back(text.substr(start, i - start));
        // CR LF counts as one end: "a\r\n\r\nb" gives "a", "" and "b".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A text that ends with a line end leaves start at its size, so no empty last line is added.
    if (start < text.size() && lines.size() < limit) lines.emplace_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    std::size_t size = 0;
    for (const auto& line : lines)
        size += line.size() + 2;
    out.reserve(size);
    for (const auto& line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The file may shrink between the size check and the read, so the string is cut to what was
    // actually read.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return bytes;
}

namespace {

// A link is written through: replacing it would leave its target with the old contents.
std::filesystem::path ThroughLinks(std::filesystem::path file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int hop = 0; hop < 16 && fs::is_symlink(file, ec); ++hop) {
        fs::path target = fs::read_symlink(file, ec);
        if (ec) break;
        // A relative target is resolved against the link's folder; the 16-hop bound stops a loop
        // of links.
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return file;
}

bool SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

constexpr std::string_view kTempMark = ".tmp";

} // namespace

bool WriteFileReplacing(const std::filesystem::path& link, std::string_view bytes, bool ownerOnly) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = ThroughLinks(link);
    fs::path temp = file;
    // The process id in the name keeps concurrent writers of one file apart, and lets
    // RemoveStaleTempFiles tell whether the writer still runs.
    temp += std::string(kTempMark) + std::to_string(::getpid());
    // Created with its final mode, so that no one else can open it even while it is written.
    const int fd =
        ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0666);
    if (fd < 0) return false;
    bool written = !ownerOnly || ::fchmod(fd, 0600) == 0; // a stale file keeps its old mode
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write is retried, and a short write continues from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // The bytes reach the disk before the name does, so a crash leaves the old file or the new.
    if (written && ::fsync(fd) != 0) written = false;
    if (::close(fd) != 0) written = false;
    if (!written) {
        fs::remove(temp, ec);
        return false;
    }
    const auto old = fs::status(file, ec);
    // Without ownerOnly, the new file takes the old file's permissions instead of 0666 as reduced
    // by the umask.
    if (!ownerOnly && !ec && fs::exists(old)) fs::permissions(temp, old.permissions(), ec);
    fs::rename(temp, file, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return SyncFolder(file.parent_path());
}

int RemoveStaleTempFiles(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t mark = name.rfind(kTempMark);
        if (mark == std::string::npos || mark == 0) continue;
        const std::string_view digits = std::string_view(name).substr(mark + kTempMark.size());
        // At most nine digits keeps the parsed value within pid_t; "Zorvan2.clb.tmp4321" gives pid
        // 4321.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const auto pid = static_cast<pid_t>(*ParseDecimal(digits));
        std::error_code kind;
        if (pid <= 0 || pid == ::getpid() || !it->is_regular_file(kind)) continue;
        // Only a process that is gone left it for good; a live one may still be writing.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        if (fs::remove(it->path(), kind)) ++removed;
    }
    return removed;
}

std::optional<long long> ParseDecimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 10;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        // Digits past the limit are still checked but no longer added, so the value stops near the
        // maximum instead of overflowing.
        if (value < kLimit) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

std::string PadRight(std::string_view text, std::size_t width, char pad) {
    std::string out(text.substr(0, width));
    out.resize(width, pad);
    return out;
}

std::string PadLeft(std::string_view text, std::size_t width, char pad) {
    if (text.size() >= width) return std::string(text.substr(0, width));
    return std::string(width - text.size(), pad) + std::string(text);
}

std::string OneLine(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n') c = ' ';
    return out;
}

long long DivRoundHalfEven(long long n, long long d) {
    if (d < 0) {
        n = -n;
        d = -d;
    }
    long long q = n / d;
    long long r = n % d;
    // C++ division truncates toward zero; this turns it into floor division, with r in 0..d-1. For
    // -7/2, q -3 and r -1 become q -4 and r 1.
    if (r < 0) {
        r += d;
        --q;
    }
    // For -7/2, 2r equals d and q = -4 is even, so -3.5 gives -4; for 7/2, q = 3 is odd, so 3.5
    // gives 4.
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    return q;
}

} // namespace zorvan
