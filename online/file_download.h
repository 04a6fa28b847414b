#pragma once
// A large file fetched over HTTP straight into a file, for a worker thread: its own libcurl
// handle, progress reported as it comes, and a stop on request. No Qt.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace zorvan {

enum class DownloadOutcome {
    Done,
    NoConnection, // refused, unreachable, unknown host
    HttpStatus,   // the server answered with a status of 400 or more
    Cut,          // the transfer stopped before the end the server announced, or stalled
    TooLarge,     // beyond the limit the caller gave
    Stopped,      // the progress callback asked to stop
    FileError,    // the file could not be written
};

// Called with the bytes received and the size announced (0 while unknown); returning false stops
// the transfer.
using DownloadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

// GETs `address` (routed like every club address) into `file`, which is created or emptied
// first. On any outcome but Done the file may hold part of the reply: the caller removes it.
DownloadOutcome DownloadToFile(const std::string& address, const std::filesystem::path& file,
                               std::int64_t maxBytes, const DownloadProgress& progress);

} // namespace zorvan
