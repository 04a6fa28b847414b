#pragma once
// Cuts the byte stream of one duel connection into whole messages. The wire carries no lengths
// and no terminators, and one read may hold part of a message or several: bytes wait here until
// they form a message, and a byte that cannot start one is dropped on its own. Pure C++; the
// caller passes the time, so nothing here ever waits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

// The digit that ends every step message: 1 host, 2 guest.
enum class DuelRole : std::uint8_t { kHost = 1, kGuest = 2 };

inline constexpr std::string_view kHelloHead = "vel6025connect1";
inline constexpr std::string_view kWelcomeHead = "connect2";
inline constexpr int kPeerNameSize = 20;
inline constexpr int kHelloSize = 35;
inline constexpr int kWelcomeSize = 28;
inline constexpr int kChatMaxText = 15;
// The most the reader ever holds after taking what is whole: a chat that may yet be ended by a
// deal message behind it ("s", 14 characters, 99 bytes of the deal).
inline constexpr std::size_t kMaxHeldBytes = 114;

struct PeerMessage {
    enum class Kind : std::uint8_t { kHello, kWelcome, kDeal, kStep, kChat };
    Kind kind = Kind::kStep;
    // Hello and welcome: the peer's name, 20 bytes as received (blank-padded when it ended
    // early). Deal: its 100 bytes. Step: its 5 bytes. Chat: the text after "s", 1..15 bytes.
    std::string text;

    friend bool operator==(const PeerMessage&, const PeerMessage&) = default;
};

class DuelReader {
  public:
    using Millis = std::int64_t;
    // Quiet periods that end a message whose length the wire does not give.
    static constexpr Millis kNameQuietMs = 1000; // a hello or welcome with a short name
    static constexpr Millis kChatQuietMs = 300;
    static constexpr Millis kChatTailQuietMs = 2000; // the chat may be followed by a message

    explicit DuelReader(DuelRole local) : local_(local) {}

    void Append(std::string_view bytes, Millis now);
    // The next whole message, or nothing until more bytes or more quiet. `ended`: the peer has
    // closed, so whatever waits for quiet ends now.
    std::optional<PeerMessage> Next(Millis now, bool ended = false);
    // When the message at the front ends by quiet, the time to ask again; nothing when only
    // more bytes can complete it. Valid after Next has answered nothing.
    std::optional<Millis> Deadline() const { return deadline_; }

    // The handshake is done: from now on game messages are read.
    bool Paired() const { return paired_; }
    // The host's connection did not start with a hello: it is to be closed.
    bool Refused() const { return refused_; }
    std::size_t Buffered() const { return buf_.size() - pos_; }

  private:
    enum class Scan : std::uint8_t { kNo, kPrefix, kWhole };

    std::optional<PeerMessage> Handshake(std::string_view v, Millis now, bool ended, bool& more);
    std::optional<PeerMessage> Chat(std::string_view v, Millis now, bool ended, bool& more);
    // Does `v` start with a complete, strictly formed message of the peer, or could it still?
    Scan PeerMessageAt(std::string_view v) const;
    std::optional<PeerMessage> Take(PeerMessage::Kind kind, std::size_t size, std::size_t textFrom,
                                    std::size_t textSize);
    void Drop(std::size_t n);

    DuelRole local_;
    std::string buf_;
    std::size_t pos_ = 0; // bytes before it are consumed
    Millis lastArrival_ = 0;
    std::optional<Millis> deadline_;
    bool paired_ = false;
    bool refused_ = false;
};

} // namespace zorvan

namespace zorvan {

// A peer's name or chat line for the screen: control bytes become '?', and a name loses its
// trailing blanks. The bytes themselves are kept as they came wherever they are stored.
std::string PeerTextForDisplay(std::string_view cp1251, bool trimEnd);

} // namespace zorvan
