// The sound side of engine::Audio in the browser: WebAudio buffers decoded
// by the page. The audio context starts suspended and the page resumes it on
// the first tap or key (browsers allow sound only after one); music asked
// for before that begins then.
#include "engine/AudioMixer.h"
#include "engine/web/WebBridge.h"

namespace engine::mixer {

struct Music {
    int id;
};
struct Chunk {
    int id;
};

bool openDevice(std::string& error) {
    if (vw_audio_open()) return true;
    error = "this browser has no WebAudio";
    return false;
}

void closeDevice() { vw_audio_close(); }

bool driverSilent() { return false; }

Music* loadMusic(const std::string& path, std::string& error) {
    int id = vw_sound_load(path.c_str());
    if (id <= 0) {
        error = "cannot read " + path;
        return nullptr;
    }
    return new Music{id};
}

void freeMusic(Music* m) {
    if (!m) return;
    vw_sound_free(m->id);
    delete m;
}

bool playMusic(Music* m, bool loop, std::string& error) {
    if (!vw_sound_play(m->id, 1.f, 1, loop ? 1 : 0)) {
        error = "the sound could not be decoded";
        return false;
    }
    return true;
}

void haltMusic() { vw_music_stop(); }

bool musicPlaying() { return vw_music_playing() != 0; }

void setMusicVolume(float volume) { vw_music_volume(volume < 0.f ? 0.f : (volume > 1.f ? 1.f : volume)); }

// The page's player decodes ahead on its own; at volume 0 it only goes silent.
void pauseMusic() {}
void resumeMusic() {}

Chunk* loadChunk(const std::string& path, std::string& error) {
    int id = vw_sound_load(path.c_str());
    if (id <= 0) {
        error = "cannot read " + path;
        return nullptr;
    }
    return new Chunk{id};
}

void freeChunk(Chunk* c) {
    if (!c) return;
    vw_sound_free(c->id);
    delete c;
}

bool playChunk(Chunk* c, float volume, std::string& error) {
    if (!vw_sound_play(c->id, volume, 0, 0)) {
        error = "the sound could not be decoded";
        return false;
    }
    return true;
}

int playingChannels() { return vw_effects_playing(); }

} // namespace engine::mixer
