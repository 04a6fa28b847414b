// Sound effects synthesised as 16-bit mono PCM WAV, and the built-in MIDI song.
#include "art.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <vector>

namespace zorvan::art {
namespace {

// Sample rate in samples per second. Every time below is given in seconds and becomes a sample
// index by multiplying by it, so 0.1 s is 2205 samples.
constexpr int kRate = 22050;

// A mono buffer of doubles that the voice methods add into. Overlapping voices may push values
// past ±1; ToWav later rescales the whole buffer by its peak.
struct Mix {
    std::vector<double> s;
    // The buffer is seconds*kRate+1 zeroed samples, so 0.5 s gives 11026. The voice loops stop at
    // the buffer's end, so a voice that runs past it is cut off.
    explicit Mix(double seconds) : s(size_t(seconds * kRate) + 1, 0.0) {}

    // A bell-like note: a few partials, each dying away at its own speed.
    void Bell(double at, double freq, double amp, double decay = 3.0) {
        // Each row is {frequency multiple, amplitude share}. The partial's decay is
        // decay*(1+multiple*0.6), so higher partials die faster: with decay 3 the four partials
        // fall at 4.8, 6.6, 8.4 and 10.56.
        static const double partials[4][2] = {{1.0, 1.0}, {2.0, 0.45}, {3.0, 0.18}, {4.2, 0.08}};
        for (const auto& pr : partials)
            Tone(at, freq * pr[0], amp * pr[1], decay * (1 + pr[0] * 0.6), 0.004);
    }
    // A plain sine with a quick attack and an exponential fall.
    void Tone(double at, double freq, double amp, double decay, double attack = 0.01,
              double length = -1) {
        // The start index is truncated. If it lies past the buffer, end is smaller than start and
        // nothing is written.
        const size_t start = size_t(at * kRate);
        // A negative length lets the tone ring on to the end of the buffer. Otherwise the end is
        // clamped to the buffer size.
        const size_t end =
            length < 0 ? s.size() : std::min(s.size(), start + size_t(length * kRate));
        for (size_t i = start; i < end; ++i) {
            const double t = double(i - start) / kRate;
            // Gain rises linearly over the attack seconds and falls as exp(-t*decay). With decay
            // 50 the level halves in about 14 ms.
            const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
            double release = 1.0;
            // Only with an explicit length: the last 0.02 s (441 samples) ramp down linearly, so
            // the tone ends on a slope and not a step.
            if (length > 0) release = std::min(1.0, double(end - i) / (0.02 * kRate));
            // Samples are added to what is already there. t counts from this tone's own start, so
            // its phase begins at zero.
            s[i] += amp * env * release * std::sin(2 * M_PI * freq * t);
        }
    }
    // A tone whose pitch glides from f0 to f1, softly square-ish for a buzz.
    void Glide(double at, double length, double f0, double f1, double amp, bool buzz,
               double decay = 0) {
        // n is the glide length in samples; the loop stops at n or at the buffer end, whichever
        // comes first.
        const size_t start = size_t(at * kRate), n = size_t(length * kRate);
        double phase = 0;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const double u = double(i) / n;
            // Phase is accumulated sample by sample from the frequency at that moment. This lets
            // the pitch move smoothly from f0 to f1 without jumps in the wave.
            phase += 2 * M_PI * (f0 + (f1 - f0) * u) / kRate;
            double v = std::sin(phase);
            // tanh(3v) flattens the sine toward a square, and a little third harmonic is added on
            // top.
            if (buzz) v = std::tanh(3 * v) * 0.8 + 0.2 * std::sin(3 * phase);
            // Gain rises over the first 1/30 and falls over the last 1/12 of the glide; a 0.15 s
            // glide gives 5 ms up and 12.5 ms down. The exp term equals exp(-decay * elapsed
            // seconds), and with decay 0 it stays at 1.
            const double env =
                std::min(1.0, u * 30) * std::min(1.0, (1 - u) * 12) * std::exp(-decay * u * length);
            s[start + i] += amp * env * v;
        }
    }
    // Filtered noise: a snap (short, bright) or a whoosh (cutoff sweeping up and down).
    void Noise(double at, double length, double amp, double cutoff0, double cutoff1,
               unsigned seed) {
        // The generator is seeded per call, so a recipe renders the same noise every time.
        // Different seeds keep repeated snaps from being identical.
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> white(-1, 1);
        const size_t start = size_t(at * kRate), n = size_t(length * kRate);
        double low = 0, low2 = 0;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const double u = double(i) / n;
            // sin(u*pi) is 0 at both ends and 1 at the midpoint. The cutoff therefore moves from
            // cutoff0 to cutoff1 halfway through and back again.
            const double cutoff = cutoff0 + (cutoff1 - cutoff0) * std::sin(u * M_PI);
            // This is a one-pole low-pass coefficient. At 3500 Hz, k = 1 - exp(-0.997) ≈ 0.63.
            const double k = 1 - std::exp(-2 * M_PI * cutoff / kRate);
            low += k * (white(rng) - low);
            // A second identical stage on the first one's output gives a steeper roll-off than one
            // stage alone.
            low2 += k * (low - low2);
            // Gain rises over the first 5% of the span, then falls as (1-u)^1.5 to zero at the
            // end.
            const double env = std::min(1.0, u * 20) * std::pow(1 - u, 1.5);
            // The factor 2.5 restores level lost in the two filter stages.
            s[start + i] += amp * env * low2 * 2.5;
        }
    }
};

