#include "engine/AudioMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace engine::mixer {

namespace {
int toMixVolume(float v) {
    v = v < 0.f ? 0.f : (v > 1.f ? 1.f : v);
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}
} // namespace

#if defined(__linux__)
extern "C" void quietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// libasound prints its own errors to stderr, eight lines of them when there is
// no sound card, before SDL reports the one failure we pass on. SDL loads the
// library at run time; loading it first (the same instance SDL gets) lets us
// turn that printer off. Without libasound there is nothing to quieten.
void quietenAlsa() {
    static bool done = false;
    if (done) return;
    done = true;
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quietAlsaError);
    // Kept loaded for the run: the handler must stay set while SDL uses it.
}
#else
void quietenAlsa() {}
#endif

bool openDevice(std::string& error) {
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG); // WAV needs no decoder library
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(16);
    return true;
}

void closeDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool driverSilent() {
    const char* d = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    return d && SDL_strcasecmp(d, "dummy") == 0;
}

Music* loadMusic(const std::string& path, std::string& error) {
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) error = Mix_GetError();
    return reinterpret_cast<Music*>(m);
}

void freeMusic(Music* m) {
    if (m) Mix_FreeMusic(reinterpret_cast<Mix_Music*>(m));
}

bool playMusic(Music* m, bool loop, std::string& error) {
    // -1 repeats until halted; 0 plays once.
    if (Mix_PlayMusic(reinterpret_cast<Mix_Music*>(m), loop ? -1 : 0) != 0) {
        error = Mix_GetError();
        return false;
    }
    return true;
}

void haltMusic() { Mix_HaltMusic(); }

bool musicPlaying() { return Mix_PlayingMusic() != 0; }

void setMusicVolume(float volume) { Mix_VolumeMusic(toMixVolume(volume)); }

void pauseMusic() { Mix_PauseMusic(); }
void resumeMusic() { Mix_ResumeMusic(); }

Chunk* loadChunk(const std::string& path, std::string& error) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) error = Mix_GetError();
    return reinterpret_cast<Chunk*>(c);
}

void freeChunk(Chunk* c) {
    if (c) Mix_FreeChunk(reinterpret_cast<Mix_Chunk*>(c));
}

bool playChunk(Chunk* c, float volume, std::string& error) {
    auto* chunk = reinterpret_cast<Mix_Chunk*>(c);
    // The volume belongs to the chunk, not the channel, so copies of it still sounding change too.
    Mix_VolumeChunk(chunk, toMixVolume(volume));
    // -1 picks the first free channel; with 16 allocated, a 17th simultaneous effect fails.
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        error = Mix_GetError(); // e.g. every channel busy: the effect is skipped
        return false;
    }
    return true;
}

// With -1 this is a count over all channels, not a yes or no.
int playingChannels() { return Mix_Playing(-1); }

} // namespace engine::mixer
