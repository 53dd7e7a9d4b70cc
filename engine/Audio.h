// Audio: background music (preload, loop, stop, volume) and sound effects.
//
// File names are the game's own ("button71.mp3"); they are looked up in the
// search folders in order (an absolute name is used as it is). The first
// folder that holds the file wins.
//
// open() starts the SDL_mixer device. Without a device (none present, or
// SDL_AUDIODRIVER naming one that fails) everything is logged once and the
// calls keep working silently: nothing crashes and the record below is kept.
//
// Record, for the driver's `sounds` command and tests - one line per event:
//   "<file>"         an effect was played (the name as the game gave it)
//   "music <file>"   background music started
//   "music off"      background music that was playing stopped
// Playing the music file that is already playing keeps it going (no restart,
// no new line); playing another file switches to it ("music <other>" only);
// stopping music that is not playing adds no line. A missing or unreadable
// file is logged (once per file) and still recorded as the game's request.
//
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    using LogFn = std::function<void(const std::string&)>;

    Audio();
    ~Audio(); // close()
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Starts the audio device. False (logged) when there is none; the object
    // then stays usable without sound.
    bool open();
    void close();
    bool hasDevice() const;
    // True when the sound driver asked for sends its sound nowhere (SDL's
    // dummy driver): the game then opens no device rather than decode music
    // for nobody.
    static bool driverSilent();

    // Folders searched for sound files, in order (e.g. content/sounds).
    void setSearchPaths(const std::vector<std::string>& folders);
    // Full path of `file` found through the search folders; empty when absent.
    std::string resolve(const std::string& file) const;

    void preloadBackgroundMusic(const std::string& file);
    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& backgroundMusicFile() const; // empty when none plays
    // 0.0 .. 1.0, clamped. At 0 the music is paused, not decoded in silence,
    // and goes on where it was when the volume comes back.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const;

    void preloadEffect(const std::string& file);
    void playEffect(const std::string& file);
    void setEffectsVolume(float volume); // 0.0 .. 1.0, clamped; at 0 effects are recorded, not mixed
    int playingEffects() const; // effects sounding now (always 0 without a device)

    // Events since the last takePlayed(), oldest first (format above); the
    // newest 10,000 when there were more.
    std::vector<std::string> takePlayed();
    // The record is on by default (the driver and tests read it). The game in
    // a window turns it off: nobody drains it there, so it would only grow,
    // and keeping it would allocate on every sound.
    void setRecording(bool on);
    bool recording() const;

    void setLog(LogFn fn);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
