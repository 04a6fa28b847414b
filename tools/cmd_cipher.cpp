// zorvan-tool cipher enc|dec KEY TEXT: the program's text cipher. KEY is 0..65535 or one of the
// family names "service" and "password". Text is UTF-8 on the command line, CP1251 inside.
#include "storage/cipher.h"
#include "storage/cp1251.h"
#include "storage/file_io.h"
#include "tools/command.h"

#include <cstdio>
#include <optional>

namespace zorvan::tool {
namespace {

std::optional<std::uint16_t> ParseKey(const std::string& text) {
    if (text == "service") return kServiceKey;
    if (text == "password") return kPasswordKey;
    const auto n = ParseDecimal(text);
    if (!n || *n < 0 || *n > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
}

int RunCipher(const CommandArgs& args) {
    const auto key = args.size() == 3 ? ParseKey(args[1]) : std::nullopt;
    if (!key || (args[0] != "enc" && args[0] != "dec")) {
        std::fprintf(stderr, "usage: zorvan-tool cipher enc|dec KEY TEXT\n"
                             "  KEY: 0..65535, \"service\" or \"password\"\n");
        return 2;
    }
    const std::string out = args[0] == "enc" ? EncipherText(Utf8ToCp1251(args[2]), *key)
                                             : Cp1251ToUtf8(DecipherText(args[2], *key));
    std::printf("%s\n", out.c_str());
    return 0;
}

const CommandRegistrar kRegistrar{"cipher", "encipher or decipher a text with a key", RunCipher};

} // namespace
} // namespace zorvan::tool
