#pragma once
// The background music: the built-in MIDI song through FluidSynth to the default audio output.
// It plays from start-up while `MusicOn` is set; once it has ended it starts again only while
// the intro or the menu is shown. Without an audio output or a sound font every call is a
// silent no-op.
#include <memory>

namespace zorvan {

class MusicPlayer {
  public:
    static MusicPlayer& Instance();
    ~MusicPlayer();

    // Start-up and the music switch: on starts the song from its beginning, off stops it.
    void SetMusicOn(bool on);
    // The intro or the main menu is shown: an ended song starts again within a second.
    void SetRestartAllowed(bool allowed);
    // Samples are going to an audio output.
    bool Audible() const;
    // Ends the audio thread; called before the application object goes away.
    void Shutdown();

  private:
    MusicPlayer();
    struct Engine;
    std::unique_ptr<Engine> engine_;
    bool musicOn_ = false;
    bool restartAllowed_ = true;
    bool tried_ = false;
};

} // namespace zorvan
