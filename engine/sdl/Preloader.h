// Internal: a worker thread that gets pictures and fonts ready ahead of use,
// so the frame that first shows them does not stop to prepare them.
//
// Pictures: the main thread queues paths with addImages() and collects a
// picture with takeImage() when a sprite asks for it. A picture the worker
// has not started is left to the caller (takeImage() returns false and drops
// it from the queue), so nothing waits behind the rest of the queue; one the
// worker is busy with is waited for. Only the image loader and SDL surface
// calls run on the worker; textures are made on the main thread, when an
// image is first drawn to a window.
//
// Font files: FontFiles maps each one into memory once, for all its sizes.
//
// Tasks: work done in short steps after the queued pictures (the glyphs of a
// font); each step is a call that returns true while more remains. Whatever
// a step shares with the main thread it guards itself.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Preloader {
public:
    // ARGB8888 pixels, straight alpha; `opaque`: every pixel has alpha 255
    // (1), not (0), not looked at (-1).
    struct Decoded {
        SDL_Surface* surface = nullptr;
        int opaque = -1;
        std::string error; // why surface is null
    };

    Preloader() = default;
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;
    ~Preloader() { stop(); }

    // Queues the paths not queued or decoded yet; starts the worker if needed.
    void addImages(const std::vector<std::string>& paths);
    // The decoded picture of a queued path (waiting while the worker is on
    // it). False when the path is not queued or not yet started: the caller
    // decodes it itself.
    bool takeImage(const std::string& path, Decoded* out);
    // Queues a task run in steps once no picture is waiting.
    void addTask(std::function<bool()> step);
    // The worker starts only from this call on (the backend calls it once the
    // first frame is drawn, so starting the game does not share the processor
    // with it); until then queued work waits and takeImage() leaves every
    // picture to the caller.
    void allowStart();
    // Ends the worker after the step or picture it is on, drops what is
    // queued and frees what was decoded and never taken. Adding work starts
    // a new worker.
    void stop();

    // What the worker has done since it was made: pictures it decoded (read
    // or not), pictures takeImage() handed over, task steps it ran.
    struct Counts {
        int decoded = 0, taken = 0, steps = 0;
    };
    // Blocks until the worker has nothing queued and is on nothing, or
    // until it is not allowed to start (the work would wait for ever), and
    // returns the counts. For tests that must know the preload ran.
    Counts waitIdle();

    // What the worker does for one file; the main thread decodes with it
    // too, leaving `opaque` to the first drawing that needs it.
    static Decoded decode(const std::string& path, bool findOpaque);

private:
    void startLocked();
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;  // the worker: work queued, or stop
    std::condition_variable ready_; // takeImage(): the busy picture is done
    std::deque<std::string> queue_;
    std::deque<std::function<bool()>> tasks_;
    std::map<std::string, Decoded> done_;
    std::string busy_;
    bool stopping_ = false;
    bool allowed_ = false;
    bool stepping_ = false;         // the worker is in a task step
    std::condition_variable idle_;  // waitIdle(): nothing queued or under way
    Counts counts_;
    std::thread worker_;
};

// Font files read from memory. FreeType reads a glyph's outline and hinting
// program at every load of it, and SDL_ttf loads a glyph again whenever its
// cache lost it (the cache keeps one glyph per glyph index modulo 256, so two
// characters of one Japanese text can keep pushing each other out). Through a
// file stream each of those reads costs a seek and a read call; from memory
// they are copies, three to four times quicker in all. The files are mapped,
// not read: only the pages FreeType touches take memory.
class FontFiles {
public:
    FontFiles() = default;
    FontFiles(const FontFiles&) = delete;
    FontFiles& operator=(const FontFiles&) = delete;
    // Unmaps the files: close every font opened from them first.
    ~FontFiles();
    // A stream over the bytes of the file, for TTF_OpenFontRW (which closes
    // the stream, not the mapping). Null when the file cannot be mapped.
    SDL_RWops* open(const std::string& path);

private:
    struct Mapping {
        void* data = nullptr;
        std::size_t size = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Mapping> files_;
};

} // namespace engine
