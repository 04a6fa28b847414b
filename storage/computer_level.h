#pragma once
// How hard the computer plays. The choice lives in a one-line file of its own beside the
// settings file, so that the settings file keeps its layout: "standard" or "strong".
#include <filesystem>

namespace zorvan {

enum class ComputerLevel {
    kStandard, // the default: the card choice every other part of the program is built around
    kStrong,   // more and better-weighed samples, still quick enough to answer at once
};

inline constexpr const char* kComputerLevelFileName = "strength.ini";

// The level in `file`. A missing, unreadable or garbled file is the standard level, never a
// failure: the choice is a convenience, not data worth refusing to start over.
ComputerLevel ReadComputerLevel(const std::filesystem::path& file);

// Replaces `file` with the level's line; false when it could not be written.
bool WriteComputerLevel(const std::filesystem::path& file, ComputerLevel level);

} // namespace zorvan
