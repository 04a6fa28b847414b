/*
 * Checks the built-in MIDI song and the music player. The song is loaded into a MidiSynth built
 * from an installed sound font and rendered one buffer at a time until the synth reports it has
 * finished. Quiet and loud buffers are told apart by their RMS level. The player's on/off and
 * restart switches are then exercised, but only on a machine with no audio output.
 */
#include "extras/midi_synth.h"
#include "extras/music_player.h"

#include <QAudioDevice>
#include <QFile>
#include <QMediaDevices>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace zorvan {
namespace {

TEST(BuiltInSong, RendersAudibleMusicToItsEndThenSilence) {
    QFile file(":/music/MidiSong.mid");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray song = file.readAll();
    auto synth = MidiSynth::Create(FindSoundFont());
    ASSERT_TRUE(synth) << "no General MIDI sound font installed";
    ASSERT_TRUE(synth->Load({reinterpret_cast<const unsigned char*>(song.constData()),
                             static_cast<size_t>(song.size())}));
    // Holds twice SampleRate samples, while each Render call is given SampleRate. The loop counts
    // each pass as one second of song.
    std::vector<std::int16_t> second(static_cast<size_t>(synth->SampleRate()) * 2);
    int seconds = 0, audible = 0;
    // The cap of 600 passes (ten minutes) makes a song that never finishes fail the expectation
    // below instead of hanging the test.
    for (; seconds < 600 && !synth->Finished(); ++seconds) {
        synth->Render(second.data(), synth->SampleRate());
        // A pass counts as audible only above an RMS of 100, well clear of the silence bound of 20
        // checked after the end.
        if (RmsLevel(second) > 100) ++audible;
    }
    EXPECT_TRUE(synth->Finished()) << "the song never ends, so it never starts again";
    EXPECT_GE(seconds, 10);
    // Requires at least half the rendered seconds to be audible. For example, 40 seconds need 20
    // loud ones.
    EXPECT_GE(audible, seconds / 2) << "mostly silent: " << audible << " of " << seconds;
    // One more render after Finished must be near silence, so nothing is left sounding once the
    // song is over.
    synth->Render(second.data(), synth->SampleRate());
    EXPECT_LT(RmsLevel(second), 20);
}

// Machines without sound (servers, CI) must neither hang nor fail on the music switch.
TEST(MusicPlayer, HarmlessWithoutAnAudioDevice) {
    // With a real output the switches would start actual playback, so the test only runs where the
    // output list is empty.
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has sound";
    MusicPlayer& music = MusicPlayer::Instance();
    music.SetMusicOn(true);
    music.SetRestartAllowed(false);
    QCoreApplication::processEvents(); // whatever the switch queued
    EXPECT_FALSE(music.Audible());
    music.SetRestartAllowed(true);
    music.SetMusicOn(false);
    music.SetMusicOn(true);
    // Shutdown comes after toggling the switch off and on again, and the player must still report
    // itself as not audible.
    music.Shutdown();
    EXPECT_FALSE(music.Audible());
}

} // namespace
} // namespace zorvan
