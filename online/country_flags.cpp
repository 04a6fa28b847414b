#include "online/country_flags.h"

#include "online/wire_format.h"

#include <array>
#include <string_view>

namespace zorvan {
namespace {

// Entries 1.. of each continent, in the order of the country tables.
constexpr std::array<std::string_view, 6> kIsoCodes = {
    // Europe
    "ru al ad at by be ba bg hr cz dk ee fo fi fr de gi gr gg hu is ie im it je lv li lt lu mk "
    "mt md mc nl no pl pt ro sm cs sk si es se ch ua va gb",
    // Asia
    "af am az bh bd bt io bn kh cn cy tl ge hk in id ir iq il jp jo kz kw kg la lb mo my mv mn "
    "mm np kp om pk ph qa sa sg kr lk sy tw tj th tr tm ae uz vn ye",
    // North America
    "ai ag aw bs bb bz bm vg ca ky cr cu dm do sv gl gd gt ht hn jm mq mx ms ni pa pr kn lc pm "
    "vc tt tc us vi",
    // South America
    "ar bo br cl co ec fk gy py pe gs sr uy ve",
    // Oceania
    "as au ck fj pf gu ki mh fm nr nz nu nf mp pw pg pn ws sb to tv vu wf",
    // Africa
    "dz ao bj bw bf bi cm cv cf td km cg cd dj eg gq er et ga gm gh gn gw ci ke ls lr ly mg mw "
    "ml mr mu ma mz na ne ng rw sh st sn sc sl so za sd sz tz tg tn ug zm zw",
};

} // namespace

std::string CountryIsoCode(int continent, int entry) {
    if (continent < 1 || continent > 6 || entry < 1) return {};
    const std::string_view codes = kIsoCodes[static_cast<std::size_t>(continent - 1)];
    const std::size_t at = static_cast<std::size_t>(entry - 1) * 3;
    if (at + 2 > codes.size()) return {};
    return std::string(codes.substr(at, 2));
}

std::string FlagFile(int continent, int entry) {
    const std::string code = CountryIsoCode(continent, entry);
    return code.empty() ? std::string() : kFlagFolder + code + ".png";
}

std::string FlagFileOfCode(std::string_view code) {
    const auto entry = wire::ParseCountryCode(code);
    return entry ? FlagFile(entry->first, entry->second) : std::string();
}

} // namespace zorvan
