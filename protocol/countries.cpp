/*
 * Maps country codes of the form "C-EEE" to rows of six per-continent country tables. The
 * continent digit C (1-6) picks a table from kContinents and EEE is the row index inside it.
 * CountryCode writes such a code, and ParseCountryCode reads one back and checks it against the
 * table's size. CountryKeyForCode and CountryIsoCode then read the key and ISO column of the
 * chosen row. Every table starts with an "Unknown" row at index 0 whose ISO code is empty.
 */
#include "protocol/countries.h"

#include <array>
#include <cstdio>

namespace zorvan::wire {

namespace {

// Only ASCII '0'-'9'; no locale is consulted.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A row's index is its entry number in codes, so inserting, removing or reordering rows changes
// which country an existing code names. Russia sits at entry 1 ahead of the alphabetical rows and
// United Kingdom is last. There are 49 rows, so "1-048" is the last valid European code and
// "1-049" is rejected.
constexpr Country kEurope[] = {
    {"Unknown", "Unknown", ""},
    {"Russia", "Russia", "ru"},
    {"Albania", "Albania", "al"},
    {"Andorra", "Andorra", "ad"},
    {"Austria", "Austria", "at"},
    {"Belarus", "Belarus", "by"},
    {"Belgium", "Belgium", "be"},
    {"Bosnia & Herzegovina", "Bosnia_Herz.", "ba"},
    {"Bulgaria", "Bulgaria", "bg"},
    {"Croatia", "Croatia", "hr"},
    {"Czech Republic", "Czech_Republic", "cz"},
    {"Denmark", "Denmark", "dk"},
    {"Estonia", "Estonia", "ee"},
    {"Faroe Islands", "Faroe_Islands", "fo"},
    {"Finland", "Finland", "fi"},
    {"France", "France", "fr"},
    {"Germany", "Germany", "de"},
    {"Gibraltar", "Gibraltar", "gi"},
    {"Greece", "Greece", "gr"},
    {"Guernsey", "Guernsey", "gg"},
    {"Hungary", "Hungary", "hu"},
    {"Iceland", "Iceland", "is"},
    {"Ireland", "Ireland", "ie"},
    {"Isle of Man", "Isle_of_Man", "im"},
    {"Italy", "Italy", "it"},
    {"Jersey", "Jersey", "je"},
    {"Latvia", "Latvia", "lv"},
    {"Liechtenstein", "Liechtenstein", "li"},
    {"Lithuania", "Lithuania", "lt"},
    {"Luxembourg", "Luxembourg", "lu"},
    {"Macedonia", "Macedonia", "mk"},
    {"Malta", "Malta", "mt"},
    {"Moldova", "Moldova", "md"},
    {"Monaco", "Monaco", "mc"},
    {"Netherlands", "Netherlands", "nl"},
    {"Norway", "Norway", "no"},
    {"Poland", "Poland", "pl"},
    {"Portugal", "Portugal", "pt"},
    {"Romania", "Romania", "ro"},
    {"San Marino", "San_Marino", "sm"},
    {"Serbia-Montenegro", "Serbia-Mont.", "cs"},
    {"Slovakia", "Slovakia", "sk"},
    {"Slovenia", "Slovenia", "si"},
    {"Spain", "Spain", "es"},
    {"Sweden", "Sweden", "se"},
    {"Switzerland", "Switzerland", "ch"},
    {"Ukraine", "Ukraine", "ua"},
    {"Vatican City", "Vatican_City", "va"},
    {"United Kingdom", "United_Kingdom", "gb"},
};
// There are 52 rows, entries 0-51; the same rule applies that row order is the entry numbering.
constexpr Country kAsia[] = {
    {"Unknown", "Unknown", ""},
    {"Afghanistan", "Afghanistan", "af"},
    {"Armenia", "Armenia", "am"},
    {"Azerbaijan", "Azerbaijan", "az"},
    {"Bahrain", "Bahrain", "bh"},
    {"Bangladesh", "Bangladesh", "bd"},
    {"Bhutan", "Bhutan", "bt"},
    {"British Indian Ocean Territory", "B.I.O.T.", "io"},
    {"Brunei", "Brunei", "bn"},
    {"Cambodia", "Cambodia", "kh"},
    {"China", "China", "cn"},
    {"Cyprus", "Cyprus", "cy"},
    {"East Timor", "East_Timor", "tl"},
    {"Georgia", "Georgia", "ge"},
    {"Hong Kong", "Hong_Kong", "hk"},
    {"India", "India", "in"},
    {"Indonesia", "Indonesia", "id"},
    {"Iran", "Iran", "ir"},
    {"Iraq", "Iraq", "iq"},
    {"Israel", "Israel", "il"},
    {"Japan", "Japan", "jp"},
    {"Jordan", "Jordan", "jo"},
    {"Kazakhstan", "Kazakhstan", "kz"},
    {"Kuwait", "Kuwait", "kw"},
    {"Kyrgyzstan", "Kyrgyzstan", "kg"},
    {"Laos", "Laos", "la"},
    {"Lebanon", "Lebanon", "lb"},
    {"Macau", "Macau", "mo"},
    {"Malaysia", "Malaysia", "my"},
    {"Maledives", "Maledives", "mv"},
    {"Mongolia", "Mongolia", "mn"},
    {"Myanmar", "Myanmar", "mm"},
    {"Nepal", "Nepal", "np"},
    {"North Korea", "North_Korea", "kp"},
    {"Oman", "Oman", "om"},
    {"Pakistan", "Pakistan", "pk"},
    {"Philippines", "Philippines", "ph"},
    {"Qatar", "Qatar", "qa"},
    {"Saudi Arabia", "Saudi_Arabia", "sa"},
    {"Singapore", "Singapore", "sg"},
    {"South Korea", "South_Korea", "kr"},
    {"Sri-Lanka", "Sri-Lanka", "lk"},
    {"Syria", "Syria", "sy"},
    {"Taiwan", "Taiwan", "tw"},
    {"Tajikistan", "Tajikistan", "tj"},
    {"Thailand", "Thailand", "th"},
    {"Turkey", "Turkey", "tr"},
    {"Turkmenistan", "Turkmenistan", "tm"},
    {"United Arab Emirates", "UAE", "ae"},
    {"Uzbekistan", "Uzbekistan", "uz"},
    {"Vietnam", "Vietnam", "vn"},
    {"Yemen", "Yemen", "ye"},
};
// There are 36 rows, entries 0-35. For example, Canada is entry 9, so its code is "3-009".
constexpr Country kNorthAmerica[] = {
    {"Unknown", "Unknown", ""},
    {"Anguilla", "Anguilla", "ai"},
    {"Antigua and Barbuda", "Antigua-Barbuda", "ag"},
    {"Aruba", "Aruba", "aw"},
    {"Bahamas", "Bahamas", "bs"},
    {"Barbados", "Barbados", "bb"},
    {"Belize", "Belize", "bz"},
    {"Bermuda", "Bermuda", "bm"},
    {"British Virgin Islands", "BVI", "vg"},
    {"Canada", "Canada", "ca"},
    {"Cayman Islands", "Cayman_Islands", "ky"},
    {"Costa Rica", "Costa_Rica", "cr"},
    {"Cuba", "Cuba", "cu"},
    {"Dominica", "Dominica", "dm"},
    {"Dominican Republic", "Dominican_Rep.", "do"},
    {"El Salvador", "El_Salvador", "sv"},
    {"Greenland", "Greenland", "gl"},
    {"Grenada", "Grenada", "gd"},
    {"Guatemala", "Guatemala", "gt"},
    {"Haiti", "Haiti", "ht"},
    {"Honduras", "Honduras", "hn"},
    {"Jamaica", "Jamaica", "jm"},
    {"Martinique", "Martinique", "mq"},
    {"Mexico", "Mexico", "mx"},
    {"Montserrat", "Montserrat", "ms"},
    {"Nicaragua", "Nicaragua", "ni"},
    {"Panama", "Panama", "pa"},
    {"Puerto Rico", "Puerto_Rico", "pr"},
    {"Saint Kitts and Nevis", "Saint_Kitts_N.", "kn"},
    {"Saint Lucia", "Saint_Lucia", "lc"},
    {"Saint Pierre and Miquelon", "Saint_Pierre_M.", "pm"},
    {"Saint Vincent and the Grenadines", "S.V._Grenadines", "vc"},
    {"Trinidad and Tobago", "Trinidad_Tobago", "tt"},
    {"Turks and Caicos Islands", "Turks_Caicos_I.", "tc"},
    {"USA", "USA", "us"},
    {"Virgin Islands", "Virgin_Islands", "vi"},
};
// There are 15 rows, entries 0-14, written two per line; each pair still counts as two consecutive
// entries.
constexpr Country kSouthAmerica[] = {
    {"Unknown", "Unknown", ""},       {"Argentina", "Argentina", "ar"},
    {"Bolivia", "Bolivia", "bo"},     {"Brazil", "Brazil", "br"},
    {"Chile", "Chile", "cl"},         {"Colombia", "Colombia", "co"},
    {"Equador", "Equador", "ec"},     {"Falkland Islands", "Falkland_Isl.", "fk"},
    {"Guyana", "Guyana", "gy"},       {"Paraquay", "Paraquay", "py"},
    {"Peru", "Peru", "pe"},           {"South Georgia", "South_Georgia", "gs"},
    {"Suriname", "Suriname", "sr"},   {"Uruquay", "Uruquay", "uy"},
    {"Venezuela", "Venezuela", "ve"},
};
// There are 24 rows, entries 0-23.
constexpr Country kOceania[] = {
    {"Unknown", "Unknown", ""},
    {"American Samoa", "American_Samoa", "as"},
    {"Australia", "Australia", "au"},
    {"Cook Islands", "Cook_Islands", "ck"},
    {"Fiji", "Fiji", "fj"},
    {"French Polynesia", "Fr._Polynesia", "pf"},
    {"Guam", "Guam", "gu"},
    {"Kiribati", "Kiribati", "ki"},
    {"Marshall Islands", "Marshall_Isl.", "mh"},
    {"Micronesia", "Micronesia", "fm"},
    {"Nauru", "Nauru", "nr"},
    {"New Zealand", "New_Zealand", "nz"},
    {"Niue", "Niue", "nu"},
    {"Norfolk Island", "Norfolk_Island", "nf"},
    {"Northern Mariana Islands", "N._Mariana_Isl.", "mp"},
    {"Palau", "Palau", "pw"},
    {"Papua New Guinea", "Papua_New_G.", "pg"},
    {"Pitcairn Islands", "Pitcairn_Isl.", "pn"},
    {"Samoa", "Samoa", "ws"},
    {"Solomon Islands", "Solomon_Islands", "sb"},
    {"Tonga", "Tonga", "to"},
    {"Tuvalu", "Tuvalu", "tv"},
    {"Vanuatu", "Vanuatu", "vu"},
    {"Wallis and Futuna", "Wallis-Futuna", "wf"},
};
// There are 55 rows, entries 0-54. In every table the second column replaces spaces with '_' or
// '-' or uses a short form, so no key contains a space.
constexpr Country kAfrica[] = {
    {"Unknown", "Unknown", ""},
    {"Algeria", "Algeria", "dz"},
    {"Angola", "Angola", "ao"},
    {"Benin", "Benin", "bj"},
    {"Botswana", "Botswana", "bw"},
    {"Burkina Faso", "Burkina_Faso", "bf"},
    {"Burundi", "Burundi", "bi"},
    {"Cameroon", "Cameroon", "cm"},
    {"Cape Verde", "Cape_Verde", "cv"},
    {"Central African Republic", "CAR", "cf"},
    {"Chad", "Chad", "td"},
    {"Comoros", "Comoros", "km"},
    {"Congo Republic", "Congo_Rep.", "cg"},
    {"Congo Democratic Republic", "Congo_DR", "cd"},
    {"Djibouti", "Djibouti", "dj"},
    {"Egypt", "Egypt", "eg"},
    {"Equatorial Guinea", "Eq._Guinea", "gq"},
    {"Eritrea", "Eritrea", "er"},
    {"Ethiopia", "Ethiopia", "et"},
    {"Gabon", "Gabon", "ga"},
    {"Gambia", "Gambia", "gm"},
    {"Ghana", "Ghana", "gh"},
    {"Guinea", "Guinea", "gn"},
    {"Guinea-Bissau", "Guinea-Bissau", "gw"},
    {"Ivory Coast (Cote Divoire)", "Cote_Divoire", "ci"},
    {"Kenya", "Kenya", "ke"},
    {"Lesotho", "Lesotho", "ls"},
    {"Liberia", "Liberia", "lr"},
    {"Libya", "Libya", "ly"},
    {"Madagascar", "Madagascar", "mg"},
    {"Malawi", "Malawi", "mw"},
    {"Mali", "Mali", "ml"},
    {"Mauretania", "Mauretania", "mr"},
    {"Mauritius", "Mauritius", "mu"},
    {"Morocco", "Morocco", "ma"},
    {"Mozambique", "Mozambique", "mz"},
    {"Namibia", "Namibia", "na"},
    {"Niger", "Niger", "ne"},
    {"Nigeria", "Nigeria", "ng"},
    {"Rwanda", "Rwanda", "rw"},
    {"Saint Helena", "Saint_Helena", "sh"},
    {"Sao Tome and Principe", "Sao_Tome_Pr.", "st"},
    {"Senegal", "Senegal", "sn"},
    {"Seychelles", "Seychelles", "sc"},
    {"Sierra Leone", "Sierra_Leone", "sl"},
    {"Somalia", "Somalia", "so"},
    {"South Africa", "South_Africa", "za"},
    {"Sudan", "Sudan", "sd"},
    {"Swaziland", "Swaziland", "sz"},
    {"Tanzania", "Tanzania", "tz"},
    {"Togo", "Togo", "tg"},
    {"Tunisia", "Tunisia", "tn"},
    {"Uganda", "Uganda", "ug"},
    {"Zambia", "Zambia", "zm"},
    {"Zimbabwe", "Zimbabwe", "zw"},
};

// Ties a continent's display name to its table; the span views the static arrays, so no rows are
// copied.
struct Continent {
    std::string_view name;
    std::span<const Country> countries;
};

// Position plus one is the continent number used below: Europe is 1 and Africa is 6.
constexpr std::array<Continent, kContinentCount> kContinents = {{
    {"Europe", kEurope},
    {"Asia", kAsia},
    {"North America", kNorthAmerica},
    {"South America", kSouthAmerica},
    {"Oceania", kOceania},
    {"Africa", kAfrica},
}};

} // namespace

// Out-of-range numbers, including 0, give an empty view rather than an error.
std::string_view ContinentName(int continent) {
    if (continent < 1 || continent > kContinentCount) return {};
    return kContinents[static_cast<std::size_t>(continent - 1)].name;
}

// An invalid continent gives an empty span. Callers below rely on this, since its size 0 rejects
// every entry.
std::span<const Country> Countries(int continent) {
    if (continent < 1 || continent > kContinentCount) return {};
    return kContinents[static_cast<std::size_t>(continent - 1)].countries;
}

// The entry is zero-padded to three digits, so (1, 9) gives "1-009". A continent above 9 or an
// entry above 999 yields a longer string that ParseCountryCode rejects. snprintf keeps the buffer
// terminated, cutting output at 15 characters.
std::string CountryCode(int continent, int entry) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d-%03d", continent, entry);
    return buffer;
}

