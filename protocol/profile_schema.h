#pragma once
// The public profile of an account: fourteen texts, in the order of the profile record, each with
// the field name it is saved under and the longest text the club keeps.
#include <array>
#include <cstddef>
#include <string_view>

namespace zorvan::profile {

struct Field {
    std::string_view request; // field name in "save profile"
    int longest;              // characters
};

inline constexpr std::array<Field, 14> kFields = {{
    {"namei", 20},
    {"name2", 20},
    {"about", 50},
    {"telephone", 20},
    {"emailo", 50},
    {"website", 50},
    {"skype", 50},
    {"ok", 50},
    {"vk", 50},
    {"telegram", 50},
    {"facebook", 60},
    {"twitter", 50},
    {"instagramm", 50},
    {"youtube", 50},
}};
inline constexpr std::size_t kFieldCount = kFields.size();

// The separator of the profile record's fields.
inline constexpr char kSeparator = '~';

} // namespace zorvan::profile
