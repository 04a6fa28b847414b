#include "game/table_frames.h"

#include "game/match_messages.h"

namespace zorvan {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

MatchRules TableRules(int table) {
    const bool ordered = table >= 6;
    return MatchRules{.OrderMode = ordered, .AllGames = !ordered && table <= 3, .LongMatch = false};
}

std::string ConnectFrame(int seat, std::string_view token) {
    const char digit = static_cast<char>('0' + seat);
    std::string frame = std::string("connect") + digit;
    frame += token.substr(0, kTableTokenSize);
    frame.resize(kOnlineFrameSize - 1, '#');
    return frame + digit;
}

std::string NoticeFrame(char kind) {
    std::string frame(kOnlineFrameSize, '#');
    frame.front() = kind;
    frame.back() = '0';
    return frame;
}

bool IsTokenCharacter(char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

TableFrame ReadTableFrame(std::string_view frame) {
    using K = TableFrameKind;
    auto kind = [](K k, int digit = 0) { return TableFrame{k, digit, {}}; };
    if (frame.size() != kOnlineFrameSize) return {};
    auto starts = [frame](std::string_view head) { return frame.substr(0, head.size()) == head; };
    if (starts("connect") && (frame[7] == '1' || frame[7] == '2')) {
        const std::string_view token = frame.substr(8, kTableTokenSize);
        for (char c : token)
            if (!IsTokenCharacter(c)) return {};
        return TableFrame{K::kConnect, frame[7] - '0', token};
    }
    if (starts("s")) return kind(K::kChat);
    if (starts("hb00")) return kind(K::kBegin);
    if (starts("hz") && IsDigit(frame[2])) return kind(K::kOrder, frame[2] - '0');
    if (starts("hh") && IsDigit(frame[2])) return kind(K::kCard, frame[2] - '0');
    if (starts("hs00")) return kind(K::kGather);
    if (starts("hsns")) return kind(K::kThrowIn);
    if (starts("bnext")) return kind(K::kNextDeal);
    if (starts("o")) return kind(K::kFinal);
    if (starts("TOut")) return kind(K::kTimeOut);
    if (starts("disA")) return kind(K::kLeave);
    return {};
}

std::string_view ChatText(std::string_view frame) {
    if (frame.empty()) return {};
    const std::string_view body = frame.substr(1, kOnlineFrameSize - 2);
    return body.substr(0, body.find('#'));
}

} // namespace zorvan
