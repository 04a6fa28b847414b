/*
 * Parses WAV images and plays them through the SoundPlayer singleton, which passes each sound to a
 * SoundOutput. The system output is created on first use, and only when an audio device and an
 * application object exist. It sends each sound by queued call to an AudioWorker on its own
 * thread, where the QAudioSink and its buffer live. Play parses the header, hands the image and
 * its WavInfo to the output, then may block through waiter_ for the sound's length.
 * PlaySoundEffect and SpeakCard fetch the image, from the built-in data or from the voice pack,
 * after checking the bound settings.
 */
#include "kit/sound_player.h"

#include "kit/builtin_resources.h"
#include "kit/picture_sources.h"
#include "kit/resource_pack.h"
#include "storage/settings.h"
#include "storage/words.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>

namespace zorvan {
namespace {

std::uint32_t U16(const char* p) {
    return static_cast<std::uint8_t>(p[0]) | static_cast<std::uint8_t>(p[1]) << 8;
}
std::uint32_t U32(const char* p) {
    return U16(p) | U16(p + 2) << 16;
}

// Lives on the audio thread: owns the sink and the samples it plays.
class AudioWorker : public QObject {
  public:
    // The old sink is stopped first, because buffer_ is about to be refilled. samples_ holds the
    // bytes for as long as the sink plays.
    void Play(const QByteArray& samples, const QAudioFormat& format, const QAudioDevice& device) {
        Stop();
        samples_ = samples;
        buffer_.setData(samples_);
        buffer_.open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, format);
        sink_->start(&buffer_);
    }
    // The sink is stopped and destroyed before the buffer it reads is closed.
    void Stop() {
        if (sink_) sink_->stop();
        sink_.reset();
        buffer_.close();
    }

  private:
    QByteArray samples_;
    QBuffer buffer_;
    std::unique_ptr<QAudioSink> sink_;
};

// Qt Multimedia on a thread of its own, so that a waiting main thread never starves it.
class QtSoundOutput final : public SoundOutput {
  public:
    // worker_ has no parent; it is deleted by deleteLater when thread_ finishes.
    explicit QtSoundOutput(QAudioDevice device) : device_(std::move(device)) {
        worker_ = new AudioWorker;
        worker_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
        thread_.start();
    }
    // The blocking call makes the sink stop on its own thread before the thread is told to quit
    // and joined.
    ~QtSoundOutput() override {
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->Stop(); }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    // Only the data chunk is sent on. Format 3 plays as Float; otherwise 8 bits plays as UInt8, 32
    // as Int32, and 16 or 24 as Int16, with 24-bit samples narrowed first.
    void Play(const QByteArray& image, const WavInfo& info) override {
        QAudioFormat format;
        format.setSampleRate(info.sampleRate);
        format.setChannelCount(info.channels);
        QByteArray samples = image.mid(info.dataOffset, info.dataBytes);
        if (info.format == 3) {
            format.setSampleFormat(QAudioFormat::Float);
        } else if (info.bitsPerSample == 8) {
            format.setSampleFormat(QAudioFormat::UInt8);
        } else if (info.bitsPerSample == 32) {
            format.setSampleFormat(QAudioFormat::Int32);
        } else {
            format.setSampleFormat(QAudioFormat::Int16);
            if (info.bitsPerSample == 24) samples = Narrow24(samples);
        }
        // The lambda captures samples, format and device by value, so the caller returns at once
        // and shares nothing with the audio thread.
        QMetaObject::invokeMethod(
            worker_, [w = worker_, samples, format, d = device_] { w->Play(samples, format, d); },
            Qt::QueuedConnection);
    }
    void Stop() override {
        QMetaObject::invokeMethod(
            worker_, [w = worker_] { w->Stop(); }, Qt::QueuedConnection);
    }

  private:
    // 24-bit samples have no sink format of their own: keep their upper 16 bits.
    static QByteArray Narrow24(const QByteArray& in) {
        // Bytes 00 34 12 become 34 12, dropping the low byte; an incomplete sample of 1 or 2
        // trailing bytes is dropped.
        QByteArray out;
        out.reserve(in.size() / 3 * 2);
        for (qsizetype i = 0; i + 2 < in.size(); i += 3) {
            out.append(in[i + 1]);
            out.append(in[i + 2]);
        }
        return out;
    }

    QAudioDevice device_;
    QThread thread_;
    AudioWorker* worker_ = nullptr;
};

} // namespace

// Rounds up: 44100 Hz, stereo, 16 bits is 176400 bytes a second, so 88201 data bytes give 501 ms.
// A zero rate, channel count or byte width gives 0.
int WavInfo::DurationMs() const {
    const qint64 bytesPerSecond = static_cast<qint64>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0
               ? static_cast<int>((dataBytes * 1000 + bytesPerSecond - 1) / bytesPerSecond)
               : 0;
}

