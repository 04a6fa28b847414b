/*
 * Cuts buffered bytes into whole frames: a deal-sized frame when deals arrive and the front byte
 * is 'b', otherwise a plain frame.
 */
#include "game/table_stream.h"

#include "game/match_messages.h"

namespace zorvan {

std::optional<std::string> FrameSplitter::Next() {
    if (buffer_.empty()) return std::nullopt;
    const std::size_t size =
        dealsArrive_ && buffer_.front() == 'b' ? kOnlineDealMessageSize : kOnlineFrameSize;
    // An incomplete frame stays buffered untouched, so the next Append can finish it.
    if (buffer_.size() < size) return std::nullopt;
    std::string frame = buffer_.substr(0, size);
    buffer_.erase(0, size);
    return frame;
}

} // namespace zorvan