// Converts a MIDI key number to Hz in equal temperament, with key 69 at 440 Hz. Key 81 gives 880
// Hz and key 60 about 261.63 Hz.
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

QByteArray ToWav(const Mix& m) {
    // Normalise to a comfortable peak and fade the last few milliseconds.
    double peak = 1e-9;
    for (double v : m.s)
        peak = std::max(peak, std::abs(v));
    // After scaling, the loudest sample lands at 0.7 of full scale.
    const double gain = 0.7 / peak;
    QByteArray pcm;
    pcm.resize(qsizetype(m.s.size() * 2));
    // 22050/200 is 110 samples, about 5 ms.
    const size_t fade = kRate / 200;
    for (size_t i = 0; i < m.s.size(); ++i) {
        double v = m.s[i] * gain;
        // Each of the last 110 samples is scaled by the count of samples remaining divided by 110.
        // The final sample gets 1/110, and the sample 110 from the end is untouched.
        if (i + fade > m.s.size()) v *= double(m.s.size() - i) / fade;
        // Clamping before scaling to 32767 keeps the rounded value inside qint16.
        const qint16 sample = qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
        // WAV data is two bytes per sample, little-endian.
        qToLittleEndian(sample, pcm.data() + i * 2);
    }
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // This is the 44-byte canonical header. The RIFF size counts everything after its own 8 bytes:
    // 36 header bytes plus the data.
    wav.append("RIFF");
    u32(quint32(36 + pcm.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    // The byte rate is rate*2 and the block size (next) is 2, because each frame is one 16-bit
    // channel.
    u32(kRate * 2);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(pcm.size()));
    wav.append(pcm);
    return wav;
}

using Recipe = std::function<Mix()>;

// The function-local static builds the table once, on first use. Each recipe builds a fresh Mix on
// every call, so nothing rendered is kept.
const std::map<QString, Recipe>& Recipes() {
    static const std::map<QString, Recipe> recipes = {
        {"WOpenFo",
         [] {
             Mix m(0.42);
             m.Noise(0, 0.3, 0.5, 300, 3500, 1);
             m.Bell(0.16, Note(88), 0.22, 9);
             return m;
         }},
        {"WTasoKo",
         [] {
             Mix m(0.62);
             // Sixteen 30 ms snaps, 32 ms apart, get quieter from 0.6 to 0.3 and end near 0.51 s.
             // A longer, darker burst follows at 0.52 s.
             for (int i = 0; i < 16; ++i)
                 m.Noise(i * 0.032, 0.03, 0.6 - i * 0.02, 1800, 5000, 10 + i);
             m.Noise(0.52, 0.08, 0.7, 600, 1500, 99);
             return m;
         }},
        {"WSays40",
         [] {
             Mix m(0.95);
             // Four bells struck at once make a chord.
             for (int n : {60, 64, 67, 72})
                 m.Bell(0.0, Note(n), 0.3, 3.2);
             m.Bell(0.12, Note(79), 0.25, 4);
             return m;
         }},
        {"WHodsDo",
         [] {
             Mix m(0.11);
             m.Noise(0, 0.1, 1.0, 900, 2600, 7);
             m.Tone(0, 140, 0.3, 50);
             return m;
         }},
        {"WWrongs",
         [] {
             Mix m(0.36);
             m.Glide(0, 0.15, 220, 210, 0.5, true);
             m.Glide(0.17, 0.18, 165, 150, 0.5, true);
             return m;
         }},
        {"WDing_1",
         [] {
             Mix m(0.7);
             m.Bell(0, Note(81), 0.5, 4.5);
             return m;
         }},
        {"WPlMore",
         [] {
             Mix m(0.75);
             m.Bell(0, Note(76), 0.45, 5);
             m.Bell(0.14, Note(83), 0.45, 4.5);
             return m;
         }},
        {"WDiPlay",
         [] {
             Mix m(0.7);
             m.Bell(0, Note(72), 0.4, 5);
             m.Bell(0.1, Note(76), 0.4, 5);
             m.Bell(0.2, Note(79), 0.45, 4);
             return m;
         }},
        {"WDiPass",
         [] {
             Mix m(0.7);
             m.Bell(0, Note(74), 0.4, 5);
             m.Bell(0.12, Note(70), 0.4, 5);
             m.Bell(0.24, Note(67), 0.4, 4);
             return m;
         }},
        {"WKoGutX",
         [] {
             Mix m(0.75);
             const int notes[4] = {67, 72, 76, 79};
             for (int i = 0; i < 4; ++i)
                 m.Bell(i * 0.08, Note(notes[i]), 0.35, 5);
             return m;
         }},
        {"WKoBadX",
         [] {
             Mix m(0.7);
             m.Glide(0, 0.25, Note(64), Note(62), 0.35, false, 3);
             m.Glide(0.26, 0.4, Note(60), Note(55), 0.35, false, 4);
             return m;
         }},
        {"WKoGood",
         [] {
             Mix m(1.3);
             const int notes[5] = {60, 64, 67, 72, 76};
             for (int i = 0; i < 5; ++i)
                 m.Bell(i * 0.11, Note(notes[i]), 0.3, 3.5);
             for (int n : {60, 64, 67, 72})
                 m.Bell(0.6, Note(n), 0.2, 2.5);
             return m;
         }},
        {"WKoBads",
         [] {
             Mix m(1.3);
             const int notes[4] = {67, 66, 65, 64};
             // Only the first three notes go through this loop and drop 1% in pitch. The fourth
             // gets a longer glide below, with a 6% drop.
             for (int i = 0; i < 3; ++i)
                 m.Glide(i * 0.3, 0.28, Note(notes[i]), Note(notes[i]) * 0.99, 0.3, false, 5);
             m.Glide(0.9, 0.4, Note(notes[3]), Note(notes[3]) * 0.94, 0.3, false, 4);
             return m;
         }},
        {"WFiBest",
         [] {
             Mix m(1.6);
             const int notes[6] = {60, 64, 67, 72, 67, 72};
             // at[i] is the start time of notes[i]; the two arrays are matched by index.
             const double at[6] = {0, 0.12, 0.24, 0.36, 0.56, 0.68};
             for (int i = 0; i < 6; ++i)
                 m.Bell(at[i], Note(notes[i]), 0.3, 4);
             for (int n : {60, 64, 67, 72, 76, 79})
                 m.Bell(0.82, Note(n), 0.18, 2.2);
             return m;
         }},
        {"WFiGood",
         [] {
             Mix m(1.2);
             for (int n : {65, 69, 72})
                 m.Bell(0, Note(n), 0.25, 3);
             for (int n : {67, 71, 74, 79})
                 m.Bell(0.35, Note(n), 0.22, 2.6);
             return m;
         }},
        {"WFiBads",
         [] {
             Mix m(1.2);
             // A 0.05 s attack gives these plain tones a softer onset than the bells' 0.004 s.
             for (int n : {45, 48, 52})
                 m.Tone(0, Note(n), 0.3, 2.2, 0.05);
             m.Tone(0.45, Note(44), 0.25, 2.0, 0.05);
             return m;
         }},
        {"WToMenK",
         [] {
             Mix m(0.4);
             m.Glide(0, 0.05, 500, 900, 0.3, false);
             m.Bell(0.05, Note(84), 0.35, 7);
             return m;
         }},
        {"STimerA",
         [] {
             Mix m(0.04);
             m.Noise(0, 0.025, 0.6, 2500, 6000, 3);
             m.Tone(0, 1800, 0.3, 120);
             return m;
         }},
        {"STimerB",
         [] {
             Mix m(0.06);
             m.Noise(0, 0.03, 0.6, 3000, 7000, 4);
             m.Tone(0, 2600, 0.5, 80);
             return m;
         }},
    };
    return recipes;
}

} // namespace

