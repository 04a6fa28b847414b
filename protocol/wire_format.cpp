/*
 * Implements the shared text formats: replies split into '$'-led records and separator-delimited
 * fields, and reals written and parsed in the client's and server's styles. Form bodies are
 * encoded either as percent-encoded field lists or as raw CP1251 bodies, and account fields are
 * checked byte by byte. SplitForm decodes both body kinds, differing only in whether '+' is a
 * blank, and ParseDecimal is the strict parser behind every real reader.
 */
#include "protocol/wire_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zorvan::wire {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A '%' not followed by two hex digits of either case is copied literally, so "100%" survives; '+'
// becomes a blank only for field lists.
std::string PercentDecode(std::string_view text, bool plusIsBlank) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]), lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += (plusIsBlank && c == '+') ? ' ' : c;
    }
    return out;
}

// Name and value are decoded separately, so an escaped '&' or '=' survives. Empty pairs from "&&"
// or a trailing '&' are skipped, a pair without '=' gets an empty value, and duplicates stay in
// order.
FormFields SplitForm(std::string_view body, bool plusIsBlank) {
    FormFields fields;
    std::size_t start = 0;
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        const std::string_view pair = body.substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t eq = pair.find('=');
            const std::string_view name = pair.substr(0, eq);
            const std::string_view value =
                eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1);
            fields.emplace_back(PercentDecode(name, plusIsBlank),
                                PercentDecode(value, plusIsBlank));
        }
        start = end + 1;
    }
    return fields;
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Digits, sign, one point and an optional exponent, in the C locale, blanks around allowed.
std::optional<double> ParseDecimal(std::string_view text, bool allowExponent) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    if (text[i] == '-' || text[i] == '+') ++i;
    std::size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    // One digit before or after the point suffices, so ".5" and "5." pass while "-" and "." fail.
    if (digits == 0) return std::nullopt;
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    // std::from_chars rejects a leading '+', so it is stripped; out-of-range or infinite values
    // give none.
    std::string plain(text.front() == '+' ? text.substr(1) : text);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (ec != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string TrimFraction(std::string text) {
    // "100" keeps its zeros; "2.500" becomes "2.5" and "3.000" becomes "3".
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

// ---- Replies -----------------------------------------------------------------------------------

bool HasMarker(std::string_view reply, std::string_view marker) {
    // Only the head before the first '$' is searched, so record text never counts as a marker; an
    // empty marker never matches.
    const std::string_view head = reply.substr(0, reply.find('$'));
    return !marker.empty() && head.find(marker) != std::string_view::npos;
}

// Reads unsigned digits after the last '$': "OK$12" gives 12, while "OK$", a sign or a value
// beyond long long gives none.
std::optional<long long> NumberAfterLastDollar(std::string_view reply) {
    const std::size_t dollar = reply.rfind('$');
    if (dollar == std::string_view::npos) return std::nullopt;
    std::size_t end = dollar + 1;
    while (end < reply.size() && IsDigit(reply[end]))
        ++end;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(reply.data() + dollar + 1, reply.data() + end, value);
    if (ec != std::errc{} || ptr == reply.data() + dollar + 1) return std::nullopt;
    return value;
}

// Each '$' opens a record that ends at the next '$', a '*' or the end, so text after a '*' belongs
// to no record. "OK$a~b$c*x" gives "a~b" and "c".
std::vector<std::string_view> Records(std::string_view reply) {
    std::vector<std::string_view> records;
    std::size_t dollar = reply.find('$');
    while (dollar != std::string_view::npos) {
        const std::size_t start = dollar + 1;
        const std::size_t next = reply.find('$', start);
        const std::size_t star = reply.find('*', start);
        const std::size_t end = std::min({next, star, reply.size()});
        records.push_back(reply.substr(start, end - start));
        dollar = next;
    }
    return records;
}

std::optional<std::string_view> Record(std::string_view reply, int k) {
    if (k < 1) return std::nullopt;
    const std::vector<std::string_view> records = Records(reply);
    if (static_cast<std::size_t>(k) > records.size()) return std::nullopt;
    return records[static_cast<std::size_t>(k - 1)];
}

std::optional<std::string_view> Field(std::string_view record, char separator, int k) {
    // The record counts as wrapped in one separator at each end: field 1 starts at its front.
    if (k < 1) return std::nullopt;
    std::size_t start = 0;
    // With '~', "a~b~c" gives "b" for k=2, "c" for k=3 and none for k=4; adjacent separators give
    // an empty field.
    for (int i = 1; i < k; ++i) {
        const std::size_t sep = record.find(separator, start);
        if (sep == std::string_view::npos) return std::nullopt;
        start = sep + 1;
    }
    const std::size_t end = record.find(separator, start);
    return record.substr(start,
                         end == std::string_view::npos ? std::string_view::npos : end - start);
}

std::string FieldText(std::string_view text, char separator) {
    // Empty text goes out as "#". The separator, '$', '*' and control bytes become '_', so the
    // text cannot split its record or field.
    if (text.empty()) return "#";
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (c == separator || c == '$' || c == '*' || u < 0x20 || u == 0x7F) c = '_';
    }
    return out;
}

// ---- Reals -------------------------------------------------------------------------------------

std::optional<double> LenientReal(std::string_view text) {
    // Empty text reads as 0. The first byte that is not a blank, '-' or digit becomes the point,
    // so "12,5" reads as 12.5.
    if (text.empty()) return 0.0;
    std::string scanned(text);
    for (char& c : scanned) {
        if (c == ' ' || c == '-' || IsDigit(c)) continue;
        c = '.';
        break;
    }
    return ParseDecimal(scanned, true);
}

std::string ClientRealText(double value) {
    // Magnitudes below 0.00001 and non-finite values are written "0".
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    char buffer[64];
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // From 1e15 up, the exponent follows 'E': 1.5e20 prints "1.50000000000000e+20" and becomes
    // "1.5E20".
    if (exponent >= 15) {
        std::snprintf(buffer, sizeof buffer, "%.14e", value);
        std::string text(buffer);
        const std::size_t e = text.find('e');
        std::string mantissa = TrimFraction(text.substr(0, e));
        const int exp = std::stoi(text.substr(e + 1));
        return mantissa + "E" + std::to_string(exp);
    }
    // Keeps about fifteen significant digits: 123.456 has exponent 2, hence 12 decimals, which
    // trim to "123.456".
    const int decimals = std::max(0, 14 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = TrimFraction(buffer);
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

std::string ServerRealText(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    char buffer[400];
    // At ten decimals, the buffer holds the roughly 309 integer digits of the largest finite
    // double.
    std::snprintf(buffer, sizeof buffer, "%.10f", value);
    std::string text = TrimFraction(buffer);
    return text == "-0" ? "0" : text;
}

std::optional<double> ParseClientReal(std::string_view text) {
    // Either ',' or '.' is taken as the point.
    std::string plain(text);
    for (char& c : plain)
        if (c == ',') c = '.';
    return ParseDecimal(plain, true);
}

std::optional<long long> ParseInteger(std::string_view text) {
    // The whole text must be a base-10 integer; a '+', blanks or overflow give none.
    if (text.empty() || text == "-") return std::nullopt;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- Request bodies ----------------------------------------------------------------------------

std::string PercentEncode(std::string_view bytes) {
    // Only letters, digits and "-._~" stay plain. Every other byte becomes uppercase %XX, so a
    // blank is "%20" and '+' is "%2B".
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || IsDigit(c) ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain)
            out += c;
        else
            AppendHex(out, u);
    }
    return out;
}

std::string EncodeFieldList(const FormFields& fields) {
    std::string body;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) body += '&';
        body += PercentEncode(fields[i].first);
        body += '=';
        body += PercentEncode(fields[i].second);
    }
    return body;
}

