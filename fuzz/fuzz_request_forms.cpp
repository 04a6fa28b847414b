// Any bytes as a request body and as the numbers and texts in it, read as the club server reads
// them: the decoders never crash, what the game encodes decodes to itself, the number readers
// accept only what they claim to and read back what the server writes, and CP1251 text survives
// the trip through UTF-8.
#include "protocol/wire_format.h"
#include "storage/cp1251.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using namespace zorvan;

void Check(bool condition) {
    if (!condition) std::abort();
}

// The input cut into fields at its 0x00 bytes: name, value, name, value ...
wire::FormFields Fields(std::string_view bytes, bool rawNames) {
    wire::FormFields fields;
    std::string parts[2];
    int at = 0;
    for (const char c : bytes) {
        if (c == '\0') {
            if (++at == 2) {
                fields.emplace_back(std::move(parts[0]), std::move(parts[1]));
                parts[0].clear(), parts[1].clear();
                at = 0;
            }
            continue;
        }
        // The raw form writes names as they stand, so they hold none of its separators.
        if (at == 0 && rawNames && (c == '&' || c == '=' || c == '%')) continue;
        parts[at] += c;
    }
    return fields;
}

bool DigitsOnly(std::string_view text) {
    if (!text.empty() && text.front() == '-') text.remove_prefix(1);
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Bodies as they come in: every field found, and found again by its name.
    for (const auto& fields : {wire::DecodeFieldList(bytes), wire::DecodeRawBody(bytes)})
        for (const auto& [name, value] : fields) {
            const auto found = wire::FindField(fields, name);
            Check(found.has_value());
        }

    // Bodies as the game writes them.
    const auto list = Fields(bytes, false);
    Check(wire::DecodeFieldList(wire::EncodeFieldList(list)) == list || list.empty());
    const auto raw = Fields(bytes, true);
    if (!raw.empty()) Check(wire::DecodeRawBody(wire::EncodeRawBody(raw)) == raw);

    // Whole numbers: only "-" and digits, and the value's own text reads back to it.
    if (const auto n = wire::ParseInteger(bytes)) {
        Check(DigitsOnly(bytes));
        Check(wire::ParseInteger(std::to_string(*n)) == n);
    }
    if (size >= sizeof(long long)) {
        long long n = 0;
        std::memcpy(&n, data, sizeof n);
        Check(wire::ParseInteger(std::to_string(n)) == n);
    }

    // Reals: what is accepted is finite, and the server's text of it reads back to that text.
    if (const auto real = wire::ParseClientReal(bytes)) {
        Check(std::isfinite(*real));
        const std::string text = wire::ServerRealText(*real);
        const auto again = wire::ParseClientReal(text);
        Check(again.has_value() && wire::ServerRealText(*again) == text);
    }
    (void)wire::LenientReal(bytes);

    // CP1251 through UTF-8 and back: every byte but the one without a character comes back.
    std::string expected(bytes);
    for (char& c : expected)
        if (static_cast<unsigned char>(c) == 0x98) c = '?';
    Check(Utf8ToCp1251(Cp1251ToUtf8(bytes)) == expected);
    // Any bytes taken as UTF-8: at most a byte out for each byte in.
    Check(Utf8ToCp1251(bytes).size() <= size);
    return 0;
}
