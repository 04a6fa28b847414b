// zorvan-tool settings show FILE: every field of the settings record loaded from FILE, one
// "Name=value" a line. The remote configuration is not fetched.
// zorvan-tool settings new FILE [Name=value...]: a settings file of the defaults with a few
// fields changed (those a test run needs).
#include "storage/cp1251.h"
#include "storage/settings.h"
#include "tools/command.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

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

int NewSettings(const CommandArgs& args) {
    Settings s;
    LoadSettings(s, args[1] + ".none"); // the defaults of a first start
    // The world top ten lines as the program has them once it has run, so that the file loads
    // to its end.
    if (s.WorldTopTenPath.empty()) s.WorldTopTenPath = kBuiltInWorldTopTenPath;
    if (s.WorldNick.empty()) s.WorldNick = "Incognito";
    if (s.CountryCode.size() != 5) s.CountryCode = "1-001";
    if (s.City.empty()) s.City = "Moscow";
    if (s.Sex.empty()) s.Sex = "M";
    const std::pair<const char*, int*> numbers[] = {{"GifSource", &s.GifSource},
                                                    {"GifFrameDelay", &s.GifFrameDelay},
                                                    {"AuxWindowStyle", &s.AuxWindowStyle},
                                                    {"Language", &s.Language},
                                                    {"WindowMode", &s.WindowMode}};
    const std::pair<const char*, bool*> flags[] = {{"SaveGamesAsGif", &s.SaveGamesAsGif},
                                                   {"AuxWindowCustom", &s.AuxWindowCustom},
                                                   {"SaluteButtons", &s.SaluteButtons},
                                                   {"MultiplayerMode", &s.MultiplayerMode},
                                                   {"OrderMode", &s.OrderMode}};
    const std::pair<const char*, std::string*> texts[] = {{"WorldNick", &s.WorldNick},
                                                          {"City", &s.City}};
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        const std::size_t eq = a.find('=');
        const std::string name = a.substr(0, eq);
        const int value = eq == std::string::npos ? 0 : std::atoi(a.c_str() + eq + 1);
        bool known = false;
        for (const auto& [n, field] : numbers)
            if (name == n) *field = value, known = true;
        for (const auto& [n, field] : flags)
            if (name == n) *field = value != 0, known = true;
        for (const auto& [n, field] : texts)
            if (name == n && eq != std::string::npos) *field = a.substr(eq + 1), known = true;
        if (!known) {
            std::fprintf(stderr, "unknown setting %s\n", name.c_str());
            return 2;
        }
    }
    const std::string error = SaveSettings(s, args[1]);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

int RunSettings(const CommandArgs& args) {
    if (args.size() >= 2 && args[0] == "new") return NewSettings(args);
    if (args.size() != 2 || args[0] != "show") {
        std::fprintf(stderr, "usage: zorvan-tool settings show FILE\n"
                             "       zorvan-tool settings new FILE [Name=value...]\n");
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
