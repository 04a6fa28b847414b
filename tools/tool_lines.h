#pragma once
// What the long-running sub-commands share: whole-number options and one flushed line per event,
// so that a script reading their output sees each line as it happens.
#include <charconv>
#include <cstdio>
#include <string>

namespace zorvan::tool {

template <typename T> bool WholeNumber(const std::string& text, T& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc{} && end == text.data() + text.size();
}

inline void PrintLine(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace zorvan::tool
