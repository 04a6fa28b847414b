/*
 * Wraps FluidSynth to turn a MIDI song into samples. Create makes the settings and the synth and
 * loads a sound font; Load keeps a copy of the song bytes, and Restart builds a fresh player over
 * that copy. Render pulls interleaved stereo samples from the synth, so sound comes only after a
 * successful Load. Fluid owns the FluidSynth handles and the song bytes, and its destructor frees
 * them.
 */
#include "extras/midi_synth.h"

#include <fluidsynth.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zorvan {

// Frees the player, then the synth, then the settings, in reverse of creation: the player runs on
// the synth, which was made from the settings.
struct MidiSynth::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;
    std::vector<unsigned char> song;

    ~Fluid() {
        DropPlayer();
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    // Stops the player before deleting it and leaves the pointer null, so DropPlayer may be called
    // again and Finished reports no song.
    void DropPlayer() {
        if (!player) return;
        fluid_player_stop(player);
        delete_fluid_player(player);
        player = nullptr;
    }
};

namespace {

bool LooksLikeMidi(std::span<const unsigned char> song) {
    // 22 bytes are the 14-byte header chunk plus the 8-byte header of the first track chunk of a
    // standard MIDI file.
    return song.size() >= 22 && std::memcmp(song.data(), "MThd", 4) == 0;
}

void QuietFluidSynth() {
    // FluidSynth writes every complaint to stderr; a broken song is reported by the results.
    static const bool once = [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
        return true;
    }();
    (void)once;
}

} // namespace

std::string FindSoundFont() {
    namespace fs = std::filesystem;
    const fs::path folder = "/usr/share/sounds/sf2";
    std::error_code ec;
    // The named fonts are tried in order, then the first .sf2 in the folder; with the error_code a
    // missing folder does not throw, and the loop ends at once.
    for (const char* name : {"TimGM6mb.sf2", "default-GM.sf2", "FluidR3_GM.sf2"})
        if (fs::is_regular_file(folder / name, ec)) return (folder / name).string();
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".sf2") return entry.path().string();
    return {};
}

std::unique_ptr<MidiSynth> MidiSynth::Create(const std::string& soundFont, int sampleRate) {
    QuietFluidSynth();
    auto fluid = std::make_unique<Fluid>();
    fluid->settings = new_fluid_settings();
    if (!fluid->settings) return nullptr;
    // The player advances with the samples rendered, not with a clock of its own: rendering
    // ahead or falling behind never skips or bunches notes.
    fluid_settings_setstr(fluid->settings, "player.timing-source", "sample");
    fluid_settings_setint(fluid->settings, "synth.lock-memory", 0);
    fluid_settings_setnum(fluid->settings, "synth.sample-rate", sampleRate);
    fluid->synth = new_fluid_synth(fluid->settings);
    // An empty path fails before sfload is tried; the 1 asks sfload to reset the presets. On any
    // failure the partly built Fluid frees what it holds.
    if (!fluid->synth || soundFont.empty() ||
        fluid_synth_sfload(fluid->synth, soundFont.c_str(), 1) == FLUID_FAILED)
        return nullptr;
    return std::unique_ptr<MidiSynth>(new MidiSynth(std::move(fluid), sampleRate));
}

MidiSynth::MidiSynth(std::unique_ptr<Fluid> fluid, int sampleRate)
    : fluid_(std::move(fluid)), sampleRate_(sampleRate) {}

MidiSynth::~MidiSynth() = default;

bool MidiSynth::Load(std::span<const unsigned char> song) {
    fluid_->DropPlayer();
    // The old song is cleared first, so a rejected image leaves nothing loaded and Restart returns
    // false.
    fluid_->song.clear();
    if (!LooksLikeMidi(song)) return false;
    fluid_->song.assign(song.begin(), song.end());
    return Restart();
}

bool MidiSynth::Restart() {
    fluid_->DropPlayer();
    fluid_synth_system_reset(fluid_->synth); // no note of the last round hangs on
    if (fluid_->song.empty()) return false;
    fluid_->player = new_fluid_player(fluid_->synth);
    if (!fluid_->player ||
        fluid_player_add_mem(fluid_->player, fluid_->song.data(), fluid_->song.size()) !=
            FLUID_OK ||
        fluid_player_play(fluid_->player) != FLUID_OK) {
        fluid_->DropPlayer();
        return false;
    }
    return true;
}

void MidiSynth::Render(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    // Left samples go to out[0], out[2] ... and right ones to out[1], out[3] ..., so out must hold
    // 2 * frames samples.
    fluid_synth_write_s16(fluid_->synth, frames, out, 0, 2, out, 1, 2);
}

bool MidiSynth::Finished() const {
    // Any status other than playing counts as finished.
    return !fluid_->player || fluid_player_get_status(fluid_->player) != FLUID_PLAYER_PLAYING;
}

double RmsLevel(std::span<const std::int16_t> samples) {
    // Empty input gives 0 rather than a division by zero; samples 3 and -4 give sqrt((9 + 16) /
    // 2), about 3.54.
    if (samples.empty()) return 0;
    double sum = 0;
    for (const std::int16_t s : samples)
        sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size()));
}

} // namespace zorvan
