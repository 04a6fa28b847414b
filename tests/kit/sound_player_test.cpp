/*
 * Tests the WAV header parser and the process-wide SoundPlayer. The parser cases start from a
 * generated 8000 Hz mono 16-bit image and then damage copies of it. The fixture replaces the
 * player's output with a RecordingOutput that logs each image, and its waiter with a lambda that
 * records each requested wait. It also binds a local Settings and points the pack folders at a
 * temporary directory. TearDown undoes all of this because the player instance outlives every
 * test.
 */
#include "kit/sound_player.h"

#include "kit/resource_pack.h"
#include "pack_fixture.h"
#include "storage/settings.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvan {
namespace {

// Writes the low 16 bits of v little-endian, the byte order of WAV header fields; for example, v =
// 2 becomes 0x02, 0x00.
void Put16(QByteArray& b, int at, int v) {
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

TEST(ParseWav, ReadsHeadersAndRefusesDamage) {
    // 250 ms at 8000 samples of 2 bytes each is 16000 bytes per second, which gives 4000 data
    // bytes after the 44-byte header.
    const QByteArray good = testing::WavOf(250); // 8000 Hz, mono, 16 bits
    const auto info = ParseWav(good);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->sampleRate, 8000);
    EXPECT_EQ(info->dataOffset, 44);
    EXPECT_EQ(info->dataBytes, 4000);
    EXPECT_EQ(info->DurationMs(), 250);

    // Only 1000 data bytes remain, and 1000 / 16000 s is 62.5 ms, which comes out as 63. The
    // parser therefore measures what is present rather than what the chunk claims.
    QByteArray cut = good.left(1044); // the data chunk claims more than the image holds
    EXPECT_EQ(ParseWav(cut)->DurationMs(), 63);

    QByteArray withList = good;
    // A chunk of size 3 at offset 36 is followed by one pad byte, so 8 + 3 + 1 = 12 bytes push the
    // data header from 44 to 56. This shows the parser skips unknown chunks and their padding.
    withList.insert(36, QByteArray("LIST\x03\0\0\0abc\0", 12)); // odd chunk, padded
    EXPECT_EQ(ParseWav(withList)->dataOffset, 56);

    QByteArray adpcm = good;
    // Offset 20 is the format tag, offset 22 the channel count, and offsets 16 to 19 the fmt chunk
    // size, which is set to 0x7FFFFFFF, far past the image end.
    Put16(adpcm, 20, 2);
    QByteArray noChannels = good;
    Put16(noChannels, 22, 0);
    QByteArray hugeChunk = good;
    hugeChunk[16] = char(0xFF);
    hugeChunk[17] = char(0xFF);
    hugeChunk[18] = char(0xFF);
    hugeChunk[19] = char(0x7F);
    // Also rejected: an empty image, a bare RIFF tag, a header cut off inside the fmt fields, and
    // 100 bytes with no RIFF tag at all.
    for (const QByteArray& bad : {QByteArray(), QByteArray("RIFF"), good.left(30), adpcm,
                                  noChannels, hugeChunk, QByteArray(100, '\xFF')})
        EXPECT_FALSE(ParseWav(bad));
}

// One entry per Play call; stops counts the Stop calls that came after it.
struct Played {
    QByteArray image;
    int stops = 0;
};

class RecordingOutput final : public SoundOutput {
  public:
    explicit RecordingOutput(std::vector<Played>* log) : log_(log) {}
    void Play(const QByteArray& image, const WavInfo&) override { log_->push_back({image}); }
    void Stop() override {
        // A Stop that comes before any Play has no entry to count against, so it is dropped.
        if (!log_->empty()) ++log_->back().stops;
    }

