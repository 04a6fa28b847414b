#pragma once
// Where the player stands with the club this run; the menu's lamp, the account window and the
// end-of-match dialog all show it.
#include <cstdint>

namespace zorvan {

enum class AccountState : std::uint8_t {
    NotLoggedIn = 1,
    LoggedIn = 2,
    PlayingRating = 3, // logged in and playing for the global rating
};

inline bool IsLoggedIn(AccountState state) {
    return state != AccountState::NotLoggedIn;
}

} // namespace zorvan
