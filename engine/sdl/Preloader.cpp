#include "engine/sdl/Preloader.h"

#include <SDL_image.h>

#include <fcntl.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "engine/sdl/Canvas.h"

namespace engine {

Preloader::Decoded Preloader::decode(const std::string& path, bool findOpaque) {
    Decoded d;
    SDL_Surface* s = IMG_Load(path.c_str());
    if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = conv;
    }
    if (!s) {
        // SDL keeps its error text per thread: read it on this one.
        d.error = IMG_GetError();
        return d;
    }
    d.surface = s;
    if (findOpaque) d.opaque = allOpaque({static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4}) ? 1 : 0;
    return d;
}

void Preloader::allowStart() {
    std::lock_guard<std::mutex> lock(mutex_);
    allowed_ = true;
    if (!queue_.empty() || !tasks_.empty()) startLocked();
}

void Preloader::startLocked() {
    if (!allowed_) return;
    if (!worker_.joinable()) {
        stopping_ = false;
        worker_ = std::thread([this] {
            run();
            // SDL keeps per-thread data (the error text of a failed decode)
            // that it frees by itself only for threads it started.
            SDL_TLSCleanup();
        });
    }
    wake_.notify_one();
}

void Preloader::addImages(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& p : paths) {
        if (p == busy_ || done_.count(p) || std::find(queue_.begin(), queue_.end(), p) != queue_.end()) continue;
        queue_.push_back(p);
    }
    if (!queue_.empty()) startLocked();
}

void Preloader::addTask(std::function<bool()> step) {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(step));
    startLocked();
}

bool Preloader::takeImage(const std::string& path, Decoded* out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto q = std::find(queue_.begin(), queue_.end(), path);
    if (q != queue_.end()) {
        // Not started: decoding it here is quicker than waiting for the queue.
        queue_.erase(q);
        return false;
    }
    ready_.wait(lock, [&] { return busy_ != path; });
    auto it = done_.find(path);
    if (it == done_.end()) return false;
    *out = std::move(it->second);
    done_.erase(it);
    ++counts_.taken;
    return true;
}

Preloader::Counts Preloader::waitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] {
        return !allowed_ || stopping_ || (queue_.empty() && tasks_.empty() && busy_.empty() && !stepping_);
    });
    return counts_;
}

void Preloader::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
        tasks_.clear();
    }
    wake_.notify_one();
    idle_.notify_all();
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& d : done_)
        if (d.second.surface) SDL_FreeSurface(d.second.surface);
    done_.clear();
}

namespace {
void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace

void Preloader::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    bool worked = false;
    while (true) {
        if (worked && queue_.empty() && tasks_.empty()) {
            // Decoding leaves the freed scratch of the image loader (rows,
            // the picture before its conversion) spread over this thread's
            // heap: once the queue is drained, those pages go back to the
            // system (about 8 MB of the game's resident memory).
            worked = false;
            lock.unlock();
            releaseFreeMemory();
            lock.lock();
            continue;
        }
        if (queue_.empty() && tasks_.empty()) idle_.notify_all();
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || !tasks_.empty(); });
        if (stopping_) return;
        worked = true;
        if (!queue_.empty()) {
            busy_ = queue_.front();
            queue_.pop_front();
            std::string path = busy_;
            lock.unlock();
            Decoded d = decode(path, true);
            lock.lock();
            done_[path] = std::move(d);
            busy_.clear();
            ++counts_.decoded;
            ready_.notify_all();
            continue;
        }
        // One step of the first task, without the lock: the task guards
        // what it shares.
        std::function<bool()> step = std::move(tasks_.front());
        tasks_.pop_front();
        stepping_ = true;
        lock.unlock();
        bool more = step();
        lock.lock();
        stepping_ = false;
        ++counts_.steps;
        if (more && !stopping_) tasks_.push_front(std::move(step));
    }
}

FontFiles::~FontFiles() {
    for (auto& f : files_)
        if (f.second.data) munmap(f.second.data, f.second.size);
}

SDL_RWops* FontFiles::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = files_.find(path);
    if (it == files_.end()) {
        Mapping m;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m.data = p;
                m.size = static_cast<std::size_t>(st.st_size);
            }
        }
        if (fd >= 0) close(fd);
        // A file that cannot be mapped is not tried again.
        it = files_.emplace(path, m).first;
    }
    if (!it->second.data) return nullptr;
    return SDL_RWFromConstMem(it->second.data, static_cast<int>(it->second.size));
}

} // namespace engine
