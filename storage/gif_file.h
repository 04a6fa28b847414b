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

// `name` in `folder`, or "<stem>-2.gif", "<stem>-3.gif"... when that file is already there, so
// that two recordings of one second never overwrite each other.
std::filesystem::path FreeGifPath(const std::filesystem::path& folder, const std::string& name);

} // namespace zorvan
