#pragma once
// One network audio stream of the radio or the music player, played with Qt Multimedia. Nothing
// here ever waits: opening, buffering and failing all arrive later as state changes, so a dead
// station or a stalled stream never holds up the window.
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QAudioOutput;
class QMediaPlayer;
class QTimer;

namespace zorvan {

class RadioStream : public QObject {
  public:
    enum class State {
        Stopped,
        Connecting,
        Playing,
        Ended,   // a song has played to its end
        Failed,  // refused, not found, not audio
        Stalled, // connected, but no sound has come for a while: given up
    };

    explicit RadioStream(QObject* parent = nullptr);
    ~RadioStream() override;

    // Opens `url` (http or https only) and plays it at `volume` 0..100.
    void Play(const QString& url, int volume);
    void Stop();
    void SetVolume(int volume);

    State state() const { return state_; }
    qint64 PositionMs() const;
    QString Url() const { return url_; }

    // How long a connected stream may go without progress before it counts as stalled.
    void SetStallLimit(int ms);

    std::function<void(State)> OnState;

  private:
    void Enter(State s);
    void Watch();

    std::unique_ptr<QMediaPlayer> player_;
    QAudioOutput* output_ = nullptr;
    QTimer* watchdog_;
    State state_ = State::Stopped;
    QString url_;
    qint64 lastPosition_ = -1;
    int quietMs_ = 0;
    int stallLimitMs_ = 8000;
};

} // namespace zorvan
