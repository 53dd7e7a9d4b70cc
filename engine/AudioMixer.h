// Internal: the sound device side of engine::Audio (SDL_mixer in
// engine/sdl/, WebAudio in engine/web/). Opaque handles keep the platform out of the
// frontend; every function reports failure through its return value and an
// error text instead of crashing.
#pragma once

#include <string>

namespace engine::mixer {

struct Music; // Mix_Music
struct Chunk; // Mix_Chunk

bool openDevice(std::string& error);
void closeDevice();
// True when the sound driver asked for sends its sound nowhere (SDL's dummy
// driver, which SDL only uses when it is named).
bool driverSilent();

Music* loadMusic(const std::string& path, std::string& error);
void freeMusic(Music* m);
bool playMusic(Music* m, bool loop, std::string& error);
void haltMusic();
bool musicPlaying();
void setMusicVolume(float volume); // 0..1
// Paused music is not decoded; resumed, it goes on where it stopped.
void pauseMusic();
void resumeMusic();

Chunk* loadChunk(const std::string& path, std::string& error);
void freeChunk(Chunk* c);
bool playChunk(Chunk* c, float volume, std::string& error);
int playingChannels();

} // namespace engine::mixer
