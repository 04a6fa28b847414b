// Any bytes as a settings file: no crash, and a file that loads completely comes back the same
// after a save.
#include "storage/file_io.h"
#include "storage/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvan;
    Settings first;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (ReadSettingsText(first, bytes) != SettingsLoadEnd::Complete) return 0;
    const std::vector<std::string> lines = SettingsLines(first);
    if (lines.size() != kSettingsLines) std::abort();
    Settings second;
    if (ReadSettingsText(second, JoinLines(lines)) != SettingsLoadEnd::Complete) std::abort();
    if (SettingsFields(first) != SettingsFields(second)) std::abort();
    return 0;
}
