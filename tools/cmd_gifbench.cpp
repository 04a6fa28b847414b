// zorvan-tool gifbench: a made-up deal of table pictures recorded and written as a GIF. Prints
// the time of taking the pictures, of encoding and of writing, and the file's size.
//   zorvan-tool gifbench [--frames N] [--out FILE]
#include "storage/gif_recording.h"
#include "tools/command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zorvan::tool {
namespace {

constexpr int kW = 760, kH = 500, kCardW = 71, kCardH = 96;

using Pixels = std::vector<std::uint32_t>;

std::uint32_t Rgb(int r, int g, int b) {
    return 0xFF000000u | static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(g) << 8 |
           static_cast<std::uint32_t>(b);
}

// A cloth-like green with a soft light in the middle and a fine weave.
Pixels Background() {
    Pixels px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const double light = 1 - std::hypot(x - kW / 2.0, y - kH / 2.0) / 900;
            const int weave = ((x ^ y) & 3) * 3;
            px[y * kW + x] =
                Rgb(int(20 * light) + weave, int(110 * light) + weave, int(40 * light) + weave);
        }
    return px;
}

// A card face: white with a thin border, a corner index and pips of its suit colour, with
// shaded edges as a smoothly resampled face has.
void DrawCard(Pixels& px, int left, int top, int seed) {
    const bool red = seed % 2;
    for (int y = 0; y < kCardH; ++y)
        for (int x = 0; x < kCardW; ++x) {
            const int X = left + x, Y = top + y;
            if (X < 0 || Y < 0 || X >= kW || Y >= kH) continue;
            std::uint32_t c = Rgb(250, 250, 245);
            if (x == 0 || y == 0 || x == kCardW - 1 || y == kCardH - 1) c = Rgb(90, 90, 90);
            const int pipX = 18 + (seed * 13 + y / 24 * 17) % 36, pipY = 12 + y / 24 * 24;
            const double d = std::hypot(x - pipX, y - pipY);
            if (d < 7) {
                const int shade = int(std::clamp(d - 5, 0.0, 2.0) * 100);
                c = red ? Rgb(200 + shade / 4, shade, shade) : Rgb(shade, shade, shade);
            }
            if (x > 3 && x < 11 && y > 3 && y < 15 && (x + y + seed) % 3)
                c = red ? Rgb(200, 0, 0) : 0;
            px[Y * kW + X] = c;
        }
}

struct Deal {
    Pixels background = Background();
    Pixels table = background;
    int frame = 0;

    // One picture every tenth of a second: two cards fly into the trick area in five steps
    // each, the trick is cleared and the score board changes.
    Pixels Next() {
        const int trick = frame / 12, step = frame % 12;
        Pixels px = table;
        if (step < 10) {
            const int card = step / 5, t = step % 5 + 1;
            const int fromX = 120 + (trick % 8) * 70, fromY = card ? 20 : 390;
            const int toX = 300 + card * 90, toY = 200;
            if (card == 1) DrawCard(px, toX - 90, toY, trick * 2);
            DrawCard(px, fromX + (toX - fromX) * t / 5, fromY + (toY - fromY) * t / 5,
                     trick * 2 + card);
            if (step == 9) table = px;
        } else if (step == 10) {
            for (int y = 200; y < 200 + kCardH; ++y)
                for (int x = 210; x < 390 + kCardW; ++x)
                    table[y * kW + x] = background[y * kW + x];
            for (int y = 10; y < 40; ++y)
                for (int x = 600; x < 600 + (trick % 10 + 1) * 12; ++x)
                    table[y * kW + x] = Rgb(255, 255, 0);
            px = table;
        }
        ++frame;
        return px;
    }
};

double Ms(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int RunGifBench(const CommandArgs& args) {
    int frames = kGifMaxFrames;
    std::string out = "gifbench.gif";
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == "--frames")
            frames = std::max(1, std::atoi(args[i + 1].c_str()));
        else if (args[i] == "--out")
            out = args[i + 1];
    }
    using Clock = std::chrono::steady_clock;
    Deal deal;
    GifRecording rec;
    Clock::duration taking{};
    int pictures = 0;
    while (rec.Frames() < frames && pictures < frames * 4) {
        const Pixels px = deal.Next();
        const auto t0 = Clock::now();
        rec.Capture({px.data(), kW, kH, kW}, 1000);
        taking += Clock::now() - t0;
        ++pictures;
    }
    const auto t1 = Clock::now();
    const std::string bytes = rec.Encode();
    const auto t2 = Clock::now();
    const bool written = WriteGifFile(out, bytes);
    const auto t3 = Clock::now();
    std::printf("frames %d of %d pictures\n", rec.Frames(), pictures);
    std::printf("taking pictures: %.3f ms a picture\n", Ms(taking) / std::max(pictures, 1));
    std::printf("encoding: %.1f ms\n", Ms(t2 - t1));
    std::printf("writing: %.1f ms\n", Ms(t3 - t2));
    std::printf("file: %s, %zu bytes (%.2f MB)\n", out.c_str(), bytes.size(), bytes.size() / 1e6);
    return written ? 0 : 1;
}

const CommandRegistrar kRegistrar{"gifbench", "times recording and writing a deal as a GIF",
                                  RunGifBench};

} // namespace
} // namespace zorvan::tool
