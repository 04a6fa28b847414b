#pragma once
// Cutting a table connection's byte stream into whole frames, however the bytes were split
// between reads: a frame that arrives together with a deal, or in two parts, is read whole.
#include <optional>
#include <string>
#include <string_view>

namespace zorvan {

class FrameSplitter {
  public:
    // The game also receives deals (97 bytes, starting with "b"); the server never does, so
    // for it "bnext" is a frame of 20 like any other.
    explicit FrameSplitter(bool dealsArrive) : dealsArrive_(dealsArrive) {}

    void Append(std::string_view bytes) { buffer_.append(bytes); }
    // The next whole frame, or none until more bytes come.
    std::optional<std::string> Next();
    std::size_t Buffered() const { return buffer_.size(); }

  private:
    bool dealsArrive_;
    std::string buffer_;
};

} // namespace zorvan
