/*
 * Builds the fixed step texts and deal messages the controller sends, wraps them for the duel or
 * online wire, and checks incoming deal messages. A deal message holds "b" at index 0, 32
 * two-character card codes at 1..64, 32 rank digits at 65..96 and, for a duel, three option
 * letters at 97..99.
 */
#include "game/match_messages.h"

#include <cstdio>

namespace zorvan {
namespace {

constexpr char kYes = '\xC8'; // "И"
constexpr char kNo = '\xCB';  // "Л"

// Meaningful for 0..9 only; a larger value gives a character that is not a digit.
char Digit(int d) {
    return static_cast<char>('0' + d);
}

} // namespace

std::string BeginStep() {
    return "hb00";
}
std::string OrderStep(int choice) {
    return std::string("hz") + Digit(choice) + "0";
}
// The duel needs '#' to make a 5-character step; the online frame's padding supplies '#' there
// anyway.
std::string CardStep(int slot, bool duel) {
    std::string s = std::string("hh") + Digit(slot);
    if (duel) s += '#';
    return s;
}
std::string GatherStep() {
    return "hs00";
}
std::string ThrowInStep() {
    return "hsns";
}
std::string NextDealStep() {
    return "bnext";
}

// A total of 12 gives "o   12  -12", 11 characters.
std::string FinalScoreStep(int total) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "o%5d%5d", total, -total);
    return buf;
}

// At most 18 text characters, so "s" plus text is 19 and the 20th is left for the seat digit.
std::string ChatStep(std::string_view cp1251) {
    return "s" + std::string(cp1251.substr(0, kOnlineFrameSize - 2));
}
std::string TimeOutStep() {
    return "TOut";
}
std::string LeaveStep() {
    return "disA";
}

// Duel "hb00" from role 2 gives "hb002"; online "hsns" becomes "hsns", 15 '#' and the seat digit.
std::string WireMessage(MatchMode mode, std::string_view step) {
    const char role = Digit(OwnRole(mode));
    if (IsDuel(mode)) return std::string(step) + role;
    if (!IsOnline(mode)) return {};
    // A step longer than 19 characters is cut so the seat digit never overwrites its text.
    std::string frame(step.substr(0, kOnlineFrameSize - 1));
    frame.resize(kOnlineFrameSize, '#');
    frame.back() = role;
    return frame;
}

std::string TableDealMessage(const DealState& deal) {
    std::string m = "b";
    m.reserve(kDuelDealMessageSize);
    // The card at deck position i puts its code at 1+2(i-1) and its rank digit at 64+i, the
    // positions ParseDealMessage checks.
    for (int i = 1; i <= kDeckSize; ++i)
        m += deal.Deck[i].Code();
    for (int i = 1; i <= kDeckSize; ++i)
        m += Digit(deal.DeckRank(i));
    return m;
}

std::string DuelDealMessage(const DealState& deal, const MatchRules& rules) {
    std::string m = TableDealMessage(deal);
    m += rules.OrderMode ? kYes : kNo;
    m += rules.LongMatch ? kYes : kNo;
    m += rules.AllGames ? kYes : kNo;
    return m;
}

std::optional<ReceivedDeal> ParseDealMessage(std::string_view text) {
    if (text.size() < kOnlineDealMessageSize || text[0] != 'b') return std::nullopt;
    ReceivedDeal deal;
    // Card numbers serve as 1-based bit indexes; a repeated card finds its bit already set and
    // rejects the message.
    unsigned seen = 0;
    for (int i = 1; i <= kDeckSize; ++i) {
        const auto card = Card::FromCode(text.substr(1 + 2 * (i - 1), 2));
        if (!card || card->IsEmpty()) return std::nullopt;
        const unsigned bit = 1u << (card->Number() - 1);
        if (seen & bit) return std::nullopt;
        seen |= bit;
        if (text[64 + i] != Digit(card->rank)) return std::nullopt;
        deal.Deck[i] = *card;
    }
    // A 97- to 99-character message carries no rules; the letters sit in the order OrderMode,
    // LongMatch, AllGames at 97, 98, 99.
    if (text.size() >= kDuelDealMessageSize) {
        // Only the exact letter counts as on; anything else is off.
        deal.Rules = MatchRules{.OrderMode = text[97] == kYes,
                                .AllGames = text[99] == kYes,
                                .LongMatch = text[98] == kYes};
    }
    return deal;
}

} // namespace zorvan
