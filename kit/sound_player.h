#pragma once
// The player of the program's sound effects and the spoken card names: one sound at a time, a
// new one cuts off the one still playing. Waiting blocks for the sound's length as written in
// its WAV header; on a machine without an audio output every call is a silent no-op.
#include "game/card.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zorvan {

struct Settings;

// What the header of a WAV file image says about its samples.
struct WavInfo {
    int format = 1; // 1 integer PCM, 3 floating point
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    qint64 dataOffset = 0;
    qint64 dataBytes = 0; // clipped to what the image holds
    int DurationMs() const;
};

// Nothing for images that are not a playable PCM or float WAV.
std::optional<WavInfo> ParseWav(const QByteArray& image);

// Where the samples go; the real one plays through Qt Multimedia on a thread of its own.
class SoundOutput {
  public:
    virtual ~SoundOutput() = default;
    virtual void Play(const QByteArray& image, const WavInfo& info) = 0; // replaces any sound
    virtual void Stop() = 0;
};

class SoundPlayer {
  public:
    static SoundPlayer& Instance();

    // Plays a WAV image; with wait the call returns when it has ended. False when nothing was
    // played (a damaged image, no audio output).
    bool Play(const QByteArray& image, bool wait);
    void Stop();

    // The settings record of the run (sound switch, language); none means sound on, English.
    void BindSettings(const Settings* settings) { settings_ = settings; }
    const Settings* BoundSettings() const { return settings_; }

    // Tests and machines without sound: a replacement output (nullptr: none at all) and the
    // way waiting blocks.
    void SetOutput(std::unique_ptr<SoundOutput> output);
    void SetWaiter(std::function<void(int ms)> waiter) { waiter_ = std::move(waiter); }
    // Back to the machine's own output and a plain blocking wait.
    void UseSystemOutput();

  private:
    SoundPlayer();
    SoundOutput* Output();

    const Settings* settings_ = nullptr;
    std::unique_ptr<SoundOutput> output_;
    bool outputChosen_ = false;
    std::function<void(int ms)> waiter_;
};

// Plays a built-in sound effect by name ("WOpenFo"); nothing when
// `SoundOn` is 0 or the name is unknown. True when the sound was handed to the player.
bool PlaySoundEffect(const QString& name, bool wait);

// Speaks the card's name from the voice library in the current language;
// false when the library (or the card's voice in it) is missing.
bool SpeakCard(Card card, bool wait);

} // namespace zorvan
