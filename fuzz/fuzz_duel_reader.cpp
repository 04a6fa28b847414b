// Any bytes from a duel peer, cut into reads of any size with any pauses between them, for
// either side: the reader never crashes or stalls, hands on only messages of their own sizes,
// and never holds more than one incomplete message.
#include "duel/duel_reader.h"
#include "game/match_messages.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorvan;
    if (size < 2) return 0;
    const DuelRole role = data[0] & 1 ? DuelRole::kHost : DuelRole::kGuest;
    DuelReader reader(role);
    if (data[0] & 2) { // past the handshake already
        reader.Append(role == DuelRole::kHost ? std::string(kHelloHead) + std::string(20, 'n')
                                              : std::string(kWelcomeHead) + std::string(20, 'n'),
                      0);
        if (!reader.Next(0)) std::abort();
    }
    DuelReader::Millis now = 0;
    auto check = [&](const PeerMessage& m) {
        const std::size_t n = m.text.size();
        bool ok = false;
        switch (m.kind) {
        case PeerMessage::Kind::kHello:
        case PeerMessage::Kind::kWelcome:
            ok = n == static_cast<std::size_t>(kPeerNameSize);
            break;
        case PeerMessage::Kind::kDeal:
            ok = role == DuelRole::kGuest && n == static_cast<std::size_t>(kDuelDealMessageSize);
            break;
        case PeerMessage::Kind::kStep:
            ok = n == static_cast<std::size_t>(kStepMessageSize) && m.text[0] == 'h';
            break;
        case PeerMessage::Kind::kChat:
            ok = n >= 1 && n <= static_cast<std::size_t>(kChatMaxText);
            break;
        }
        if (!ok) std::abort();
    };
    // Each read: one byte gives its length and the pause before it, then the bytes.
    std::size_t at = 1;
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t n = std::min<std::size_t>(1 + control % 64, size - at);
        now += (control >> 6) * 700; // 0, 700, 1400 or 2100 ms of quiet
        while (const auto m = reader.Next(now))
            check(*m);
        reader.Append(std::string_view(reinterpret_cast<const char*>(data + at), n), now);
        at += n;
        while (const auto m = reader.Next(now))
            check(*m);
        if (reader.Buffered() > kMaxHeldBytes) std::abort();
    }
    while (const auto m = reader.Next(now, true))
        check(*m);
    if (reader.Buffered() > kMaxHeldBytes) std::abort();
    return 0;
}
