/*
 * Reads and writes the text format of the club services. Replies split into records that each
 * follow a '$', and records into fields at a separator; request bodies are built and read in two
 * forms, one percent-encoding every byte outside a small plain set, one escaping only '%', '&' and
 * '='. Numbers parse strictly in C notation, with LenientReal and ParseClientReal first turning a
 * decimal comma into a point; account texts are checked byte by byte as CP1251; and countries come
 * from fixed continent tables addressed by codes such as "3-012". No function keeps state.
 */
#include "online/wire_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace zorvan::wire {

namespace {

// ASCII digits only, whatever the locale.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1 for any byte that is not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A '%' followed by two hex digits becomes that byte; any other '%', including one too near the
// end, stays as it is: "a%41b" gives "aAb", while "7%" and "%zz" pass unchanged. With plusIsBlank,
// '+' becomes a blank.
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

// Splits at '&' before decoding, so an escaped "%26" inside a value never splits it. Empty pairs
// are skipped and a pair without '=' gets an empty value: "a=1&&b" gives (a, 1) and (b, "").
// Duplicate names are all kept, in order.
FormFields SplitForm(std::string_view body, bool plusIsBlank) {
    FormFields fields;
    std::size_t start = 0;
    // The <= lets the text after the final '&' be read; an empty body yields one empty pair, which
    // is skipped.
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

// Uppercase hex, so a blank becomes "%20".
void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Digits, sign, one point and an optional exponent, in the C locale, blanks around allowed.
std::optional<double> ParseDecimal(std::string_view text, bool allowExponent) {
    // Only blanks are trimmed, not tabs or line ends.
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
    // Digits may sit on either side of the point: "5." and ".5" read, a lone "." or a bare sign
    // does not.
    if (digits == 0) return std::nullopt;
    if (allowExponent && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++expDigits;
        // An exponent mark must carry at least one digit: "1e" fails.
        if (expDigits == 0) return std::nullopt;
    }
    // Any other character left over, such as a comma or a second point, rejects the text.
    if (i != text.size()) return std::nullopt;
    // from_chars takes no leading '+', so it is dropped here.
    std::string plain(text.front() == '+' ? text.substr(1) : text);
    double value = 0;
    const auto [end, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value beyond double's range, such as "1e999", fails here rather than reading as infinity.
    if (ec != std::errc{} || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Zeros are cut only when the text has a point, so "100" stays while "1.500" gives "1.5" and
// "2.000" gives "2".
std::string TrimFraction(std::string text) {
    if (text.find('.') == std::string::npos) return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

} // namespace

// ---- Replies -----------------------------------------------------------------------------------

bool HasMarker(std::string_view reply, std::string_view marker) {
    // Only the head before the first '$' is searched, so a marker inside a record never counts;
    // the test is a substring match, and an empty marker never matches.
    const std::string_view head = reply.substr(0, reply.find('$'));
    return !marker.empty() && head.find(marker) != std::string_view::npos;
}

// Reads only the unsigned digits right after the last '$': "a$12$345" gives 345, while "$-3", a
// bare "$" and a number beyond long long give nothing.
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

// Each record begins after a '$' and ends at the next '$', at a '*' or at the end; text before the
// first '$', and from a '*' up to the next '$', is dropped. "ok$a b$c*x" gives "a b" and "c".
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

// Counts from 1 and splits the whole reply again on every call.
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
    // An empty text becomes "#" so that it still fills its place between separators; separators,
    // '$', '*' and control bytes become '_' so no text can split a field or a record.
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
    // An empty text reads as zero.
    if (text.empty()) return 0.0;
    std::string scanned(text);
    // Only the first byte that is not a blank, '-' or digit is made a point, so "3,5" reads as 3.5
    // and "2.5" is unchanged; the strict parse below still rejects any further stray byte.
    for (char& c : scanned) {
        if (c == ' ' || c == '-' || IsDigit(c)) continue;
        c = '.';
        break;
    }
    return ParseDecimal(scanned, true);
}

std::string ClientRealText(double value) {
    // Values nearer zero than 0.00001, and non-finite ones, are written "0".
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    char buffer[64];
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // From a magnitude of 1e15 up, the form is a trimmed mantissa and "E" with an unpadded
    // exponent: 1.5e20 prints as "1.50000000000000e+20" and becomes "1.5E20".
    if (exponent >= 15) {
        std::snprintf(buffer, sizeof buffer, "%.14e", value);
        std::string text(buffer);
        const std::size_t e = text.find('e');
        std::string mantissa = TrimFraction(text.substr(0, e));
        const int exp = std::stoi(text.substr(e + 1));
        return mantissa + "E" + std::to_string(exp);
    }
    // Below that, the decimals fill about fifteen significant digits: 123.456 has exponent 2, gets
    // 12 decimals and trims to "123.456"; 0.001 has exponent -3 and gets 17.
    const int decimals = std::max(0, 14 - exponent);
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = TrimFraction(buffer);
    // snprintf follows the process locale, whose decimal mark may be a comma.
    for (char& c : text)
        if (c == ',') c = '.';
    return text;
}

std::string ServerRealText(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.00001) return "0";
    // Large enough for "%.10f" of the biggest double, which has over 300 integer digits.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.10f", value);
    std::string text = TrimFraction(buffer);
    return text == "-0" ? "0" : text;
}

// Takes either a comma or a point as the decimal mark, with blanks around and an optional
// exponent.
std::optional<double> ParseClientReal(std::string_view text) {
    std::string plain(text);
    for (char& c : plain)
        if (c == ',') c = '.';
    return ParseDecimal(plain, true);
}

std::optional<long long> ParseInteger(std::string_view text) {
    // The whole text must be an integer: from_chars allows a leading '-' but not '+' or blanks, so
    // "+5", " 5" and "12a" fail, as does a value beyond long long.
    if (text.empty() || text == "-") return std::nullopt;
    long long value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// ---- Request bodies ----------------------------------------------------------------------------

std::string EncodeFieldList(const FormFields& fields) {
    // Every byte but ASCII letters, digits and "-._~" is percent-encoded, blanks as "%20" and
    // CP1251 letters as their byte values; names and values are escaped alike, and the fields keep
    // their order.
    std::string body;
    auto escape = [&body](std::string_view text) {
        for (const char c : text) {
            const auto u = static_cast<unsigned char>(c);
            const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || IsDigit(c) ||
                               c == '-' || c == '.' || c == '_' || c == '~';
            if (plain)
                body += c;
            else
                AppendHex(body, u);
        }
    };
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) body += '&';
        escape(fields[i].first);
        body += '=';
        escape(fields[i].second);
    }
    return body;
}

FormFields DecodeFieldList(std::string_view body) {
    // Reads bodies in which '+' stands for a blank.
    return SplitForm(body, true);
}

std::string EncodeRawBody(const FormFields& fields) {
    // Names go out as they are; in values only '%', '&' and '=' are escaped, so blanks and CP1251
    // bytes pass raw: "50% off" becomes "50%25 off".
    std::string body;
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
    // '+' stays '+' here, matching EncodeRawBody, which never writes one for a blank.
    return SplitForm(body, false);
}

std::optional<std::string_view> FindField(const FormFields& fields, std::string_view name) {
    // The first field of that name wins; the view points into fields and lasts only as long as it
    // does.
    for (const auto& [n, v] : fields)
        if (n == name) return std::string_view(v);
    return std::nullopt;
}

// ---- Account fields ----------------------------------------------------------------------------

bool IsCyrillicLetter(unsigned char c) {
    // CP1251 letters: every byte from 0xC0 up, and 0xA8 and 0xB8.
    return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

bool IsAllowedChar(unsigned char c) {
    // Blanks are not among the allowed characters.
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
    // Each disallowed byte becomes replacement; the length stays the same.
    std::string out(cp1251);
    for (char& c : out)
        if (!IsAllowedChar(static_cast<unsigned char>(c))) c = replacement;
    return out;
}

Lamp CheckAccountField(AccountField field, std::string_view text) {
    // A text of one byte or none is red. Longest lengths: nick 12, city 15, password 12 with at
    // least 4, any other field 30. A disallowed byte is red at once; CP1251 letters make a city
    // yellow and any other field red. An email also needs an '@' neither first nor last. So the
    // nick "ab" is green, the password "abc" red, the email "a@b" green.
    if (text.size() <= 1) return Lamp::kRed;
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
    if (lamp == Lamp::kYellow) return field == AccountField::kCity ? Lamp::kYellow : Lamp::kRed;
    if (field == AccountField::kEmail) {
        const std::size_t at = text.find('@');
        if (at == std::string_view::npos || at == 0 || at + 1 == text.size()) return Lamp::kRed;
    }
    return lamp;
}

// ---- Countries ---------------------------------------------------------------------------------

namespace {

// An entry's position is its number in a country code, so the order must not change; entry 0 is
// "Unknown" in every table. The second text, the key CountryKeyForCode returns, has no blanks:
// underscores or shortened names stand in their place.
constexpr Country kEurope[] = {
    {"Unknown", "Unknown"},
    {"Russia", "Russia"},
    {"Albania", "Albania"},
    {"Andorra", "Andorra"},
    {"Austria", "Austria"},
    {"Belarus", "Belarus"},
    {"Belgium", "Belgium"},
    {"Bosnia & Herzegovina", "Bosnia_Herz."},
    {"Bulgaria", "Bulgaria"},
    {"Croatia", "Croatia"},
    {"Czech Republic", "Czech_Republic"},
    {"Denmark", "Denmark"},
    {"Estonia", "Estonia"},
    {"Faroe Islands", "Faroe_Islands"},
    {"Finland", "Finland"},
    {"France", "France"},
    {"Germany", "Germany"},
    {"Gibraltar", "Gibraltar"},
    {"Greece", "Greece"},
    {"Guernsey", "Guernsey"},
    {"Hungary", "Hungary"},
    {"Iceland", "Iceland"},
    {"Ireland", "Ireland"},
    {"Isle of Man", "Isle_of_Man"},
    {"Italy", "Italy"},
    {"Jersey", "Jersey"},
    {"Latvia", "Latvia"},
    {"Liechtenstein", "Liechtenstein"},
    {"Lithuania", "Lithuania"},
    {"Luxembourg", "Luxembourg"},
    {"Macedonia", "Macedonia"},
    {"Malta", "Malta"},
    {"Moldova", "Moldova"},
    {"Monaco", "Monaco"},
    {"Netherlands", "Netherlands"},
    {"Norway", "Norway"},
    {"Poland", "Poland"},
    {"Portugal", "Portugal"},
    {"Romania", "Romania"},
    {"San Marino", "San_Marino"},
    {"Serbia-Montenegro", "Serbia-Mont."},
    {"Slovakia", "Slovakia"},
    {"Slovenia", "Slovenia"},
    {"Spain", "Spain"},
    {"Sweden", "Sweden"},
    {"Switzerland", "Switzerland"},
    {"Ukraine", "Ukraine"},
    {"Vatican City", "Vatican_City"},
    {"United Kingdom", "United_Kingdom"},
};
// Same layout as kEurope, for continent 2.
constexpr Country kAsia[] = {
    {"Unknown", "Unknown"},
    {"Afghanistan", "Afghanistan"},
    {"Armenia", "Armenia"},
    {"Azerbaijan", "Azerbaijan"},
    {"Bahrain", "Bahrain"},
    {"Bangladesh", "Bangladesh"},
    {"Bhutan", "Bhutan"},
    {"British Indian Ocean Territory", "B.I.O.T."},
    {"Brunei", "Brunei"},
    {"Cambodia", "Cambodia"},
    {"China", "China"},
    {"Cyprus", "Cyprus"},
    {"East Timor", "East_Timor"},
    {"Georgia", "Georgia"},
    {"Hong Kong", "Hong_Kong"},
    {"India", "India"},
    {"Indonesia", "Indonesia"},
    {"Iran", "Iran"},
    {"Iraq", "Iraq"},
    {"Israel", "Israel"},
    {"Japan", "Japan"},
    {"Jordan", "Jordan"},
    {"Kazakhstan", "Kazakhstan"},
    {"Kuwait", "Kuwait"},
    {"Kyrgyzstan", "Kyrgyzstan"},
    {"Laos", "Laos"},
    {"Lebanon", "Lebanon"},
    {"Macau", "Macau"},
    {"Malaysia", "Malaysia"},
    {"Maledives", "Maledives"},
    {"Mongolia", "Mongolia"},
    {"Myanmar", "Myanmar"},
    {"Nepal", "Nepal"},
    {"North Korea", "North_Korea"},
    {"Oman", "Oman"},
    {"Pakistan", "Pakistan"},
    {"Philippines", "Philippines"},
    {"Qatar", "Qatar"},
    {"Saudi Arabia", "Saudi_Arabia"},
    {"Singapore", "Singapore"},
    {"South Korea", "South_Korea"},
    {"Sri-Lanka", "Sri-Lanka"},
    {"Syria", "Syria"},
    {"Taiwan", "Taiwan"},
    {"Tajikistan", "Tajikistan"},
    {"Thailand", "Thailand"},
    {"Turkey", "Turkey"},
    {"Turkmenistan", "Turkmenistan"},
    {"United Arab Emirates", "UAE"},
    {"Uzbekistan", "Uzbekistan"},
    {"Vietnam", "Vietnam"},
    {"Yemen", "Yemen"},
};
constexpr Country kNorthAmerica[] = {
    {"Unknown", "Unknown"},
    {"Anguilla", "Anguilla"},
    {"Antigua and Barbuda", "Antigua-Barbuda"},
    {"Aruba", "Aruba"},
    {"Bahamas", "Bahamas"},
    {"Barbados", "Barbados"},
    {"Belize", "Belize"},
    {"Bermuda", "Bermuda"},
    {"British Virgin Islands", "BVI"},
    {"Canada", "Canada"},
    {"Cayman Islands", "Cayman_Islands"},
    {"Costa Rica", "Costa_Rica"},
    {"Cuba", "Cuba"},
    {"Dominica", "Dominica"},
    {"Dominican Republic", "Dominican_Rep."},
    {"El Salvador", "El_Salvador"},
    {"Greenland", "Greenland"},
    {"Grenada", "Grenada"},
    {"Guatemala", "Guatemala"},
    {"Haiti", "Haiti"},
    {"Honduras", "Honduras"},
    {"Jamaica", "Jamaica"},
    {"Martinique", "Martinique"},
    {"Mexico", "Mexico"},
    {"Montserrat", "Montserrat"},
    {"Nicaragua", "Nicaragua"},
    {"Panama", "Panama"},
    {"Puerto Rico", "Puerto_Rico"},
    {"Saint Kitts and Nevis", "Saint_Kitts_N."},
    {"Saint Lucia", "Saint_Lucia"},
    {"Saint Pierre and Miquelon", "Saint_Pierre_M."},
    {"Saint Vincent and the Grenadines", "S.V._Grenadines"},
    {"Trinidad and Tobago", "Trinidad_Tobago"},
    {"Turks and Caicos Islands", "Turks_Caicos_I."},
    {"USA", "USA"},
    {"Virgin Islands", "Virgin_Islands"},
};
// Same layout, written two entries per line.
constexpr Country kSouthAmerica[] = {
    {"Unknown", "Unknown"},     {"Argentina", "Argentina"},
    {"Bolivia", "Bolivia"},     {"Brazil", "Brazil"},
    {"Chile", "Chile"},         {"Colombia", "Colombia"},
    {"Equador", "Equador"},     {"Falkland Islands", "Falkland_Isl."},
    {"Guyana", "Guyana"},       {"Paraquay", "Paraquay"},
    {"Peru", "Peru"},           {"South Georgia", "South_Georgia"},
    {"Suriname", "Suriname"},   {"Uruquay", "Uruquay"},
    {"Venezuela", "Venezuela"},
};
constexpr Country kOceania[] = {
    {"Unknown", "Unknown"},
    {"American Samoa", "American_Samoa"},
    {"Australia", "Australia"},
    {"Cook Islands", "Cook_Islands"},
    {"Fiji", "Fiji"},
    {"French Polynesia", "Fr._Polynesia"},
    {"Guam", "Guam"},
    {"Kiribati", "Kiribati"},
    {"Marshall Islands", "Marshall_Isl."},
    {"Micronesia", "Micronesia"},
    {"Nauru", "Nauru"},
    {"New Zealand", "New_Zealand"},
    {"Niue", "Niue"},
    {"Norfolk Island", "Norfolk_Island"},
    {"Northern Mariana Islands", "N._Mariana_Isl."},
    {"Palau", "Palau"},
    {"Papua New Guinea", "Papua_New_G."},
    {"Pitcairn Islands", "Pitcairn_Isl."},
    {"Samoa", "Samoa"},
    {"Solomon Islands", "Solomon_Islands"},
    {"Tonga", "Tonga"},
    {"Tuvalu", "Tuvalu"},
    {"Vanuatu", "Vanuatu"},
    {"Wallis and Futuna", "Wallis-Futuna"},
};
constexpr Country kAfrica[] = {
    {"Unknown", "Unknown"},
    {"Algeria", "Algeria"},
    {"Angola", "Angola"},
    {"Benin", "Benin"},
    {"Botswana", "Botswana"},
    {"Burkina Faso", "Burkina_Faso"},
    {"Burundi", "Burundi"},
    {"Cameroon", "Cameroon"},
    {"Cape Verde", "Cape_Verde"},
    {"Central African Republic", "CAR"},
    {"Chad", "Chad"},
    {"Comoros", "Comoros"},
    {"Congo Republic", "Congo_Rep."},
    {"Congo Democratic Republic", "Congo_DR"},
    {"Djibouti", "Djibouti"},
    {"Egypt", "Egypt"},
    {"Equatorial Guinea", "Eq._Guinea"},
    {"Eritrea", "Eritrea"},
    {"Ethiopia", "Ethiopia"},
    {"Gabon", "Gabon"},
    {"Gambia", "Gambia"},
    {"Ghana", "Ghana"},
    {"Guinea", "Guinea"},
    {"Guinea-Bissau", "Guinea-Bissau"},
    {"Ivory Coast (Cote Divoire)", "Cote_Divoire"},
    {"Kenya", "Kenya"},
    {"Lesotho", "Lesotho"},
    {"Liberia", "Liberia"},
    {"Libya", "Libya"},
    {"Madagascar", "Madagascar"},
    {"Malawi", "Malawi"},
    {"Mali", "Mali"},
    {"Mauretania", "Mauretania"},
    {"Mauritius", "Mauritius"},
    {"Morocco", "Morocco"},
    {"Mozambique", "Mozambique"},
    {"Namibia", "Namibia"},
    {"Niger", "Niger"},
    {"Nigeria", "Nigeria"},
    {"Rwanda", "Rwanda"},
    {"Saint Helena", "Saint_Helena"},
    {"Sao Tome and Principe", "Sao_Tome_Pr."},
    {"Senegal", "Senegal"},
    {"Seychelles", "Seychelles"},
    {"Sierra Leone", "Sierra_Leone"},
    {"Somalia", "Somalia"},
    {"South Africa", "South_Africa"},
    {"Sudan", "Sudan"},
    {"Swaziland", "Swaziland"},
    {"Tanzania", "Tanzania"},
    {"Togo", "Togo"},
    {"Tunisia", "Tunisia"},
    {"Uganda", "Uganda"},
    {"Zambia", "Zambia"},
    {"Zimbabwe", "Zimbabwe"},
};

// A continent's display name with its country table.
struct Continent {
    std::string_view name;
    std::span<const Country> countries;
};

// A continent's number is its position here plus one: Europe is 1 and Africa 6, matching the first
// digit of a country code.
constexpr std::array<Continent, kContinentCount> kContinents = {{
    {"Europe", kEurope},
    {"Asia", kAsia},
    {"North America", kNorthAmerica},
    {"South America", kSouthAmerica},
    {"Oceania", kOceania},
    {"Africa", kAfrica},
}};

} // namespace

std::string_view ContinentName(int continent) {
    // Numbers outside 1 to kContinentCount give an empty view.
    if (continent < 1 || continent > kContinentCount) return {};
    return kContinents[static_cast<std::size_t>(continent - 1)].name;
}

std::span<const Country> Countries(int continent) {
    // An out-of-range continent gives an empty span, which ParseCountryCode relies on to reject
    // it.
    if (continent < 1 || continent > kContinentCount) return {};
    return kContinents[static_cast<std::size_t>(continent - 1)].countries;
}

std::string CountryCode(int continent, int entry) {
    char buffer[16];
    // CountryCode(2, 7) gives "2-007". Only a single-digit continent and an entry under 1000 give
    // the five-character form that ParseCountryCode reads back.
    std::snprintf(buffer, sizeof buffer, "%d-%03d", continent, entry);
    return buffer;
}

std::optional<std::pair<int, int>> ParseCountryCode(std::string_view code) {
    // Exactly one digit, '-', then three digits.
    if (code.size() != 5 || code[1] != '-' || !IsDigit(code[0]) || !IsDigit(code[2]) ||
        !IsDigit(code[3]) || !IsDigit(code[4]))
        return std::nullopt;
    const int continent = code[0] - '0';
    const int entry = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
    // Continent 0, or one past the tables, gets an empty span, so any entry fails; "3-012" reads
    // as (3, 12) because North America has more than 12 entries. Entry 0, "Unknown", is accepted.
    if (entry >= static_cast<int>(Countries(continent).size())) return std::nullopt;
    return std::pair{continent, entry};
}

std::optional<std::string_view> CountryKeyForCode(std::string_view code) {
    const auto parsed = ParseCountryCode(code);
    if (!parsed) return std::nullopt;
    // The index is in range, as ParseCountryCode checked it against this same table.
    return Countries(parsed->first)[static_cast<std::size_t>(parsed->second)].key;
}

} // namespace zorvan::wire
