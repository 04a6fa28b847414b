// Any bytes as a club file: the check never crashes, and the program's own updates of a file of
// the right shape always leave a file that passes the check.
#include "storage/club.h"
#include "storage/file_io.h"
#include "storage/settings.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvan;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ClubCheckResult check = CheckClubText(bytes);
    if (check.status == ClubStatus::Malformed || check.status == ClubStatus::Missing) return 0;
    ClubLines lines = check.lines;
    if (check.status == ClubStatus::Invalid) {
        // Go on with the rows as they are: repair only what the check looks at.
        lines[15][0] = static_cast<char>(kGameNumber + 100);
        lines[15][1] = '}';
        RenewClubSums(lines);
        if (CheckClubText(JoinLines({lines.begin(), lines.end()})).status != ClubStatus::Ok)
            std::abort();
    }
    const unsigned seed = size ? data[size - 1] : 0;
    for (int position = 1; position <= kMemberRows; ++position) {
        if (const auto member = LoadMember(lines, position)) {
            if (member->name.size() != 20 || member->password.size() != 5) std::abort();
            (void)NewRating(member->games, member->rating, static_cast<int>(seed) - 128,
                            member->games + 1);
        }
    }
    const int games = static_cast<int>(seed % 41);
    InsertMember(lines, MemberRow(std::string(bytes.substr(0, 25)), (seed % 200) - 100.0, games,
                                  static_cast<int>(seed) - 100, bytes.substr(0, 7)));
    RemoveMember(lines, static_cast<int>(seed % 8));
    if (CheckClubText(JoinLines({lines.begin(), lines.end()})).status != ClubStatus::Ok)
        std::abort();
    return 0;
}
