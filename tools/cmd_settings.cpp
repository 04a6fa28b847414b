// zorvan-tool settings show FILE: every field of the settings record loaded from FILE, one
// "Name=value" a line. The remote configuration is not fetched.
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "tools/command.h"

#include <cstdio>

namespace zorvan::tool {
namespace {

const char* EndText(SettingsLoadEnd end) {
    switch (end) {
    case SettingsLoadEnd::NoFile:
        return "no file: defaults";
    case SettingsLoadEnd::TooShort:
        return "fewer than 35 lines: defaults";
    case SettingsLoadEnd::Stopped:
        return "loading stopped at a line that failed its condition";
    case SettingsLoadEnd::Complete:
        return "complete";
    }
    return "";
}

int RunSettings(const CommandArgs& args) {
    if (args.size() != 2 || args[0] != "show") {
        std::fprintf(stderr, "usage: zorvan-tool settings show FILE\n");
        return 2;
    }
    Settings settings;
    const SettingsLoadEnd end = LoadSettings(settings, args[1]);
    std::fprintf(stderr, "%s: %s\n", args[1].c_str(), EndText(end));
    for (const auto& [name, value] : SettingsFields(settings))
        std::printf("%s=%s\n", name.c_str(), Cp1251ToUtf8(value).c_str());
    return 0;
}

const CommandRegistrar kRegistrar{"settings", "show the settings record read from a file",
                                  RunSettings};

} // namespace
} // namespace zorvan::tool
