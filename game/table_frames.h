#pragma once
// The frames of a tournament table connection that are not match steps: the seat's "connect"
// with the token its seat request was given, the server's notices, and the reading of a
// client frame. Both the game and the table server use these, so they agree by construction.
// Frames are 20 CP1251 bytes; the deal (97 bytes) is read by ParseDealMessage.
#include "game/games.h"

#include <string>
#include <string_view>

namespace zorvan {

// Tables 1-5 play the fixed order (1-3 with all fourteen games), 6-10 the short ordered match.
MatchRules TableRules(int table);

inline constexpr int kTableTokenSize = 11;

// "connect" + seat + token + seat: the token takes the 11 bytes the padding would fill.
std::string ConnectFrame(int seat, std::string_view token);

// The server's notice: 'e' the match ended, 'a' the other player left, 'T' the other player's
// clock ran out; padded with "#" and ending in "0".
std::string NoticeFrame(char kind);

// True for a letter or digit a token may hold.
bool IsTokenCharacter(char c);

enum class TableFrameKind {
    kUnknown,
    kConnect,  // seat + token
    kChat,     // "s" + text
    kBegin,    // "hb00"
    kOrder,    // "hz" + choice digit
    kCard,     // "hh" + slot digit
    kGather,   // "hs00"
    kThrowIn,  // "hsns"
    kNextDeal, // "bnext"
    kFinal,    // "o" + two totals
    kTimeOut,  // "TOut"
    kLeave,    // "disA"
};

struct TableFrame {
    TableFrameKind Kind = TableFrameKind::kUnknown;
    int Digit = 0;          // the choice or slot digit, the seat of "connect"
    std::string_view Token; // of "connect"
};

// Reads one 20-byte client frame by its leading text; the padding is not checked, and the last
// byte (the sender's seat) is left to the caller, who knows the seat from the connection.
TableFrame ReadTableFrame(std::string_view frame);

// The text of a chat frame: up to its first "#".
std::string_view ChatText(std::string_view frame);

} // namespace zorvan
