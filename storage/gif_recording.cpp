/*
 * Turns captured table pictures into held frames, and held frames into GIF bytes. Take masks each
 * picture to 24-bit RGB in incoming_, and Keep stores only the rectangle where it differs from the
 * previous picture; last_ and beforeLast_ hold the pictures after the last two held frames. Encode
 * builds one palette over every held pixel, maps each frame to indices, makes pixels the viewer
 * already shows transparent, and hands the trimmed rectangle to Encoder, which writes through
 * giflib into a string.
 */
#include "storage/gif_recording.h"

#include "storage/file_io.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

namespace zorvan {
namespace {

constexpr std::uint32_t kRgb = 0xFFFFFF;
constexpr int kTransparent = 255; // the one index no colour takes
// Capping the palette at 255 entries is what keeps index 255 free for kTransparent.
constexpr int kColours = 255;

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The smallest rectangle holding every pixel in which `a` and `b` differ; false when none does.
bool ChangedRect(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b,
                 int width, int height, Rect& out) {
    // Both vectors must hold width*height words. Whole rows are compared with memcmp first, so the
    // column scan below only covers rows from the first changed row to the last.
    const auto row = [&](const std::vector<std::uint32_t>& v, int y) {
        return v.data() + static_cast<std::size_t>(y) * width;
    };
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
    int top = 0;
    while (top < height && std::memcmp(row(a, top), row(b, top), rowBytes) == 0)
        ++top;
    if (top == height) return false;
    // No lower bound is needed: row `top` is known to differ, so the scan stops there at the
    // latest.
    int bottom = height - 1;
    while (std::memcmp(row(a, bottom), row(b, bottom), rowBytes) == 0)
        --bottom;
    // Each row's scans stop at the bounds found so far, because a change inside them cannot widen
    // the box; an unchanged row leaves both bounds as they are. Example: width 10 with differences
    // only at x 3..5 gives left 3, right 5, width 3.
    int left = width, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const std::uint32_t* p = row(a, y);
        const std::uint32_t* q = row(b, y);
        int x = 0;
        while (x < left && p[x] == q[x])
            ++x;
        left = std::min(left, x);
        x = width - 1;
        while (x > right && p[x] == q[x])
            --x;
        right = std::max(right, x);
    }
    out = {left, top, right - left + 1, bottom - top + 1};
    return true;
}

// Colours are counted in bins of 6 bits a channel; a bin stands for the mean of its pixels.
constexpr int kBins = 1 << 18;
// Keeps the top 6 bits of each channel and packs them into 18 bits, red highest. Example: 0xFF8000
// gives 63<<12 | 32<<6 | 0 = 260096.
int Bin(std::uint32_t c) {
    return static_cast<int>(((c >> 18) & 0x3F) << 12 | ((c >> 10) & 0x3F) << 6 | ((c >> 2) & 0x3F));
}

struct BinColour {
    std::array<double, 3> rgb{};
    double count = 0;
    int bin = 0;
};

// colours has at most 255 entries; bins that are not in use keep index 0 in indexOfBin.
struct Palette {
    std::vector<std::array<int, 3>> colours;
    std::vector<std::uint8_t> indexOfBin; // kBins entries, valid for the bins in use
};

// Pixel-weighted mean of items[begin, end); the max with 1 keeps an empty range from dividing by
// zero.
std::array<double, 3> MeanOf(const std::vector<BinColour>& items, std::size_t begin,
                             std::size_t end) {
    std::array<double, 3> sum{};
    double n = 0;
    for (std::size_t i = begin; i < end; ++i) {
        for (int k = 0; k < 3; ++k)
            sum[k] += items[i].rgb[k] * items[i].count;
        n += items[i].count;
    }
    for (double& s : sum)
        s /= std::max(n, 1.0);
    return sum;
}

// Median cut: the box with the widest channel, weighted by the root of its pixel count so that
// small but distinct areas (red pips, text) keep colours of their own, is split at the median.
std::vector<std::array<double, 3>> MedianCut(std::vector<BinColour>& items) {
    struct Box {
        std::size_t begin, end;
    };
    std::vector<Box> boxes{{0, items.size()}};
    while (static_cast<int>(boxes.size()) < kColours) {
        double bestScore = 0;
        std::size_t best = boxes.size();
        int bestChannel = 0;
        for (std::size_t b = 0; b < boxes.size(); ++b) {
            // A single bin cannot be split. A box with no spread in any channel scores 0 and is
            // never chosen either, so fewer than 255 colours may come out.
            if (boxes[b].end - boxes[b].begin < 2) continue;
            std::array<double, 3> lo{255, 255, 255}, hi{0, 0, 0};
            double population = 0;
            for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) {
                for (int k = 0; k < 3; ++k) {
                    lo[k] = std::min(lo[k], items[i].rgb[k]);
                    hi[k] = std::max(hi[k], items[i].rgb[k]);
                }
                population += items[i].count;
            }
            for (int k = 0; k < 3; ++k) {
                const double score = (hi[k] - lo[k]) * std::sqrt(population);
                if (score > bestScore) {
                    bestScore = score;
                    best = b;
                    bestChannel = k;
                }
            }
        }
        if (best == boxes.size()) break;
        const Box box = boxes[best];
        const auto first = items.begin() + static_cast<std::ptrdiff_t>(box.begin);
        const auto last = items.begin() + static_cast<std::ptrdiff_t>(box.end);
        std::sort(first, last, [k = bestChannel](const BinColour& a, const BinColour& b) {
            return a.rgb[k] < b.rgb[k];
        });
        double total = 0;
        for (auto it = first; it != last; ++it)
            total += it->count;
        double running = 0;
        // Splits at the first point where the running count reaches half the total, or else at the
        // last possible point, so neither half is ever empty. Example: sorted counts 1, 1, 10
        // never reach 6 before the last bin, so the split is begin+2 and the heavy bin gets a box
        // of its own.
        std::size_t split = box.begin + 1;
        for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
            running += items[i].count;
            split = i + 1;
            if (running * 2 >= total) break;
        }
        boxes[best] = {box.begin, split};
        boxes.push_back({split, box.end});
    }
    std::vector<std::array<double, 3>> means;
    for (const Box& b : boxes)
        means.push_back(MeanOf(items, b.begin, b.end));
    return means;
}

