/*
 * Plays one internet stream through QMediaPlayer and reports each change of its state through
 * OnState. Play enters Connecting. A watchdog that checks the play position every 250 ms then
 * moves the stream to Playing once the position advances, or to Stalled once it has stood still
 * for the stall limit. Player errors and invalid media give Failed, and the end of the media gives
 * Ended. Stop, or entering any state other than Connecting and Playing, stops the watchdog.
 */
#include "extras/radio_stream.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace zorvan {
namespace {

constexpr int kWatchMs = 250;

} // namespace

RadioStream::RadioStream(QObject* parent)
    : QObject(parent), player_(std::make_unique<QMediaPlayer>()), output_(new QAudioOutput(this)),
      watchdog_(new QTimer(this)) {
    // Without an output device the samples go nowhere: silent, and the stream still runs out.
    player_->setAudioOutput(output_);
    connect(player_.get(), &QMediaPlayer::errorOccurred, this, [this] {
        if (state_ == State::Connecting || state_ == State::Playing) {
            player_->stop();
            Enter(State::Failed);
        }
    });
    connect(player_.get(), &QMediaPlayer::mediaStatusChanged, this,
            [this](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia &&
                    (state_ == State::Playing || state_ == State::Connecting))
                    Enter(State::Ended);
                else if (status == QMediaPlayer::InvalidMedia && state_ != State::Stopped)
                    Enter(State::Failed);
            });
    connect(watchdog_, &QTimer::timeout, this, &RadioStream::Watch);
}

RadioStream::~RadioStream() {
    if (player_) player_->stop();
}

void RadioStream::Play(const QString& url, int volume) {
    Stop();
    url_ = url;
    const QUrl address(url);
    // An address that is not a valid http or https address fails at once, without touching the
    // player.
    if (!address.isValid() || (address.scheme() != "http" && address.scheme() != "https")) {
        Enter(State::Failed);
        return;
    }
    SetVolume(volume);
    // Set to -1 so that any positive position counts as movement on the first check.
    lastPosition_ = -1;
    quietMs_ = 0;
    Enter(State::Connecting);
    player_->setSource(address);
    player_->play();
    watchdog_->start(kWatchMs);
}

void RadioStream::Stop() {
    watchdog_->stop();
    if (player_->playbackState() != QMediaPlayer::StoppedState) player_->stop();
    player_->setSource(QUrl());
    if (state_ != State::Stopped) Enter(State::Stopped);
}

void RadioStream::SetVolume(int volume) {
    // Maps 0..100 to 0.0..1.0: 30 gives 0.3.
    output_->setVolume(static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f);
}

qint64 RadioStream::PositionMs() const {
    return player_->position();
}

void RadioStream::SetStallLimit(int ms) {
    // No limit can be shorter than one watchdog tick.
    stallLimitMs_ = std::max(ms, kWatchMs);
}

void RadioStream::Enter(State s) {
    // Runs before the equality check, so the watchdog stops even when the same state is entered
    // again.
    if (s != State::Connecting && s != State::Playing) watchdog_->stop();
    if (state_ == s) return;
    state_ = s;
    if (OnState) OnState(s);
}

// A stream that stops moving (the server holds the connection open and sends nothing, or
// never answers at all) is given up instead of being left hanging.
void RadioStream::Watch() {
    const qint64 position = player_->position();
    // Only a position above zero that has grown counts as movement. At a limit of 10000 ms, forty
    // still ticks in a row give Stalled.
    if (position > lastPosition_ && position > 0) {
        lastPosition_ = position;
        quietMs_ = 0;
        if (state_ == State::Connecting) Enter(State::Playing);
        return;
    }
    quietMs_ += kWatchMs;
    if (quietMs_ >= stallLimitMs_) {
        player_->stop();
        Enter(State::Stalled);
    }
}

} // namespace zorvan