// An unknown name returns an empty QByteArray. A known one is rendered afresh and wrapped as a WAV
// file.
QByteArray SynthesiseWav(const QString& name) {
    const auto it = Recipes().find(name);
    if (it == Recipes().end()) return {};
    return ToWav(it->second());
}

// A gentle waltz in C major: melody on a vibraphone, chords on a piano, a bass line.
QByteArray ComposeMidiSong() {
    QByteArray track;
    // Writes a MIDI variable-length number: 7 bits per byte, most significant group first, with
    // bit 0x80 set on every byte but the last. Groups are collected low-first and then written in
    // reverse, so 480 becomes 0x83 0x60.
    auto varLen = [&](quint32 v) {
        char bytes[4];
        int n = 0;
        bytes[n++] = char(v & 0x7F);
        while (v >>= 7)
            bytes[n++] = char((v & 0x7F) | 0x80);
        while (n--)
            track.append(bytes[n]);
    };
    // Events hold absolute ticks; they become delta times only after sorting.
    struct Event {
        quint32 tick;
        QByteArray data;
    };
    std::vector<Event> events;
    // Stores a note-on at tick and a matching note-off with velocity 0 at tick+len on the same
    // channel and key.
    auto note = [&](quint32 tick, quint32 len, int channel, int key, int velocity) {
        const char on[3] = {char(0x90 | channel), char(key), char(velocity)};
        const char off[3] = {char(0x80 | channel), char(key), char(0)};
        events.push_back({tick, QByteArray(on, 3)});
        events.push_back({tick + len, QByteArray(off, 3)});
    };
    // 480 ticks per quarter note and three quarters per bar, so a bar is 1440 ticks.
    const quint32 beat = 480, bar = 3 * beat;
    // Chords (root notes) and a melody of quarter notes, three a bar, over sixteen bars.
    const int roots[16] = {60, 65, 67, 60, 57, 62, 67, 60, 60, 65, 67, 64, 57, 62, 67, 60};
    const int melody[48] = {76, 79, 76, 77, 81, 77, 79, 83, 81, 79, 76, 72, 76, 72, 69, 74,
                            77, 74, 74, 71, 67, 72, 76, 79, 76, 79, 84, 81, 77, 81, 79, 83,
                            86, 83, 79, 76, 72, 76, 81, 77, 74, 77, 74, 71, 67, 72, 72, 72};
    for (int b = 0; b < 16; ++b) {
        const quint32 t = b * bar;
        const int r = roots[b];
        // Roots 57, 62 and 64 get a minor third, others a major one, so root 62 plays 62, 65 and
        // 69.
        const bool minor = r == 57 || r == 62 || r == 64;
        // On channel 2 the bass sounds two octaves below the root and is held 1420 ticks, ending
        // before the next bar starts.
        note(t, bar - 20, 2, r - 24, 70);
        // Chords go on the second and third beats only, an octave below, each lasting 440 of the
        // beat's 480 ticks.
        for (int k = 1; k < 3; ++k)
            for (int n : {r, r + (minor ? 3 : 4), r + 7})
                note(t + k * beat, beat - 40, 1, n - 12, 46);
        // b*3+k walks the 48 melody notes in order, three per bar, for 16 bars.
        for (int k = 0; k < 3; ++k)
            note(t + k * beat, beat - 30, 0, melody[b * 3 + k], 78);
    }
    // A stable sort keeps events with equal ticks in the order they were added, so the output
    // bytes are the same on every run.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick < b.tick; });
    // Header events: tempo 138 per minute, then the instruments.
    track.append(QByteArray::fromHex("00FF5103065F1F")); // 434783 us a beat
    track.append(QByteArray::fromHex("00C00B"));         // vibraphone
    track.append(QByteArray::fromHex("00C100"));         // piano
    track.append(QByteArray::fromHex("00C220"));         // acoustic bass
    // Sorting makes each e.tick - last non-negative.
    quint32 last = 0;
    for (const Event& e : events) {
        varLen(e.tick - last);
        last = e.tick;
        track.append(e.data);
    }
    // Closes the track with the end-of-track meta event that the Standard MIDI File format
    // requires.
    track.append(QByteArray::fromHex("00FF2F00"));
    // MThd has length 6. Its body is format 0 with one track, then the division of 480 ticks per
    // quarter, all big-endian.
    QByteArray smf("MThd");
    char b4[4];
    qToBigEndian(quint32(6), b4);
    smf.append(b4, 4);
    smf.append(QByteArray::fromHex("00000001"));
    char b2[2];
    qToBigEndian(quint16(beat), b2);
    smf.append(b2, 2);
    smf.append("MTrk");
    // The MTrk length is the byte count of the track data, written just before that data.
    qToBigEndian(quint32(track.size()), b4);
    smf.append(b4, 4);
    smf.append(track);
    return smf;
}

} // namespace zorvan::art