Palette MakePalette(const std::vector<GifRecording::Frame>& frames) {
    std::vector<std::uint32_t> count(kBins, 0);
    std::vector<std::array<std::uint64_t, 3>> sum(kBins, {0, 0, 0});
    for (const auto& f : frames)
        for (const std::uint32_t c : f.pixels) {
            const int b = Bin(c);
            ++count[b];
            sum[b][0] += (c >> 16) & 0xFF;
            sum[b][1] += (c >> 8) & 0xFF;
            sum[b][2] += c & 0xFF;
        }
    std::vector<BinColour> items;
    for (int b = 0; b < kBins; ++b)
        if (count[b]) {
            BinColour item;
            for (int k = 0; k < 3; ++k)
                item.rgb[k] = static_cast<double>(sum[b][k]) / count[b];
            item.count = count[b];
            item.bin = b;
            items.push_back(item);
        }
    std::vector<std::array<double, 3>> means;
    if (static_cast<int>(items.size()) <= kColours)
        for (const auto& item : items)
            means.push_back(item.rgb);
    else
        means = MedianCut(items);

    Palette palette;
    for (const auto& m : means)
        palette.colours.push_back({static_cast<int>(std::lround(m[0])),
                                   static_cast<int>(std::lround(m[1])),
                                   static_cast<int>(std::lround(m[2]))});
    // Each used bin takes the palette entry nearest its mean by squared RGB distance. On a tie the
    // lower index wins, since only a strictly smaller distance replaces the best.
    palette.indexOfBin.assign(kBins, 0);
    for (const auto& item : items) {
        double bestDistance = 1e18;
        std::size_t best = 0;
        for (std::size_t i = 0; i < palette.colours.size(); ++i) {
            double d = 0;
            for (int k = 0; k < 3; ++k) {
                const double e = item.rgb[k] - palette.colours[i][k];
                d += e * e;
            }
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        palette.indexOfBin[item.bin] = static_cast<std::uint8_t>(best);
    }
    return palette;
}

// Rounds to the nearest hundredth of a second: 104 ms gives 10 and 105 gives 11. The clamp keeps
// the value within the 16-bit delay field.
int Hundredths(int ms) {
    return std::clamp((ms + 5) / 10, 0, 65535);
}

// UserData is the string passed to EGifOpen; returning `length` reports every byte as written.
int AppendToString(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

// Calls must go Start once, then Frame for each image, then Finish. Copying is deleted because
// gif_ keeps a pointer to out_. When EGifOpen fails, gif_ stays null and Start returns false.
class Encoder {
  public:
    Encoder() { gif_ = EGifOpen(&out_, AppendToString, &error_); }
    ~Encoder() {
        if (gif_) EGifCloseFile(gif_, &error_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(int width, int height, const Palette& palette) {
        if (!gif_) return false;
        EGifSetGifVersion(gif_, true);
        // Entries past the palette, index 255 among them, stay black; 255 is only ever written as
        // the transparent index.
        std::array<GifColorType, 256> colours{};
        for (std::size_t i = 0; i < palette.colours.size(); ++i)
            colours[i] = {static_cast<GifByteType>(palette.colours[i][0]),
                          static_cast<GifByteType>(palette.colours[i][1]),
                          static_cast<GifByteType>(palette.colours[i][2])};
        ColorMapObject* map = GifMakeMapObject(256, colours.data());
        if (!map) return false;
        const bool ok = EGifPutScreenDesc(gif_, width, height, 8, 0, map) == GIF_OK;
        GifFreeMapObject(map);
        if (!ok) return false;
        // Looping, so that the long last frame leads back to the start.
        static const char kApplication[] = "NETSCAPE2.0";
        // Sub-block 1 holding a little-endian loop count of 0, which viewers take to mean loop
        // forever.
        const GifByteType loop[3] = {1, 0, 0};
        return EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 11, kApplication) == GIF_OK &&
               EGifPutExtensionBlock(gif_, 3, loop) == GIF_OK &&
               EGifPutExtensionTrailer(gif_) == GIF_OK;
    }

    bool Frame(const Rect& r, int delayMs, bool transparent, const std::uint8_t* indices,
               std::size_t stride) {
        GraphicsControlBlock gcb{};
        // Frames are never disposed, so each is drawn over what the earlier ones left, and
        // transparent pixels let that show through.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = Hundredths(delayMs);
        gcb.TransparentColor = transparent ? kTransparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        EGifGCBToExtension(&gcb, extension);
        if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_OK) return false;
        if (EGifPutImageDesc(gif_, r.x, r.y, r.width, r.height, false, nullptr) != GIF_OK)
            return false;
        // Rows are read `stride` indices apart, so the caller can pass a sub-rectangle of a wider
        // index buffer.
        for (int y = 0; y < r.height; ++y)
            if (EGifPutLine(gif_, const_cast<GifPixelType*>(indices + y * stride), r.width) !=
                GIF_OK)
                return false;
        return true;
    }

    std::string Finish() {
        // Taking gif_ first keeps the destructor from closing the handle a second time; closing
        // writes the trailer through the callback.
        GifFileType* gif = std::exchange(gif_, nullptr);
        if (EGifCloseFile(gif, &error_) != GIF_OK) return {};
        return std::move(out_);
    }

  private:
    std::string out_;
    int error_ = 0;
    GifFileType* gif_ = nullptr;
};

} // namespace

void GifRecording::Clear() {
    *this = GifRecording();
}

GifRecording::Taken GifRecording::Capture(PictureView picture, int delayMs) {
    return Take(picture, delayMs, false);
}

GifRecording::Taken GifRecording::CaptureFinal(PictureView picture, int delayMs) {
    return Take(picture, delayMs, true);
}

GifRecording::Taken GifRecording::Take(PictureView p, int delayMs, bool final) {
    if (!p.pixels || p.width <= 0 || p.height <= 0 || p.stride < static_cast<std::size_t>(p.width))
        return Taken::Refused;
    // The first picture fixes the size, and last_ starts black to give the overlay below a base.
    if (width_ == 0) {
        width_ = p.width;
        height_ = p.height;
        last_.assign(static_cast<std::size_t>(width_) * height_, 0);
    } else if (Frames() >= kGifMaxFrames && !final) {
        return Taken::Full;
    }
    // Starting from the previous picture lets a smaller picture leave the rest as it was; a larger
    // one is cut to the fixed size.
    incoming_ = last_;
    const int w = std::min(p.width, width_), h = std::min(p.height, height_);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* from = p.pixels + y * p.stride;
        std::uint32_t* to = incoming_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < w; ++x)
            to[x] = from[x] & kRgb;
    }
    if (frames_.empty()) {
        Keep({}, delayMs);
        last_.swap(incoming_);
        return Taken::First;
    }
    // Only a final picture arrives here at the cap. The last frame is dropped, and the new picture
    // is compared against beforeLast_, the picture before that frame. This keeps the count at the
    // cap and leaves beforeLast_ correct.
    if (Frames() >= kGifMaxFrames) {
        frames_.pop_back();
        Keep(beforeLast_, delayMs);
        last_.swap(incoming_);
        return Taken::ReplacedLast;
    }
    // Keep adds no frame when nothing changed, so the count tells the two cases apart; the delay
    // of an unchanged picture is not stored.
    const int before = Frames();
    Keep(last_, delayMs);
    if (Frames() == before) return Taken::Unchanged;
    // Rotates the three buffers without copying. incoming_ is left with a spare buffer that the
    // next Take overwrites.
    beforeLast_.swap(last_);
    last_.swap(incoming_);
    return Taken::Changed;
}