  private:
    // Not owned. It points at the fixture's played_, so the output must be swapped out, as
    // TearDown does, before the fixture is destroyed.
    std::vector<Played>* log_;
};

class SoundPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SoundPlayer& player = SoundPlayer::Instance();
        player.SetOutput(std::make_unique<RecordingOutput>(&played_));
        player.SetWaiter([this](int ms) { waits_.push_back(ms); });
        player.BindSettings(&settings_);
        ASSERT_TRUE(dir_.isValid());
        SetPackFolders({dir_.path()});
    }
    void TearDown() override {
        SoundPlayer::Instance().BindSettings(nullptr);
        SoundPlayer::Instance().UseSystemOutput();
        SetPackFolders({});
    }

    Settings settings_;
    std::vector<Played> played_;
    std::vector<int> waits_;
    QTemporaryDir dir_;
};

TEST_F(SoundPlayerTest, WaitingBlocksForTheSoundsLength) {
    const QByteArray wav = testing::WavOf(120);
    // Only the call that passes true asks the waiter to block, and it asks for the sound's length.
    EXPECT_TRUE(SoundPlayer::Instance().Play(wav, true));
    EXPECT_TRUE(SoundPlayer::Instance().Play(wav, false));
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_EQ(waits_, std::vector<int>{120});
    // An image that does not parse fails before reaching the output, so nothing is logged.
    EXPECT_FALSE(SoundPlayer::Instance().Play(QByteArray("not a wav"), true));
    EXPECT_EQ(played_.size(), 2u);
}

TEST_F(SoundPlayerTest, EffectsFollowTheSoundSwitch) {
    EXPECT_FALSE(PlaySoundEffect(QStringLiteral("NoSuchSound"), false));
    for (const char* name : {"WOpenFo", "WSays40", "STimerB"})
        EXPECT_TRUE(PlaySoundEffect(QLatin1String(name), true)) << name;
    ASSERT_EQ(played_.size(), 3u);
    ASSERT_EQ(waits_.size(), 3u);
    EXPECT_EQ(waits_[1], ParseWav(played_[1].image)->DurationMs());
    EXPECT_GT(waits_[1], 0);
    played_.clear();
    waits_.clear();
    // With the sound switch off, the effect neither plays nor waits, and the call reports false.
    settings_.SoundOn = false;
    EXPECT_FALSE(PlaySoundEffect(QStringLiteral("WOpenFo"), true));
    EXPECT_TRUE(played_.empty());
    EXPECT_TRUE(waits_.empty());
}

TEST_F(SoundPlayerTest, CardVoicesInTheCurrentLanguage) {
    // The pack folder is still empty here, so no voice is found.
    EXPECT_FALSE(SpeakCard(Card{kAce, kHearts}, true)); // no voice library: silent
    const QByteArray rus = testing::WavOf(30), jap = testing::WavOf(40);
    testing::WriteFolderPack(
        dir_.filePath(QStringLiteral("VelCVoice3")),
        {{QStringLiteral("Ch5AVoiceRus.wav"), rus}, {QStringLiteral("Pi10VoiceJap.wav"), jap}});
    settings_.Language = 1;
    EXPECT_TRUE(SpeakCard(Card{kAce, kHearts}, true));
    settings_.Language = 8; // Japanese voices have their own code
    EXPECT_TRUE(SpeakCard(Card{kTen, kSpades}, false));
    // No file for this card exists in the pack, so the call fails and logs nothing.
    EXPECT_FALSE(SpeakCard(Card{kSeven, kSpades}, false));
    ASSERT_EQ(played_.size(), 2u);
    EXPECT_EQ(played_[0].image, rus);
    EXPECT_EQ(played_[1].image, jap);
    EXPECT_EQ(waits_, std::vector<int>{30});
}

// Runs only where no audio output exists. The system output then refuses to play, and a requested
// wait is never made.
TEST(SoundPlayerSystem, SilentWithoutAnAudioOutput) {
    if (!QMediaDevices::audioOutputs().isEmpty())
        GTEST_SKIP() << "this machine has an audio output";
    SoundPlayer& player = SoundPlayer::Instance();
    player.UseSystemOutput();
    int waited = 0;
    player.SetWaiter([&](int) { ++waited; });
    EXPECT_FALSE(player.Play(testing::WavOf(5000), true));
    EXPECT_EQ(waited, 0);
    player.UseSystemOutput();
}

} // namespace
} // namespace zorvan
