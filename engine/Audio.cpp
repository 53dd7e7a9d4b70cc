/*
 * Keeps what the game asked for (current track, loop flag, volumes, event record) apart from what
 * the mixer can do, so the play and volume calls note the request first and reach the mixer only
 * when a device is open. Sound files are found through the search folders, loaded on first use and
 * held in two maps until close. Playing runs the matching preload and then looks in the map, so a
 * failed load simply leaves nothing to play.
 */
#include "engine/Audio.h"

#include "engine/AudioMixer.h"
#include "engine/Record.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

namespace engine {

struct Audio::Impl {
    LogFn log;
    bool device = false;
    std::vector<std::string> folders;
    BoundedRecord<std::string> played;
    bool recording = true;

    // Both maps own their mixer handles, which freeAll releases.
    std::map<std::string, mixer::Music*> music;  // by the game's file name
    std::map<std::string, mixer::Chunk*> chunks;
    std::set<std::string> reported;              // files already logged as bad

    // Set even when the file is missing or no device is open, so it tells the request and not what
    // sounds.
    std::string musicFile; // what the game asked to play; empty when stopped
    bool musicLoop = true;
    float musicVolume = 1.f;
    float effectsVolume = 1.f;

    void say(const std::string& line) const {
        if (log) log(line);
        else std::fprintf(stderr, "[audio] %s\n", line.c_str());
    }
    void problem(const std::string& file, const std::string& what) {
        // Keyed by file alone: once a file has been reported, a different problem with it stays
        // quiet too.
        if (reported.insert(file).second) say(file + ": " + what);
    }

