/*
 * Tests the GIF recorder, where each captured picture becomes a frame holding only the rectangle
 * that changed since the last frame. Play decodes the encoded bytes again with giflib and composes
 * the frames onto one canvas, as a viewer would. The tests then compare its pixels, delays and
 * loop marker with what was captured. Capture reports what it did with each picture as a Taken
 * value. At the frame cap a plain capture gives Full, while CaptureFinal replaces the last frame.
 * Other tests cover colour error, pictures of other sizes, Clear, and WriteGifFile leaving no file
 * when it fails.
 */
#include "storage/gif_recording.h"
#include "temp_folder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace zorvan {
namespace {

using testing_support::TempFolder;
using Taken = GifRecording::Taken;

// Default picture size; the default pixel buffer is sized from these, so a test that changes width
// or height must resize px itself.
constexpr int kW = 760, kH = 500;

// Row-major 32-bit pixels with alpha in the top byte, then red, green, blue: the same layout Play
// rebuilds, so whole vectors compare directly.
struct Picture {
    int width = kW, height = kH;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(kW * kH, 0xFF206020);

    // Rows are packed with no padding, so the stride passed is the width.
    PictureView View() const { return {px.data(), width, height, static_cast<std::size_t>(width)}; }
    // Fill does not clip, so callers keep the rectangle inside the picture. It returns *this so a
    // copy can be made and filled in one expression, as CardFlight does.
    Picture& Fill(int x, int y, int w, int h, std::uint32_t colour) {
        for (int r = y; r < y + h; ++r)
            for (int c = x; c < x + w; ++c)
                px[static_cast<std::size_t>(r) * width + c] = colour;
        return *this;
    }
};

// The file read back by giflib's decoder and played: the picture after each frame, the delays.
struct Played {
    int width = 0, height = 0;
    bool loops = false;
    int frames = 0;
    std::vector<std::vector<std::uint32_t>> pictures; // of the last `keep` frames
    std::vector<int> delays;                          // hundredths of a second
};

// giflib input callback: UserData holds the source string and a read offset. It copies at most
// what is left and advances the offset, so a short count marks the end of data.
int ReadFromString(GifFileType* gif, GifByteType* to, int length) {
    auto* in = static_cast<std::pair<const std::string*, std::size_t>*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(length, in->first->size() - in->second);
    std::memcpy(to, in->first->data() + in->second, n);
    in->second += n;
    return static_cast<int>(n);
}

// Frames are painted onto one canvas kept between frames, so each stored picture is the full image
// after that frame. Only the last keep frames are stored: with 250 frames and keep 2, only frames
// 248 and 249 are pushed.
Played Play(const std::string& bytes, int keep = kGifMaxFrames) {
    Played out;
    std::pair<const std::string*, std::size_t> in{&bytes, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, ReadFromString, &error);
    if (!gif) return out;
    // Every index is looked up in the global colour table only, so a file without one is treated
    // as unplayable and returns an empty result.
    if (DGifSlurp(gif) == GIF_OK && gif->SColorMap) {
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        std::vector<std::uint32_t> canvas(static_cast<std::size_t>(out.width) * out.height, 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            GraphicsControlBlock gcb{};
            DGifSavedExtensionToGCB(gif, i, &gcb);
            out.delays.push_back(gcb.DelayTime);
            const GifImageDesc& d = image.ImageDesc;
            for (int y = 0; y < d.Height; ++y)
                for (int x = 0; x < d.Width; ++x) {
                    const int index = image.RasterBits[y * d.Width + x];
                    // Transparent pixels leave the canvas as the previous frame left it. This is
                    // how the unchanged parts of a sub-rectangle frame show through.
                    if (index == gcb.TransparentColor) continue;
                    const GifColorType c = gif->SColorMap->Colors[index];
                    canvas[static_cast<std::size_t>(d.Top + y) * out.width + d.Left + x] =
                        0xFF000000u | c.Red << 16 | c.Green << 8 | c.Blue;
                }
            if (i >= gif->ImageCount - keep) out.pictures.push_back(canvas);
        }
        out.frames = gif->ImageCount;
        // The loop marker is searched only among the first image's extension blocks, because
        // DGifSlurp attaches each extension to the image after it.
        for (int i = 0; gif->ImageCount > 0 && i < gif->SavedImages[0].ExtensionBlockCount; ++i) {
            const ExtensionBlock& e = gif->SavedImages[0].ExtensionBlocks[i];
            if (e.Function == APPLICATION_EXT_FUNC_CODE && e.ByteCount == 11 &&
                std::memcmp(e.Bytes, "NETSCAPE2.0", 11) == 0)
                out.loops = true;
        }
    }
    DGifCloseFile(gif, &error);
    return out;
}

// The empty table, a card put on it, and the same card ten pixels further up and right.
struct CardFlight {
    Picture table;
    // Picture(table) copies the table before filling, so the three pictures differ only in the
    // card's 71×96 rectangle.
    Picture card = Picture(table).Fill(100, 200, 71, 96, 0xFFFFFFFF);
    Picture moved = Picture(table).Fill(110, 190, 71, 96, 0xFFFFFFFF);
};

TEST(GifRecording, WhatEachPictureDoesToTheHeldFrames) {
    const CardFlight f;
    const Picture &table = f.table, &card = f.card, &moved = f.moved;

    struct Case {
        const char* name;
        std::vector<const Picture*> before;
        const Picture* picture;
        Taken expected;
        int frames;
    };
    // Each case starts a fresh recording. Going back to an earlier picture still counts as
    // Changed, because each capture is compared only with the last frame.
    const Case cases[] = {
        {"first picture", {}, &table, Taken::First, 1},
        {"same picture again", {&table}, &table, Taken::Unchanged, 1},
        {"a card appears", {&table}, &card, Taken::Changed, 2},
        {"the card moves", {&table, &card}, &moved, Taken::Changed, 3},
        {"back to an earlier picture", {&table, &card}, &table, Taken::Changed, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifRecording rec;
        for (const Picture* p : c.before)
            rec.Capture(p->View(), 1000);
        EXPECT_EQ(rec.Capture(c.picture->View(), 1000), c.expected);
        EXPECT_EQ(rec.Frames(), c.frames);
    }
}

TEST(GifRecording, HoldsOnlyTheChangedRectangle) {
    const CardFlight flight;
    GifRecording rec;
    rec.Capture(flight.table.View(), 100);
    rec.Capture(flight.card.View(), 100);
    rec.Capture(flight.moved.View(), 100);
    const auto& f = rec.HeldFrames();
    ASSERT_EQ(f.size(), 3u);
    // The first frame covers the whole picture; the second covers only the rectangle where the
    // card appeared.
    EXPECT_EQ(std::vector<int>({f[0].x, f[0].y, f[0].width, f[0].height}),
              std::vector<int>({0, 0, kW, kH}));
    EXPECT_EQ(std::vector<int>({f[1].x, f[1].y, f[1].width, f[1].height}),
              std::vector<int>({100, 200, 71, 96}));
    // The union of where the card was and where it is now.
    EXPECT_EQ(std::vector<int>({f[2].x, f[2].y, f[2].width, f[2].height}),
              std::vector<int>({100, 190, 81, 106}));
}

TEST(GifRecording, TheFilePlaysBackEveryPictureWithItsDelay) {
    Picture p;
    GifRecording rec;
    std::vector<std::vector<std::uint32_t>> expected;
    const std::uint32_t colours[] = {0xFFFFFFFF, 0xFFC00000, 0xFF000000, 0xFF2040A0};
    // Six captures with delays 100 to 600 ms, each after the picture gets a new rectangle;
    // expected keeps the whole picture after each capture.
    for (int i = 0; i < 6; ++i) {
        if (i > 0) p.Fill(40 * i, 30 * i, 71, 96, colours[i % 4]);
        ASSERT_NE(rec.Capture(p.View(), 100 * (i + 1)), Taken::Unchanged);
        expected.push_back(p.px);
    }
    // Millisecond delays come back in GIF hundredths, so 100 ms becomes 10.
    const Played played = Play(rec.Encode());
    EXPECT_EQ(played.width, kW);
    EXPECT_EQ(played.height, kH);
    EXPECT_TRUE(played.loops);
    // Per-frame delays as taken, the last one five seconds whatever it was taken with.
    EXPECT_EQ(played.delays, std::vector<int>({10, 20, 30, 40, 50, 500}));
    ASSERT_EQ(played.pictures.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(played.pictures[i] == expected[i]) << "frame " << i;
}

TEST(GifRecording, ManyColoursStayCloseAndRareOnesKeepTheirHue) {
    Picture p;
    // A gradient with red from x, green from y and blue from x+y has far more colours than one
    // 256-entry palette can hold.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            p.px[static_cast<std::size_t>(y) * kW + x] =
                0xFF000000u | (x * 255 / kW) << 16 | (y * 255 / kH) << 8 | ((x + y) & 0xFF);
    p.Fill(10, 10, 6, 6, 0xFFFF0000); // a red pip among thousands of colours
    GifRecording rec;
    rec.Capture(p.View(), 100);
    const Played played = Play(rec.Encode());
    ASSERT_EQ(played.pictures.size(), 1u);
    double error = 0;
    for (std::size_t i = 0; i < p.px.size(); ++i)
        for (int shift : {0, 8, 16})
            error +=
                std::abs(int(p.px[i] >> shift & 0xFF) - int(played.pictures[0][i] >> shift & 0xFF));
    // Mean absolute difference per channel, over all pixels and the three colour bytes, must stay
    // below 8 of 255.
    EXPECT_LT(error / (p.px.size() * 3), 8.0);
    // (12,12) lies inside the 6×6 pip at 10..15. Strong red and weak green show the rare colour
    // was not merged into its neighbours.
    const std::uint32_t pip = played.pictures[0][12 * kW + 12];
    EXPECT_GT(int(pip >> 16 & 0xFF), 200);
    EXPECT_LT(int(pip >> 8 & 0xFF), 60);
}

// A colour of its own for each of 250 frames, none sharing a palette bin.
std::uint32_t Distinct(int i) {
    // The low six bits of i go to bits 18..23 and the rest to bits 10..15. For example, i = 65
    // gives 1<<18 | 1<<10.
    return 0xFF000000u | (i & 0x3F) << 18 | (i >> 6) << 10;
}

TEST(GifRecording, AtTheCapTheEndOfTheDealStillEndsTheFile) {
    GifRecording rec;
    Picture p;
    // Each pass colours one more pixel of the top row, so every capture differs from the last and
    // adds a frame until the cap is reached.
    for (int i = 0; rec.Frames() < kGifMaxFrames; ++i) {
        p.Fill(i % kW, 0, 1, 1, Distinct(i));
        rec.Capture(p.View(), 100);
    }
    const std::vector<std::uint32_t> beforeEnd = p.px;
    Picture end = p;
    end.Fill(300, 300, 50, 50, 0xFFFFFF00);
    // Past the cap a plain capture is not recorded, and the frame count stays at the cap.
    EXPECT_EQ(rec.Capture(end.View(), 100), Taken::Full);
    EXPECT_EQ(rec.Frames(), kGifMaxFrames);

    // At the cap CaptureFinal overwrites the last frame with the end picture and gives it the
    // five-second end delay instead of adding a frame.
    EXPECT_EQ(rec.CaptureFinal(end.View(), 100), Taken::ReplacedLast);
    EXPECT_EQ(rec.Frames(), kGifMaxFrames);
    Played played = Play(rec.Encode(), 2);
    ASSERT_EQ(played.frames, kGifMaxFrames);
    EXPECT_TRUE(played.pictures.back() == end.px);
    EXPECT_EQ(played.delays.back(), 500);
    // The frame before the last still shows the deal as it was then.
    EXPECT_EQ(played.pictures[0][kGifMaxFrames - 2], Distinct(kGifMaxFrames - 2));
    EXPECT_EQ(played.pictures[0][kGifMaxFrames - 1], Picture().px[0]);

    // A second end picture replaces the replacement, not one frame more.
    EXPECT_EQ(rec.CaptureFinal(p.View(), 100), Taken::ReplacedLast);
    played = Play(rec.Encode(), 1);
    ASSERT_EQ(played.frames, kGifMaxFrames);
    EXPECT_TRUE(played.pictures.back() == beforeEnd);
}

TEST(GifRecording, PicturesOfOtherSizesAndBadInput) {
    GifRecording rec;
    EXPECT_EQ(rec.Capture({}, 100), Taken::Refused);
    Picture big;
    big.width = 770;
    big.height = 530;
    big.px.assign(770 * 530, 0xFF000080);
    // The first picture sets the recording's size, here 770×530.
    EXPECT_EQ(rec.Capture(big.View(), 100), Taken::First);
    EXPECT_EQ(rec.Width(), 770);
    // A smaller picture is compared against the top-left part of the held one. Same colour there
    // means Unchanged.
    Picture small; // covers only the top left corner of the first
    small.Fill(0, 0, kW, kH, 0xFF000080);
    EXPECT_EQ(rec.Capture(small.View(), 100), Taken::Unchanged);
    small.Fill(kW - 1, kH - 1, 1, 1, 0xFFFFFFFF);
    EXPECT_EQ(rec.Capture(small.View(), 100), Taken::Changed);
    const Played played = Play(rec.Encode());
    EXPECT_EQ(played.width, 770);
    ASSERT_EQ(played.pictures.size(), 2u);
    EXPECT_EQ(played.pictures[1][static_cast<std::size_t>(kH - 1) * 770 + kW - 1], 0xFFFFFFFFu);
    // Outside the smaller picture, the replay keeps the colour of the first picture.
    EXPECT_EQ(played.pictures[1][static_cast<std::size_t>(529) * 770 + 769], 0xFF000080u);

    rec.Clear();
    EXPECT_TRUE(rec.Empty());
    // After Clear there are no frames, and Encode returns an empty string.
    EXPECT_TRUE(rec.Encode().empty());
}

TEST(GifRecording, AFailedWriteLeavesNoFileBehind) {
    TempFolder temp;
    GifRecording rec;
    rec.Capture(Picture().View(), 100);
    const std::string bytes = rec.Encode();
    std::filesystem::create_directories(temp / "taken.gif"); // a folder where the file should go
    struct Case {
        const char* name;
        std::filesystem::path file;
        std::string bytes;
        bool written;
    };
    // Two cases fail at the target path and one has no bytes; all three must return false.
    const Case cases[] = {
        {"ordinary", temp / "2026.01.02-03.04.05.gif", bytes, true},
        {"missing folder", temp / "no" / "such.gif", bytes, false},
        {"name taken by a folder", temp / "taken.gif", bytes, false},
        {"nothing encoded", temp / "empty.gif", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteGifFile(c.file, c.bytes), c.written);
    }
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(temp.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the ordinary file and the folder made beforehand remain, so a failed write leaves no
    // partial or temporary file behind.
    EXPECT_EQ(left, std::vector<std::string>({"2026.01.02-03.04.05.gif", "taken.gif"}));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "taken.gif"));
    std::ifstream in(temp / "2026.01.02-03.04.05.gif", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes);
}

} // namespace
} // namespace zorvan
