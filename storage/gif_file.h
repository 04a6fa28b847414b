#pragma once
// Names of the GIF recordings of games.
#include "storage/local_time.h"

#include <filesystem>
#include <string>

namespace zorvan {

// "2026.12.12-15.30.05.gif"
std::string GifFileName(const LocalTime& when);

// "<folder>GIFGame/", created when missing; empty when it cannot be created.
std::filesystem::path GifFolder(const std::string& programFolder);

} // namespace zorvan
