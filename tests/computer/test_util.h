#pragma once
// Helpers shared by the computer player's tests: hands written as card codes, and random
// positions for the comparison with the reference search.
#include "computer/player.h"
#include "game/deal_state.h"
#include "computer/reference_search.h"

#include <string>
#include <vector>

namespace zorvan::testing {

// "Кч 1к Тп" -> a hand in that slot order (UTF-8 codes separated by blanks).
inline Hand HandOf(const std::string& codes) {
    Hand h{};
    int slot = 1;
    std::size_t pos = 0;
    while (pos < codes.size()) {
        const std::size_t end = codes.find(' ', pos);
        const std::string code = codes.substr(pos, end == std::string::npos ? end : end - pos);
        if (!code.empty()) h[slot++] = *Card::FromUtf8(code);
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return h;
}

inline Card C(const char* utf8) {
    return *Card::FromUtf8(utf8);
}

static_assert(reference::kNoValue == kUnsearched);

inline reference::Position ForReference(const SearchPosition& p) {
    return {p.Game, p.OrderMode, p.Own, p.Other, p.Table, p.Score1, p.Score2};
}

} // namespace zorvan::testing
