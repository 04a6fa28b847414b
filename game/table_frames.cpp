/*
 * Builds and reads the fixed-length text frames of online play. A connect frame carries the seat
 * and the token; notice frames begin with a kind letter, are padded with '#' and end in '0' or a
 * seat digit; numeric fields are zero-padded decimal digits at fixed positions. ReadTableFrame
 * sorts incoming frames by their leading text.
 */
#include "game/table_frames.h"

#include "game/match_messages.h"

#include <algorithm>

namespace zorvan {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

MatchRules TableRules(int table) {
    // Tables 6 and up play in ordered mode; below that only tables 1 to 3 play all games, so table
    // 2 gets all games, table 4 fixed order without them, and table 7 ordered mode.
    const bool ordered = table >= 6;
    return MatchRules{.OrderMode = ordered, .AllGames = !ordered && table <= 3, .LongMatch = false};
}

std::string ConnectFrame(int seat, std::string_view token) {
    // The seat digit follows "connect" and is repeated as the last character; the digit only reads
    // right for seats 0 to 9.
    const char digit = static_cast<char>('0' + seat);
    std::string frame = std::string("connect") + digit;
    frame += token.substr(0, kTableTokenSize);
    // Pads with '#', or cuts, to one short of the frame size, so that the seat digit appended next
    // is the last character.
    frame.resize(kOnlineFrameSize - 1, '#');
    return frame + digit;
}

std::string NoticeFrame(char kind) {
    std::string frame(kOnlineFrameSize, '#');
    frame.front() = kind;
    // The last character is '0' unless a builder such as PongFrame overwrites it.
    frame.back() = '0';
    return frame;
}

namespace {

// Fixed-width digits at `at`, cut to what they can hold.
void PutNumber(std::string& frame, std::size_t at, int width, int value) {
    int limit = 1;
    for (int i = 0; i < width; ++i)
        limit *= 10;
    // Width 3 holds 0..999, so 1234 is written as 999 and -5 as 0.
    value = std::clamp(value, 0, limit - 1);
    // Digits go in right to left and are zero-padded: 42 in width 4 gives "0042".
    for (int i = width - 1; i >= 0; --i, value /= 10)
        frame[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
}

std::optional<int> GetNumber(std::string_view frame, std::size_t at, int width) {
    int value = 0;
    for (int i = 0; i < width; ++i) {
        // Callers check the frame length before reading; any non-digit in the field rejects the
        // whole frame.
        const char c = frame[at + static_cast<std::size_t>(i)];
        if (!IsDigit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::string ResumeFrame(const ResumeHeader& header) {
    std::string frame = NoticeFrame('R');
    // Layout: 'R', then Taken at 1..4, Sent at 5..8, Chat at 9..12, the clock at 13..15, '#' fill
    // and a final '0'.
    PutNumber(frame, 1, 4, header.Taken);
    PutNumber(frame, 5, 4, header.Sent);
    PutNumber(frame, 9, 4, header.Chat);
    PutNumber(frame, 13, 3, header.ClockSeconds);
    return frame;
}

std::optional<ResumeHeader> ReadResumeFrame(std::string_view frame) {
    if (frame.size() != kOnlineFrameSize || frame.front() != 'R') return std::nullopt;
    const auto taken = GetNumber(frame, 1, 4), sent = GetNumber(frame, 5, 4),
               chat = GetNumber(frame, 9, 4), clock = GetNumber(frame, 13, 3);
    if (!taken || !sent || !chat || !clock) return std::nullopt;
    return ResumeHeader{*taken, *sent, *chat, *clock};
}

std::string OwnStepFrame(std::string_view step) {
    std::string frame = NoticeFrame('O');
    // The step is cut to fit between the leading 'O' and the final character.
    const std::string_view body = step.substr(0, kOnlineFrameSize - 2);
    frame.replace(1, body.size(), body);
    return frame;
}

std::string StepOfOwnFrame(std::string_view frame, int seat) {
    // The reverse of OwnStepFrame: drops the 'O' and the last character, pads with '#' to one
    // short of the frame size, and ends with the seat digit.
    std::string step(frame.substr(1, kOnlineFrameSize - 2));
    step.resize(kOnlineFrameSize - 1, '#');
    return step + static_cast<char>('0' + seat);
}

std::string AwayFrame(int seat, int seconds) {
    std::string frame = NoticeFrame('w');
    frame[1] = static_cast<char>('0' + seat);
    // The seat digit sits at position 1 and the seconds take three digits at 2..4.
    PutNumber(frame, 2, 3, seconds);
    return frame;
}

std::string BackFrame(int seat) {
    std::string frame = NoticeFrame('W');
    frame[1] = static_cast<char>('0' + seat);
    return frame;
}

std::string PingFrame(const PingHeader& ping) {
    std::string frame = NoticeFrame('p');
    PutNumber(frame, 1, 3, ping.EverySeconds);
    PutNumber(frame, 4, 3, ping.HoldSeconds);
    return frame;
}

std::optional<PingHeader> ReadPingFrame(std::string_view frame) {
    if (frame.size() != kOnlineFrameSize || frame.front() != 'p') return std::nullopt;
    const auto every = GetNumber(frame, 1, 3), hold = GetNumber(frame, 4, 3);
    // An interval of zero seconds is rejected along with non-digit fields.
    if (!every || !hold || *every == 0) return std::nullopt;
    return PingHeader{*every, *hold};
}

std::string PongFrame(int seat) {
    std::string frame = NoticeFrame('P');
    // The seat replaces the notice frame's final '0'.
    frame.back() = static_cast<char>('0' + seat);
    return frame;
}

bool IsTokenCharacter(char c) {
    // ASCII digits and letters only; a connect token holding anything else is rejected.
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

TableFrame ReadTableFrame(std::string_view frame) {
    using K = TableFrameKind;
    auto kind = [](K k, int digit = 0) { return TableFrame{k, digit, {}}; };
    // A frame of any other length yields a default-built TableFrame, as does any frame left
    // unmatched at the end.
    if (frame.size() != kOnlineFrameSize) return {};
    auto starts = [frame](std::string_view head) { return frame.substr(0, head.size()) == head; };
    // Needs seat digit 1 or 2 at position 7; the token that follows is returned as a view into
    // frame, so it is only valid while the caller's buffer lives.
    if (starts("connect") && (frame[7] == '1' || frame[7] == '2')) {
        const std::string_view token = frame.substr(8, kTableTokenSize);
        for (char c : token)
            if (!IsTokenCharacter(c)) return {};
        return TableFrame{K::kConnect, frame[7] - '0', token};
    }
    // One-letter heads such as "s", "o" and "P" match any frame starting with that letter, and the
    // match is case-sensitive, so "p" ping frames fall through.
    if (starts("s")) return kind(K::kChat);
    if (starts("hb00")) return kind(K::kBegin);
    // The digit after "hz" or "hh" becomes the frame's digit.
    if (starts("hz") && IsDigit(frame[2])) return kind(K::kOrder, frame[2] - '0');
    if (starts("hh") && IsDigit(frame[2])) return kind(K::kCard, frame[2] - '0');
    if (starts("hs00")) return kind(K::kGather);
    if (starts("hsns")) return kind(K::kThrowIn);
    if (starts("bnext")) return kind(K::kNextDeal);
    if (starts("o")) return kind(K::kFinal);
    if (starts("TOut")) return kind(K::kTimeOut);
    if (starts("disA")) return kind(K::kLeave);
    if (starts("P")) return kind(K::kPong);
    return {};
}

std::string_view ChatText(std::string_view frame) {
    // Takes the text after the kind letter up to the first '#': "shi" followed by '#' fill gives
    // "hi", so a chat containing '#' is cut there.
    if (frame.empty()) return {};
    const std::string_view body = frame.substr(1, kOnlineFrameSize - 2);
    return body.substr(0, body.find('#'));
}

} // namespace zorvan