// Accepts exactly five characters: digit, '-', three digits. "3-9" or "03-009" fail here before
// any lookup.
std::optional<std::pair<int, int>> ParseCountryCode(std::string_view code) {
    if (code.size() != 5 || code[1] != '-' || !IsDigit(code[0]) || !IsDigit(code[2]) ||
        !IsDigit(code[3]) || !IsDigit(code[4]))
        return std::nullopt;
    const int continent = code[0] - '0';
    // Digit arithmetic: "3-009" gives 0*100 + 0*10 + 9 = 9.
    const int entry = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
    // This one check also covers a bad continent digit such as 0 or 7: Countries returns an empty
    // span there, and any entry >= 0 fails.
    if (entry >= static_cast<int>(Countries(continent).size())) return std::nullopt;
    return std::pair{continent, entry};
}

// Parsing first guarantees the index is in range, so the lookup below needs no further check.
// "1-001" returns "Russia", and "1-000" returns the "Unknown" key.
std::optional<std::string_view> CountryKeyForCode(std::string_view code) {
    const auto parsed = ParseCountryCode(code);
    if (!parsed) return std::nullopt;
    return Countries(parsed->first)[static_cast<std::size_t>(parsed->second)].key;
}

// An empty result means either an invalid continent or entry, or entry 0, whose ISO column is
// empty.
std::string_view CountryIsoCode(int continent, int entry) {
    const auto countries = Countries(continent);
    // The negative check matters here because, unlike parsed codes, the caller passes raw
    // integers.
    if (entry < 0 || entry >= static_cast<int>(countries.size())) return {};
    return countries[static_cast<std::size_t>(entry)].iso;
}

} // namespace zorvan::wire