// Holds the part of `incoming_` that differs from `since` (all of it when `since` is empty).
void GifRecording::Keep(const std::vector<std::uint32_t>& since, int delayMs) {
    // r stays the whole picture when `since` is empty. Otherwise ChangedRect narrows it, and when
    // nothing differs no frame is added.
    Rect r{0, 0, width_, height_};
    if (!since.empty() && !ChangedRect(incoming_, since, width_, height_, r)) return;
    Frame f;
    f.x = r.x;
    f.y = r.y;
    f.width = r.width;
    f.height = r.height;
    f.delayMs = delayMs;
    f.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y)
        std::copy_n(incoming_.data() + static_cast<std::size_t>(r.y + y) * width_ + r.x, r.width,
                    f.pixels.data() + static_cast<std::size_t>(y) * r.width);
    frames_.push_back(std::move(f));
}

std::string GifRecording::Encode() const {
    if (frames_.empty()) return {};
    const Palette palette = MakePalette(frames_);
    Encoder encoder;
    if (!encoder.Start(width_, height_, palette)) return {};

    // The picture as the viewer has it so far, in palette indices: a pixel that keeps its index
    // is written transparent, and the frame shrinks to the pixels that really change.
    std::vector<std::uint8_t> shown(static_cast<std::size_t>(width_) * height_, 0);
    std::vector<std::uint8_t> indices;
    for (std::size_t n = 0; n < frames_.size(); ++n) {
        const Frame& f = frames_[n];
        const bool first = n == 0;
        const int delay = n + 1 == frames_.size() ? kGifLastFrameMs : f.delayMs;
        indices.resize(f.pixels.size());
        // Starts inverted, so the first written pixel sets all four bounds.
        Rect changed{f.width, f.height, -1, -1}; // as left, top, right, bottom
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * f.width + x;
                const int index = palette.indexOfBin[Bin(f.pixels[i])];
                std::uint8_t& under = shown[static_cast<std::size_t>(f.y + y) * width_ + f.x + x];
                // The first frame writes every pixel because nothing is shown yet; its indices are
                // all below 255, so none reads as transparent.
                if (!first && under == index) {
                    indices[i] = kTransparent;
                    continue;
                }
                under = static_cast<std::uint8_t>(index);
                indices[i] = static_cast<std::uint8_t>(index);
                changed = {std::min(changed.x, x), std::min(changed.y, y),
                           std::max(changed.width, x), std::max(changed.height, y)};
            }
        // Example: a frame at (10, 20), 5 wide, whose written pixels span x 1..3 in row 2 gives
        // out (11, 22, 3, 1) and offset 2*5+1 = 11.
        Rect out{f.x + changed.x, f.y + changed.y, changed.width - changed.x + 1,
                 changed.height - changed.y + 1};
        std::size_t offset = static_cast<std::size_t>(changed.y) * f.width + changed.x;
        if (changed.width < 0) { // nothing visible changed: a one-pixel frame keeps the timing
            // indices[0] is transparent in this case, so the viewer sees no change.
            out = {f.x, f.y, 1, 1};
            offset = 0;
        }
        if (!encoder.Frame(out, delay, !first, indices.data() + offset,
                           static_cast<std::size_t>(f.width)))
            return {};
    }
    return encoder.Finish();
}

bool WriteGifFile(const std::filesystem::path& file, const std::string& bytes) {
    // The empty string that Encode returns on failure is never written.
    if (bytes.empty()) return false;
    return WriteFileReplacing(file, bytes);
}

} // namespace zorvan