// Walks the chunks after the 12-byte RIFF header, each with an 8-byte head and a 32-bit length. A
// "fmt " chunk must precede the first "data" chunk, which ends the walk; an image without one
// gives nothing.
std::optional<WavInfo> ParseWav(const QByteArray& image) {
    const char* p = image.constData();
    const qint64 size = image.size();
    if (size < 12 || memcmp(p, "RIFF", 4) != 0 || memcmp(p + 8, "WAVE", 4) != 0)
        return std::nullopt;
    WavInfo info;
    bool haveFormat = false;
    for (qint64 at = 12; at + 8 <= size;) {
        const qint64 length = U32(p + at + 4);
        const qint64 body = at + 8;
        if (memcmp(p + at, "fmt ", 4) == 0) {
            // The fields read here (format, channels, rate, bits at 14) need 16 body bytes.
            if (length < 16 || body + 16 > size) return std::nullopt;
            info.format = static_cast<int>(U16(p + body));
            info.channels = static_cast<int>(U16(p + body + 2));
            info.sampleRate = static_cast<int>(U32(p + body + 4));
            info.bitsPerSample = static_cast<int>(U16(p + body + 14));
            // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format field.
            if (info.format == 0xFFFE && length >= 26 && body + 26 <= size)
                info.format = static_cast<int>(U16(p + body + 24));
            haveFormat = true;
        } else if (memcmp(p + at, "data", 4) == 0) {
            if (!haveFormat) return std::nullopt;
            info.dataOffset = body;
            // A length larger than what remains is clipped, so a cut-off file still plays what it
            // holds.
            info.dataBytes = std::min(length, size - body);
            const bool pcm =
                info.format == 1 && (info.bitsPerSample == 8 || info.bitsPerSample == 16 ||
                                     info.bitsPerSample == 24 || info.bitsPerSample == 32);
            const bool floating = info.format == 3 && info.bitsPerSample == 32;
            if ((!pcm && !floating) || info.channels < 1 || info.channels > 8 ||
                info.sampleRate < 1000 || info.sampleRate > 384000)
                return std::nullopt;
            return info;
        }
        // Odd lengths carry one pad byte: a 5-byte chunk at 12 puts the next at 26. A length
        // reaching past the end stops the loop.
        at = body + length + (length & 1);
    }
    return std::nullopt;
}

SoundPlayer::SoundPlayer() {
    waiter_ = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
}

SoundPlayer& SoundPlayer::Instance() {
    static SoundPlayer player;
    return player;
}

// Marks the output as chosen, so Output never replaces it, even when it is nullptr.
void SoundPlayer::SetOutput(std::unique_ptr<SoundOutput> output) {
    output_ = std::move(output);
    outputChosen_ = true;
}

// Clearing outputChosen_ makes the next Output call probe the devices again.
void SoundPlayer::UseSystemOutput() {
    output_.reset();
    outputChosen_ = false;
    waiter_ = [](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); };
}

SoundOutput* SoundPlayer::Output() {
    if (!outputChosen_) {
        // Set before probing, so a machine without outputs is probed only once.
        outputChosen_ = true;
        // Without an output device the sink would report playing forever: play nothing at all.
        const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
        if (!outputs.isEmpty() && QCoreApplication::instance()) {
            output_ = std::make_unique<QtSoundOutput>(QMediaDevices::defaultAudioOutput());
            // The audio thread must end before the application object goes away, whether or
            // not its event loop ever ran.
            qAddPostRoutine([] { Instance().output_.reset(); });
        }
    }
    return output_.get();
}

bool SoundPlayer::Play(const QByteArray& image, bool wait) {
    const std::optional<WavInfo> info = ParseWav(image);
    if (!info) return false;
    SoundOutput* output = Output();
    if (!output) return false;
    output->Play(image, *info);
    // The wait starts after the hand-off; a missing waiter_ returns at once.
    if (wait && waiter_) waiter_(info->DurationMs());
    return true;
}

// Stops only an existing output and never creates one.
void SoundPlayer::Stop() {
    if (output_) output_->Stop();
}

bool PlaySoundEffect(const QString& name, bool wait) {
    const Settings* settings = SoundPlayer::Instance().BoundSettings();
    // No bound settings counts as sound on.
    if (settings && !settings->SoundOn) return false;
    const QByteArray image = BuiltinData(name);
    return !image.isEmpty() && SoundPlayer::Instance().Play(image, wait);
}

// The voice pack is opened anew on each call. The name is the card's picture name, then "Voice",
// then the language code, as in "Ch5AVoiceEng"; without settings the language is 0.
bool SpeakCard(Card card, bool wait) {
    if (card.IsEmpty()) return false;
    const auto pack = OpenPack(QString::fromLatin1(kVoiceLibrary));
    if (!pack) return false;
    const Settings* settings = SoundPlayer::Instance().BoundSettings();
    const int language = settings ? settings->Language : 0;
    const QString name =
        CardPictureName(card) + QLatin1String("Voice") +
        QString::fromUtf8(VoiceLanguageCode(language).data(),
                          static_cast<qsizetype>(VoiceLanguageCode(language).size()));
    const std::optional<QByteArray> image = pack->Data(name);
    return image && SoundPlayer::Instance().Play(*image, wait);
}

} // namespace zorvan
