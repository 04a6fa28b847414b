#pragma once
// The built-in MIDI song rendered to samples by FluidSynth with a General MIDI sound font. No
// audio output here: whoever plays the samples pulls them with Render().
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace zorvan {

// The Debian General MIDI font when installed, else any .sf2 of the system's font folder;
// empty when there is none.
std::string FindSoundFont();

class MidiSynth {
  public:
    // Nothing when the sound font cannot be loaded.
    static std::unique_ptr<MidiSynth> Create(const std::string& soundFont, int sampleRate = 44100);
    ~MidiSynth();
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // Takes a copy of a standard MIDI file image and starts it from its beginning; false (and
    // silence) when the image is not a MIDI file.
    bool Load(std::span<const unsigned char> song);
    // The loaded song again from its beginning.
    bool Restart();
    // Fills `frames` interleaved stereo frames; silence once the song has ended.
    void Render(std::int16_t* out, int frames);
    // The song has played to its end (or none is loaded).
    bool Finished() const;
    int SampleRate() const { return sampleRate_; }

  private:
    struct Fluid;
    MidiSynth(std::unique_ptr<Fluid> fluid, int sampleRate);
    std::unique_ptr<Fluid> fluid_;
    int sampleRate_;
};

// Root mean square of 16-bit samples, 0..32767: how loud a stretch of rendered sound is.
double RmsLevel(std::span<const std::int16_t> samples);

} // namespace zorvan