FormFields DecodeFieldList(std::string_view body) {
    return SplitForm(body, true);
}

std::string EncodeRawBody(const FormFields& fields) {
    std::string body;
    // Names go out raw, and values escape only '%', '&' and '='; DecodeRawBody keeps '+' as it is.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) body += '&';
        body += fields[i].first;
        body += '=';
        for (const char c : fields[i].second) {
            if (c == '%' || c == '&' || c == '=')
                AppendHex(body, static_cast<unsigned char>(c));
            else
                body += c;
        }
    }
    return body;
}

FormFields DecodeRawBody(std::string_view body) {
    return SplitForm(body, false);
}

std::optional<std::string_view> FindField(const FormFields& fields, std::string_view name) {
    // The first field with the name wins.
    for (const auto& [n, v] : fields)
        if (n == name) return std::string_view(v);
    return std::nullopt;
}

// ---- Account fields ----------------------------------------------------------------------------

bool IsCyrillicLetter(unsigned char c) {
    // In CP1251 the Cyrillic letters are 0xC0 upward plus 0xA8 and 0xB8, the two forms of Yo.
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

bool IsAllowedChar(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
        IsCyrillicLetter(c))
        return true;
    switch (c) {
    case '!':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '@':
    case '_':
        return true;
    default:
        return false;
    }
}

std::string ReplaceDisallowed(std::string_view cp1251, char replacement) {
    // Works byte for byte, so the length never changes.
    std::string out(cp1251);
    for (char& c : out)
        if (!IsAllowedChar(static_cast<unsigned char>(c))) c = replacement;
    return out;
}

Lamp CheckAccountField(AccountField field, std::string_view text) {
    // Lengths are bytes, one per CP1251 character; a text of zero or one byte is red.
    if (text.size() <= 1) return Lamp::kRed;
    // Nick and password allow 12 bytes, city 15 and other fields 30; a password also needs at
    // least 4.
    const std::size_t longest = field == AccountField::kNick       ? 12
                                : field == AccountField::kCity     ? 15
                                : field == AccountField::kPassword ? 12
                                                                   : 30;
    if (text.size() > longest || (field == AccountField::kPassword && text.size() < 4))
        return Lamp::kRed;
    Lamp lamp = Lamp::kGreen;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (!IsAllowedChar(u)) return Lamp::kRed;
        if (IsCyrillicLetter(u)) lamp = Lamp::kYellow;
    }
    // Cyrillic is acceptable only in a city, which turns yellow: "Moscow" in Latin letters is
    // green and in Cyrillic yellow, while a Cyrillic nick is red.
    if (lamp == Lamp::kYellow) return field == AccountField::kCity ? Lamp::kYellow : Lamp::kRed;
    // An email's first '@' must be neither its first nor its last byte.
    if (field == AccountField::kEmail) {
        const std::size_t at = text.find('@');
        if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return Lamp::kRed;
    }
    return lamp;
}

} // namespace zorvan::wire
