#include "extras/midi_synth.h"

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

// One track at the default 120 beats a minute, 96 ticks a beat: middle C for half a second.
const std::vector<unsigned char> kOneNote = {
    'M',  'T',  'h',  'd', 0, 0, 0, 6,  0, 0, 0, 1, 0, 96, // format 0, one track
    'M',  'T',  'r',  'k', 0, 0, 0, 12,                    // track of 12 bytes
    0x00, 0x90, 60,   100,                                 // note on
    0x60, 0x80, 60,   0,                                   // 96 ticks later: note off
    0x00, 0xFF, 0x2F, 0x00};                               // end of track

struct Rendered {
    std::unique_ptr<MidiSynth> synth;
    std::vector<std::int16_t> buffer;
    // Level of the next `ms` milliseconds.
    double Next(int ms) {
        const int frames = synth->SampleRate() * ms / 1000;
        buffer.assign(static_cast<size_t>(frames) * 2, 0);
        synth->Render(buffer.data(), frames);
        return RmsLevel(buffer);
    }
};

Rendered Synth() {
    Rendered r{MidiSynth::Create(FindSoundFont()), {}};
    EXPECT_TRUE(r.synth) << "no General MIDI sound font installed";
    return r;
}

// Dither keeps silence from being all zeros, so levels are compared, never zeros.
constexpr double kAudible = 100, kQuiet = 20;

TEST(MidiSynth, PlaysTheNoteThenFallsSilentAndRestarts) {
    Rendered r = Synth();
    ASSERT_TRUE(r.synth);
    ASSERT_TRUE(r.synth->Load(kOneNote));
    EXPECT_FALSE(r.synth->Finished());
    EXPECT_GT(r.Next(250), kAudible);
    // The player reports the end once the note's last voice has died away.
    for (int ms = 0; ms < 10000 && !r.synth->Finished(); ms += 250)
        r.Next(250);
    EXPECT_TRUE(r.synth->Finished());
    EXPECT_LT(r.Next(250), kQuiet);
    ASSERT_TRUE(r.synth->Restart());
    EXPECT_FALSE(r.synth->Finished());
    EXPECT_GT(r.Next(250), kAudible);
}

TEST(MidiSynth, NoSongIsSilenceNotAFault) {
    Rendered r = Synth();
    ASSERT_TRUE(r.synth);
    const std::vector<std::vector<unsigned char>> bad = {
        {},
        {'M', 'T', 'h', 'd'},
        std::vector<unsigned char>(64, 0xFF),
        std::vector<unsigned char>(kOneNote.begin(), kOneNote.begin() + 18)};
    for (const auto& song : bad) {
        EXPECT_FALSE(r.synth->Load(song) && !r.synth->Finished() && r.Next(250) > kQuiet)
            << song.size() << " bytes played as a song";
        for (int ms = 0; ms < 10000 && !r.synth->Finished(); ms += 250)
            r.Next(250);
        EXPECT_TRUE(r.synth->Finished());
    }
    EXPECT_FALSE(r.synth->Load({}));
    EXPECT_FALSE(r.synth->Restart());
    EXPECT_LT(r.Next(250), kQuiet);
}

TEST(MidiSynth, MissingSoundFont) {
    EXPECT_FALSE(MidiSynth::Create(""));
    EXPECT_FALSE(MidiSynth::Create("/nonexistent/none.sf2"));
}

} // namespace
} // namespace zorvan
