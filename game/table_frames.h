#pragma once
// The frames of a tournament table connection that are not match steps: the seat's "connect"
// with the token its seat request was given, the server's notices, and the reading of a
// client frame. Both the game and the table server use these, so they agree by construction.
// Frames are 20 CP1251 bytes; the deal (97 bytes) is read by ParseDealMessage.
#include "game/games.h"

#include <optional>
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

// Rejoining a running match (a server started with a rejoin time): the seat connects again with
// the same "connect" frame and is answered by the resume header, which is followed at once by
// the match as that seat saw it (`Sent`: the deals and the other seat's steps it was sent, and
// its own steps the table took, all in the table's order) and then every chat line it was sent
// (`Chat`). `Taken` counts the seat's own frames the table took, chat aside: the client sends
// again what it sent after those. `ClockSeconds`
// is what is left of the running move clock (0: none runs).
struct ResumeHeader {
    int Taken = 0, Sent = 0, Chat = 0, ClockSeconds = 0;
};
// In the replay the seat's own steps come back as "O" + the first 18 bytes of the step + "0", so
// that a program started again can stand where its own side stood; a program that sent them
// passes them by.
std::string OwnStepFrame(std::string_view step);
std::string StepOfOwnFrame(std::string_view frame, int seat);

// "R" + the three counts in 4 digits each + the clock in 3 + "###0".
std::string ResumeFrame(const ResumeHeader& header);
std::optional<ResumeHeader> ReadResumeFrame(std::string_view frame);

// To the other seat: 'w' seat + seconds (3 digits) the table holds the seat whose connection
// went; 'W' seat when it is back. Clients that know neither pass them by.
std::string AwayFrame(int seat, int seconds);
std::string BackFrame(int seat);

// Keeping a held seat's connection honest: the table asks "p" + the seconds between its asks
// (3 digits) + the seconds it holds a seat whose connection goes (3 digits); the client answers
// "P" padded with its seat digit last. A connection that has answered once and then stays
// silent for kSilentPings asks has gone. Clients that never answer are never asked to.
inline constexpr int kSilentPings = 3;
struct PingHeader {
    int EverySeconds = 0, HoldSeconds = 0;
};
std::string PingFrame(const PingHeader& ping);
std::optional<PingHeader> ReadPingFrame(std::string_view frame);
std::string PongFrame(int seat);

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
    kPong,     // "P": the answer to the table's ask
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
