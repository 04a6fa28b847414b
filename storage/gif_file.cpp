/*
 * Builds the name of a saved GIF picture from a local time, creates the "GIFGame" folder under the
 * program folder, and finds a name there that is not yet taken.
 */
#include "storage/gif_file.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

namespace zorvan {

std::string GifFileName(const LocalTime& t) {
    char name[64];
    // Clamping keeps each field within its printed width, so the name always fits the buffer.
    std::snprintf(name, sizeof name, "%04d.%02d.%02d-%02d.%02d.%02d.gif",
                  std::clamp(t.year, 0, 9999), std::clamp(t.month, 0, 99), std::clamp(t.day, 0, 99),
                  std::clamp(t.hour, 0, 99), std::clamp(t.minute, 0, 99),
                  std::clamp(t.second, 0, 99));
    return name;
}

std::filesystem::path GifFolder(const std::string& programFolder) {
    const std::filesystem::path folder = std::filesystem::path(programFolder) / "GIFGame";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return folder;
}

std::filesystem::path FreeGifPath(const std::filesystem::path& folder, const std::string& name) {
    std::error_code ec;
    std::filesystem::path file = folder / name;
    const std::string stem = std::filesystem::path(name).stem().string();
    // If "a.gif" is taken, "a-2.gif" and then "a-3.gif" are tried; after "a-999.gif" that name is
    // returned even if it exists.
    for (int k = 2; std::filesystem::exists(file, ec) && k < 1000; ++k)
        file = folder / (stem + "-" + std::to_string(k) + ".gif");
    return file;
}

} // namespace zorvan