    void freeAll() {
        for (auto& [name, m] : music) mixer::freeMusic(m);
        for (auto& [name, c] : chunks) mixer::freeChunk(c);
        // Emptied so that a later open loads the files afresh instead of finding freed handles.
        music.clear();
        chunks.clear();
    }
};

namespace {
float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
} // namespace

Audio::Audio() : impl_(std::make_unique<Impl>()) {}

Audio::~Audio() { close(); }

// An empty function sends the lines back to stderr.
void Audio::setLog(LogFn fn) { impl_->log = std::move(fn); }

bool Audio::open() {
    Impl& d = *impl_;
    if (d.device) return true;
    std::string error;
    d.device = mixer::openDevice(error);
    if (!d.device) {
        d.say("no audio device (" + error + "); continuing without sound");
        return false;
    }
    // Applies a volume chosen while no device was open.
    mixer::setMusicVolume(d.musicVolume);
    return true;
}

void Audio::close() {
    Impl& d = *impl_;
    if (!d.device) return;
    // The loaded data goes before the device that plays it.
    d.freeAll();
    mixer::closeDevice();
    d.device = false;
}

bool Audio::hasDevice() const { return impl_->device; }

bool Audio::driverSilent() { return mixer::driverSilent(); }

void Audio::setSearchPaths(const std::vector<std::string>& folders) { impl_->folders = folders; }

std::string Audio::resolve(const std::string& file) const {
    namespace fs = std::filesystem;
    // With an error code the file checks report failure as false instead of throwing, so a folder
    // that cannot be read is passed over.
    std::error_code ec;
    if (file.empty()) return {};
    fs::path p(file);
    if (p.is_absolute()) return fs::is_regular_file(p, ec) ? file : std::string();
    for (const std::string& folder : impl_->folders) {
        fs::path candidate = fs::path(folder) / p;
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    return {};
}

void Audio::preloadBackgroundMusic(const std::string& file) {
    Impl& d = *impl_;
    // Also makes a repeated preload free, which lets playBackgroundMusic call it every time.
    if (!d.device || d.music.count(file)) return;
    std::string path = resolve(file);
    if (path.empty()) return d.problem(file, "music file not found");
    std::string error;
    if (mixer::Music* m = mixer::loadMusic(path, error)) d.music[file] = m;
    else d.problem(file, "cannot load music: " + error);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    Impl& d = *impl_;
    if (file == d.musicFile && isBackgroundMusicPlaying()) return; // keep it going
    // Switching tracks halts the old one here and not through stopBackgroundMusic, which would add
    // a "music off" line to the record.
    if (!d.musicFile.empty() && d.device) mixer::haltMusic();
    d.musicFile = file;
    d.musicLoop = loop;
    if (d.recording) d.played.add("music " + file);
    if (!d.device) return;
    preloadBackgroundMusic(file);
    auto it = d.music.find(file);
    // The load failed, and preloadBackgroundMusic has seen to the logging.
    if (it == d.music.end()) return;
    std::string error;
    mixer::setMusicVolume(d.musicVolume);
    if (!mixer::playMusic(it->second, loop, error)) d.problem(file, "cannot play music: " + error);
    else if (d.musicVolume == 0.f) mixer::pauseMusic();
}

void Audio::stopBackgroundMusic() {
    Impl& d = *impl_;
    if (d.musicFile.empty()) return;
    if (d.device) mixer::haltMusic(); // the data stays loaded for the next start
    d.musicFile.clear();
    if (d.recording) d.played.add("music off");
}

bool Audio::isBackgroundMusicPlaying() const {
    const Impl& d = *impl_;
    if (d.musicFile.empty()) return false;
    // A track played once may have ended by itself; a looping one, or one
    // that cannot sound at all, counts as playing until stopped.
    if (d.device && !d.musicLoop && d.music.count(d.musicFile)) return mixer::musicPlaying();
    return true;
}

const std::string& Audio::backgroundMusicFile() const { return impl_->musicFile; }

void Audio::setBackgroundMusicVolume(float volume) {
    Impl& d = *impl_;
    // The old volume is needed to see a crossing of zero: 0.5 to 0 pauses, 0 to 0.5 resumes, and
    // 0.5 to 0.8 changes only the loudness.
    float was = d.musicVolume;
    d.musicVolume = clamp01(volume);
    if (!d.device) return;
    mixer::setMusicVolume(d.musicVolume);
    if (d.musicVolume == 0.f && was > 0.f) mixer::pauseMusic();
    else if (d.musicVolume > 0.f && was == 0.f) mixer::resumeMusic();
}

float Audio::backgroundMusicVolume() const { return impl_->musicVolume; }

void Audio::preloadEffect(const std::string& file) {
    Impl& d = *impl_;
    if (!d.device || d.chunks.count(file)) return;
    std::string path = resolve(file);
    if (path.empty()) return d.problem(file, "sound file not found");
    std::string error;
    if (mixer::Chunk* c = mixer::loadChunk(path, error)) d.chunks[file] = c;
    else d.problem(file, "cannot load sound: " + error);
}

void Audio::playEffect(const std::string& file) {
    Impl& d = *impl_;
    // Recorded before the checks, so a muted or deviceless run gives the same record.
    if (d.recording) d.played.add(file);
    if (!d.device || d.effectsVolume == 0.f) return;
    preloadEffect(file);
    auto it = d.chunks.find(file);
    if (it == d.chunks.end()) return;
    std::string error;
    // Logged on every failure, unlike load problems, because it goes through say and not problem.
    if (!mixer::playChunk(it->second, d.effectsVolume, error)) d.say(file + ": " + error);
}

void Audio::setEffectsVolume(float volume) { impl_->effectsVolume = clamp01(volume); }

int Audio::playingEffects() const { return impl_->device ? mixer::playingChannels() : 0; }

void Audio::setRecording(bool on) {
    impl_->recording = on;
    // Drops what was gathered so far, so nothing old turns up when recording is switched on again.
    if (!on) impl_->played.take();
}

bool Audio::recording() const { return impl_->recording; }

std::vector<std::string> Audio::takePlayed() { return impl_->played.take(); }

} // namespace engine
