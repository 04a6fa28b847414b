#include "duel/duel_reader.h"

#include "game/card.h"
#include "game/match_messages.h"
#include "storage/cp1251.h"

#include <algorithm>

namespace zorvan {
namespace {

constexpr std::string_view kAbort = "abort";

// The steps as a peer writes them: D stands for a digit 1..8, R for the peer's role digit.
constexpr std::string_view kStrictSteps[] = {"hb00R", "hzD0R", "hhD#R", "hs00R", "hsnsR"};

// How far `v` agrees with `pattern`: all of it, a proper prefix of it, or not at all.
int Agree(std::string_view v, std::string_view pattern, char role) {
    const std::size_t n = std::min(v.size(), pattern.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char p = pattern[i], c = v[i];
        const bool ok = p == 'D' ? c >= '1' && c <= '8' : p == 'R' ? c == role : c == p;
        if (!ok) return 0;
    }
    return v.size() >= pattern.size() ? 2 : 1;
}

bool IsRankByte(char b) {
    const auto card = Card::FromCode(std::string{b, '\xF7'});
    return card && !card->IsEmpty();
}

// A deal message that is, or may still become, 32 different cards with agreeing rank digits.
int DealAgrees(std::string_view v) {
    if (v.empty() || v[0] != 'b') return 0;
    if (v.size() >= static_cast<std::size_t>(kDuelDealMessageSize))
        return ParseDealMessage(v.substr(0, kDuelDealMessageSize)) ? 2 : 0;
    unsigned seen = 0;
    for (int i = 1; i <= kDeckSize; ++i) {
        const std::size_t at = 1 + 2 * (i - 1);
        if (at >= v.size()) return 1;
        if (at + 1 == v.size()) return IsRankByte(v[at]) ? 1 : 0;
        const auto card = Card::FromCode(v.substr(at, 2));
        if (!card || card->IsEmpty() || (seen & (1u << (card->Number() - 1)))) return 0;
        seen |= 1u << (card->Number() - 1);
        const std::size_t digit = 64 + i;
        if (digit < v.size() && v[digit] != static_cast<char>('0' + card->rank)) return 0;
    }
    return 1;
}

} // namespace

void DuelReader::Append(std::string_view bytes, Millis now) {
    if (bytes.empty()) return;
    if (refused_) return;
    // Consumed bytes are let go before the buffer grows.
    if (pos_ > 0) {
        buf_.erase(0, pos_);
        pos_ = 0;
    }
    buf_.append(bytes);
    lastArrival_ = now;
}

void DuelReader::Drop(std::size_t n) {
    pos_ += n;
    if (pos_ >= buf_.size()) {
        buf_.clear();
        pos_ = 0;
    }
}

std::optional<PeerMessage> DuelReader::Take(PeerMessage::Kind kind, std::size_t size,
                                            std::size_t textFrom, std::size_t textSize) {
    const std::string_view v = std::string_view(buf_).substr(pos_);
    PeerMessage m{kind, std::string(v.substr(textFrom, textSize))};
    Drop(size);
    return m;
}

DuelReader::Scan DuelReader::PeerMessageAt(std::string_view v) const {
    const char role = local_ == DuelRole::kHost ? '2' : '1';
    int best = Agree(v, kAbort, role);
    for (std::string_view step : kStrictSteps)
        best = std::max(best, Agree(v, step, role));
    if (local_ == DuelRole::kGuest) best = std::max(best, DealAgrees(v));
    // A whole message ends the chat even where a longer one might also begin.
    return best == 2 ? Scan::kWhole : best == 1 ? Scan::kPrefix : Scan::kNo;
}

std::optional<PeerMessage> DuelReader::Next(Millis now, bool ended) {
    deadline_.reset();
    while (pos_ < buf_.size() && !refused_) {
        const std::string_view v = std::string_view(buf_).substr(pos_);
        // "abort" is never sent by this program and means nothing in any phase.
        if (const int a = Agree(v, kAbort, 0); a == 2) {
            Drop(kAbort.size());
            continue;
        } else if (a == 1) {
            if (!ended) return std::nullopt;
            Drop(v.size());
            continue;
        }
        bool more = false;
        std::optional<PeerMessage> m;
        if (!paired_) {
            m = Handshake(v, now, ended, more);
        } else if (v[0] == 'h') {
            if (v.size() >= static_cast<std::size_t>(kStepMessageSize))
                return Take(PeerMessage::Kind::kStep, kStepMessageSize, 0, kStepMessageSize);
            more = true;
        } else if (v[0] == 'b' && local_ == DuelRole::kGuest) {
            if (v.size() >= static_cast<std::size_t>(kDuelDealMessageSize))
                return Take(PeerMessage::Kind::kDeal, kDuelDealMessageSize, 0,
                            kDuelDealMessageSize);
            more = true;
        } else if (v[0] == 's') {
            m = Chat(v, now, ended, more);
        } else {
            Drop(1); // junk, including a late hello or welcome
            continue;
        }
        if (m) return m;
        if (!more) continue; // the front was dropped: look again
        if (ended && v[0] != 's') {
            Drop(v.size()); // an incomplete message after the peer has gone
            continue;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<PeerMessage> DuelReader::Handshake(std::string_view v, Millis now, bool ended,
                                                 bool& more) {
    const bool host = local_ == DuelRole::kHost;
    const std::string_view head = host ? kHelloHead : kWelcomeHead;
    const std::size_t size = host ? kHelloSize : kWelcomeSize;
    const std::size_t n = std::min(v.size(), head.size());
    if (v.substr(0, n) != head.substr(0, n)) {
        if (host) {
            // Whatever connected is not a guest of this game.
            refused_ = true;
            buf_.clear();
            pos_ = 0;
        } else {
            Drop(1);
        }
        return std::nullopt;
    }
    if (v.size() >= size) {
        paired_ = true;
        return Take(host ? PeerMessage::Kind::kHello : PeerMessage::Kind::kWelcome, size,
                    head.size(), kPeerNameSize);
    }
    if (v.size() > head.size() && (ended || now - lastArrival_ >= kNameQuietMs)) {
        // The peer stopped inside its name: the name is what came.
        paired_ = true;
        auto m = Take(host ? PeerMessage::Kind::kHello : PeerMessage::Kind::kWelcome, v.size(),
                      head.size(), v.size() - head.size());
        m->text.resize(kPeerNameSize, ' ');
        return m;
    }
    if (v.size() > head.size()) deadline_ = lastArrival_ + kNameQuietMs;
    more = true;
    return std::nullopt;
}

// The chat has no terminator. It ends after 15 characters, or where the rest of the buffer is a
// whole message of the peer, or after quiet. While the rest might still become such a message
// the answer waits, so that how the stream was cut never changes where a chat ends.
std::optional<PeerMessage> DuelReader::Chat(std::string_view v, Millis now, bool ended,
                                            bool& more) {
    const std::string_view text = v.substr(1);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        if (i == static_cast<std::size_t>(kChatMaxText))
            return Take(PeerMessage::Kind::kChat, 1 + i, 1, i);
        if (i == text.size()) break;
        const Scan s = PeerMessageAt(text.substr(i));
        if (s == Scan::kWhole) return Take(PeerMessage::Kind::kChat, 1 + i, 1, i);
        if (s == Scan::kPrefix) {
            if (ended || now - lastArrival_ >= kChatTailQuietMs) break;
            deadline_ = lastArrival_ + kChatTailQuietMs;
            more = true;
            return std::nullopt;
        }
    }
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(kChatMaxText));
    if (ended || now - lastArrival_ >= kChatQuietMs) {
        if (size == 0) {
            Drop(1); // a bare "s" is never sent
            return std::nullopt;
        }
        return Take(PeerMessage::Kind::kChat, 1 + size, 1, size);
    }
    deadline_ = lastArrival_ + kChatQuietMs;
    more = true;
    return std::nullopt;
}

} // namespace zorvan

namespace zorvan {

std::string PeerTextForDisplay(std::string_view cp1251, bool trimEnd) {
    std::string s(cp1251);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') c = '?';
    if (trimEnd)
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
    return Cp1251ToUtf8(s);
}

} // namespace zorvan
