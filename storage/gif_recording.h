#pragma once
// A deal recorded as an animated GIF. Pictures of the table arrive ten times a second; only
// the rectangle that changed since the last kept picture is held, and the file is written with
// one palette shared by every frame.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zorvan {

inline constexpr int kGifMaxFrames = 250;
inline constexpr int kGifLastFrameMs = 5000;

// A picture as 0x??RRGGBB words (the top byte is ignored), `stride` words from one row to the
// next: the layout of a 32-bit RGB QImage.
struct PictureView {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t stride = 0;
};

class GifRecording {
  public:
    enum class Taken { First, Changed, Unchanged, Full, ReplacedLast, Refused };

    // The first picture fixes the size of the animation; a later picture of another size is
    // laid at the top left corner and what it does not cover stays as it was.
    Taken Capture(PictureView picture, int delayMs);

    // The picture at the end of the deal. Taken like any other, except that once every frame is
    // held it takes the place of the last one, so the file always ends as the deal did.
    Taken CaptureFinal(PictureView picture, int delayMs);

    int Frames() const { return static_cast<int>(frames_.size()); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return frames_.empty(); }
    void Clear();

    // The whole GIF file, looping, the last frame shown for five seconds; empty when there is
    // no frame or the encoder fails.
    std::string Encode() const;

    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;
        int delayMs = 0;
        std::vector<std::uint32_t> pixels; // width x height, 0x00RRGGBB
    };
    const std::vector<Frame>& HeldFrames() const { return frames_; }

  private:
    Taken Take(PictureView picture, int delayMs, bool final);
    void Keep(const std::vector<std::uint32_t>& since, int delayMs);

    std::vector<Frame> frames_;
    std::vector<std::uint32_t> last_;       // the picture after the last held frame
    std::vector<std::uint32_t> beforeLast_; // and after the one before it
    std::vector<std::uint32_t> incoming_;
    int width_ = 0;
    int height_ = 0;
};

// Writes `bytes` under a temporary name beside `file` and renames it, so that a failed write
// leaves neither a partial file nor the temporary one.
bool WriteGifFile(const std::filesystem::path& file, const std::string& bytes);

} // namespace zorvan
