/*
 * Plays the built-in MIDI song on a thread of its own. SetMusicOn builds an Engine once: the synth
 * and its pull device are loaded on the calling thread, then the engine and its timer move to the
 * engine's thread, where every later Play and Stop runs as a queued call. The sink pulls samples
 * from SynthDevice, which renders them straight from the synth, and a one-second timer restarts a
 * finished song while restartAllowed is set. Shutdown stops the sink and ends the thread, and both
 * the destructor and a Qt post routine call it.
 */
#include "extras/music_player.h"

#include "extras/midi_synth.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace zorvan {
namespace {

// What the sink pulls: the synth's samples, silence after the song's end.
class SynthDevice : public QIODevice {
  public:
    // Opened read-only at once, so the sink can read from it without opening it first.
    explicit SynthDevice(MidiSynth* synth) : synth_(synth) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    // A sequential device that always reports 4096 bytes more than its buffer, so the sink always
    // finds data to pull.
    qint64 bytesAvailable() const override { return 4096 + QIODevice::bytesAvailable(); }

  protected:
    qint64 readData(char* data, qint64 maxSize) override {
        // Four bytes per stereo 16-bit frame: a request of 40000 bytes gives 10000 frames, capped
        // to 8192, and returns 32768 bytes.
        const int frames = static_cast<int>(std::min<qint64>(maxSize / 4, 8192));
        synth_->Render(reinterpret_cast<std::int16_t*>(data), frames);
        return frames * 4;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    MidiSynth* synth_;
};

} // namespace

// Lives on its own thread so that a blocked user-interface thread never starves the output.
struct MusicPlayer::Engine : QObject {
    std::unique_ptr<MidiSynth> synth;
    std::unique_ptr<SynthDevice> source;
    std::unique_ptr<QAudioSink> sink;
    // Has no parent, so SetMusicOn has to move it to the engine's thread separately.
    QTimer restartTimer;
    QAudioDevice device;
    // Read by Tick on the engine's thread and written by SetRestartAllowed from the caller's,
    // hence atomic.
    std::atomic<bool> restartAllowed{true};
    std::atomic<bool> audible{false};
    QThread thread;

    // Runs on the creating thread before the move; a missing synth or a song that will not load
    // leaves no engine.
    bool Open(const QByteArray& song) {
        synth = MidiSynth::Create(FindSoundFont());
        if (!synth) return false;
        if (!synth->Load({reinterpret_cast<const unsigned char*>(song.constData()),
                          static_cast<size_t>(song.size())}))
            return false;
        source = std::make_unique<SynthDevice>(synth.get());
        return true;
    }
    // On the engine's thread from here on.
    void Play() {
        synth->Restart();
        if (!sink) {
            QAudioFormat format;
            format.setSampleRate(synth->SampleRate());
            format.setChannelCount(2);
            format.setSampleFormat(QAudioFormat::Int16);
            sink = std::make_unique<QAudioSink>(device, format);
            // Bytes, not frames: at 44100 Hz, 44100 / 5 = 8820 frames of 4 bytes each.
            sink->setBufferSize(synth->SampleRate() / 5 * 4); // 200 ms
        }
        sink->start(source.get());
        audible = sink->error() == QAudio::NoError;
        // Calls Tick every second while playing.
        restartTimer.start(1000);
    }
    void Stop() {
        restartTimer.stop();
        if (sink) sink->stop();
        audible = false;
    }
    void Tick() {
        if (synth->Finished() && restartAllowed) synth->Restart();
    }
};

MusicPlayer::MusicPlayer() = default;

MusicPlayer::~MusicPlayer() {
    Shutdown();
}

MusicPlayer& MusicPlayer::Instance() {
    static MusicPlayer player;
    return player;
}

void MusicPlayer::Shutdown() {
    if (!engine_) return;
    Engine* e = engine_.get();
    // The sink is created on the engine's thread in Play, so it is stopped and destroyed there;
    // the call blocks until that is done, so it must not come from the engine's thread itself.
    QMetaObject::invokeMethod(
        e,
        [e] {
            e->Stop();
            e->sink.reset();
        },
        Qt::BlockingQueuedConnection);
    e->thread.quit();
    e->thread.wait();
    engine_.reset();
}

void MusicPlayer::SetMusicOn(bool on) {
    musicOn_ = on;
    // Setup is tried only once; when it fails, every later call ends at the engine check below.
    if (!tried_ && on) {
        tried_ = true;
        // Without an output device a sink would claim to play forever: stay silent instead.
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        QFile file(":/music/MidiSong.mid");
        if (outputs.isEmpty() || !QCoreApplication::instance() || !file.open(QIODevice::ReadOnly))
            return;
        auto engine = std::make_unique<Engine>();
        engine->device = QMediaDevices::defaultAudioOutput();
        if (!engine->Open(file.readAll())) return;
        engine->restartAllowed = restartAllowed_;
        engine->thread.setObjectName("music");
        engine->moveToThread(&engine->thread);
        engine->restartTimer.moveToThread(&engine->thread);
        QObject::connect(&engine->restartTimer, &QTimer::timeout, engine.get(),
                         [e = engine.get()] { e->Tick(); });
        engine->thread.start();
        engine_ = std::move(engine);
        // Ends the audio thread before the application object goes away.
        qAddPostRoutine([] { Instance().Shutdown(); });
    }
    if (!engine_) return;
    Engine* e = engine_.get();
    // Queued, so the sink is started and stopped only on the engine's thread.
    if (on)
        QMetaObject::invokeMethod(
            e, [e] { e->Play(); }, Qt::QueuedConnection);
    else
        QMetaObject::invokeMethod(
            e, [e] { e->Stop(); }, Qt::QueuedConnection);
}

void MusicPlayer::SetRestartAllowed(bool allowed) {
    restartAllowed_ = allowed;
    if (engine_) engine_->restartAllowed = allowed;
}

bool MusicPlayer::Audible() const {
    return engine_ && engine_->audible;
}

} // namespace zorvan
