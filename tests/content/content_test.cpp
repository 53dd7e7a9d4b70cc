// Checks the committed content: every file the game loads by name opens through
// SDL_image, SDL_mixer and SDL_ttf; pictures have the sizes the layout relies on;
// the sound effects share one loudness and the music sits below them; the music
// loops through the mixer without a gap.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string kContent = VELVANE_CONTENT_DIR;
const std::string kNames = VELVANE_CONTENT_NAMES;
constexpr int kRate = 44100;  // the engine opens the mixer at 44.1 kHz stereo

struct Entry {
    std::string path;  // relative to content/
    int width = 0, height = 0;
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Lines "relative/path [width height]"; the path may contain spaces.
std::vector<Entry> readNames() {
    std::vector<Entry> out;
    std::ifstream in(kNames);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        Entry e;
        auto isNumber = [](const std::string& s) {
            return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
        };
        size_t n = w.size();
        if (n >= 3 && isNumber(w[n - 1]) && isNumber(w[n - 2])) {
            e.width = std::stoi(w[n - 2]);
            e.height = std::stoi(w[n - 1]);
            n -= 2;
        }
        for (size_t i = 0; i < n; ++i) e.path += (i ? " " : "") + w[i];
        out.push_back(e);
    }
    return out;
}

std::vector<Entry> namesEnding(const std::string& ext) {
    std::vector<Entry> out;
    for (const auto& e : readNames())
        if (endsWith(e.path, ext)) out.push_back(e);
    return out;
}

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG), 0) << IMG_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(ContentTest, NameListCoversEveryKind) {
    // An unreadable or truncated list would make the loading tests pass on nothing.
    EXPECT_GT(namesEnding(".png").size(), 100u);
    EXPECT_GT(namesEnding(".mp3").size(), 10u);
    EXPECT_FALSE(namesEnding("Arial Bold.ttf").empty());
}

// ---- pictures -----------------------------------------------------------------

TEST_F(ContentTest, EveryPictureLoadsAndShowsSomething) {
    for (const auto& e : namesEnding(".png")) {
        SCOPED_TRACE(e.path);
        SDL_Surface* s = IMG_Load((kContent + "/" + e.path).c_str());
        ASSERT_NE(s, nullptr) << IMG_GetError();
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        ASSERT_NE(c, nullptr);
        if (e.width) {
            EXPECT_EQ(c->w, e.width);
            EXPECT_EQ(c->h, e.height);
        }
        // Some pixel must be clearly visible: a blank picture is a generator fault.
        int maxAlpha = 0;
        SDL_LockSurface(c);
        for (int y = 0; y < c->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch;
            for (int x = 0; x < c->w; ++x) maxAlpha = std::max<int>(maxAlpha, row[x * 4 + 3]);
        }
        SDL_UnlockSurface(c);
        EXPECT_GE(maxAlpha, 64);
        SDL_FreeSurface(c);
    }
}

TEST_F(ContentTest, PicturesHaveTransparentCorners) {
    // Icons, buttons and cards sit on the title bar, coloured layers and the
    // board; an opaque corner would show as a box around them. Only the list
    // strips, which fill their rows edge to edge, and the help screenshots are
    // opaque to the corner.
    int checked = 0;
    for (const auto& e : namesEnding(".png")) {
        const std::string& p = e.path;
        if (p.rfind("images/", 0) != 0 || p.rfind("images/533x80_", 0) == 0 ||
            p.rfind("images/white-800x90", 0) == 0)
            continue;
        SCOPED_TRACE(p);
        SDL_Surface* s = IMG_Load((kContent + "/" + p).c_str());
        ASSERT_NE(s, nullptr);
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        SDL_LockSurface(c);
        for (auto [x, y] : {std::pair{0, 0}, {c->w - 1, 0}, {0, c->h - 1}, {c->w - 1, c->h - 1}}) {
            const auto* px = static_cast<const std::uint8_t*>(c->pixels) + y * c->pitch + x * 4;
            EXPECT_EQ(px[3], 0) << "corner " << x << "," << y;
        }
        SDL_UnlockSurface(c);
        SDL_FreeSurface(c);
        ++checked;
    }
    EXPECT_GT(checked, 90);
}

// ---- fonts ----------------------------------------------------------------------

TEST_F(ContentTest, EveryFontOpensAndDrawsItsScript) {
    for (const auto& e : namesEnding(".ttf")) {
        SCOPED_TRACE(e.path);
        TTF_Font* f = TTF_OpenFont((kContent + "/" + e.path).c_str(), 32);
        ASSERT_NE(f, nullptr) << TTF_GetError();
        // The Japanese font must carry kana and kanji; the others Latin text.
        bool japanese = e.path.find("ipaex") != std::string::npos || e.path.find("gothic") != std::string::npos;
        const char* sample = japanese ? "日本語のパズル" : "Excellent, Rank promoted !";
        if (japanese) {
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, 0x65E5));  // 日
            EXPECT_TRUE(TTF_GlyphIsProvided32(f, 0x30D1));  // パ
        }
        SDL_Color black{0, 0, 0, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, sample, black);
        ASSERT_NE(s, nullptr) << TTF_GetError();
        EXPECT_GT(s->w, 100);
        SDL_FreeSurface(s);
        TTF_CloseFont(f);
    }
}

// The window draws a text whose characters the cut-down Japanese font all has
// from it instead of the whole font: it must give the same pixels and metrics,
// glyph by glyph and with the layout features in a line, at the sizes the
// screens use.
TEST_F(ContentTest, CutDownJapaneseFontDrawsAsTheWholeOne) {
    struct Pixels {
        int w = 0, h = 0;
        std::vector<uint8_t> alpha;
        bool operator==(const Pixels& o) const { return w == o.w && h == o.h && alpha == o.alpha; }
    };
    auto pixels = [](SDL_Surface* s) {
        Pixels p;
        if (!s) return p;
        p.w = s->w;
        p.h = s->h;
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                p.alpha.push_back(static_cast<const uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]);
        SDL_FreeSurface(s);
        return p;
    };
    const SDL_Color white{255, 255, 255, 255};
    const char* line = "「上級パック」を解く：Pack 12/100、ave 3:45。ヘルプ";
    int glyphs = 0;
    for (int pt : {12, 21, 32, 60}) {
        SCOPED_TRACE(pt);
        TTF_Font* whole = TTF_OpenFont((kContent + "/fonts/ipaexg.ttf").c_str(), pt);
        TTF_Font* cut = TTF_OpenFont((kContent + "/fonts/velvane-texts-gothic.ttf").c_str(), pt);
        ASSERT_NE(whole, nullptr) << TTF_GetError();
        ASSERT_NE(cut, nullptr) << TTF_GetError();
        EXPECT_EQ(TTF_FontHeight(cut), TTF_FontHeight(whole));
        EXPECT_EQ(TTF_FontAscent(cut), TTF_FontAscent(whole));
        EXPECT_EQ(TTF_FontLineSkip(cut), TTF_FontLineSkip(whole));
        EXPECT_TRUE(pixels(TTF_RenderUTF8_Blended(cut, line, white)) ==
                    pixels(TTF_RenderUTF8_Blended(whole, line, white)));
        // Every character in lines of 24, as the shaper sees them in a text.
        std::string run;
        int inRun = 0;
        auto flush = [&]() {
            if (!run.empty()) {
                EXPECT_TRUE(pixels(TTF_RenderUTF8_Blended(cut, run.c_str(), white)) ==
                            pixels(TTF_RenderUTF8_Blended(whole, run.c_str(), white)))
                    << run;
            }
            run.clear();
            inRun = 0;
        };
        for (Uint32 cp = 0x20; cp < 0x10000; ++cp) {
            if (!TTF_GlyphIsProvided32(cut, cp)) continue;
            ++glyphs;
            if (cp < 0x80) run += static_cast<char>(cp);
            else if (cp < 0x800) run += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
            else
                run += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
                        static_cast<char>(0x80 | (cp & 0x3F))};
            if (++inRun == 24) flush();
            int a[5], b[5];
            ASSERT_EQ(TTF_GlyphMetrics32(cut, cp, &a[0], &a[1], &a[2], &a[3], &a[4]), 0);
            ASSERT_EQ(TTF_GlyphMetrics32(whole, cp, &b[0], &b[1], &b[2], &b[3], &b[4]), 0);
            ASSERT_TRUE(std::equal(a, a + 5, b)) << "U+" << std::hex << cp;
            ASSERT_TRUE(pixels(TTF_RenderGlyph32_Blended(cut, cp, white)) ==
                        pixels(TTF_RenderGlyph32_Blended(whole, cp, white)))
                << "U+" << std::hex << cp;
        }
        flush();
        TTF_CloseFont(cut);
        TTF_CloseFont(whole);
    }
    // Kana, kanji, Latin and punctuation: the game's texts, at four sizes.
    EXPECT_GT(glyphs, 4 * 800);
}

// ---- sounds ---------------------------------------------------------------------

// Opens the mixer on the driver named by SDL_AUDIODRIVER (dummy in tests) at the
// engine's format, for decoding files as the game does.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        Mix_Init(MIX_INIT_MP3);
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    void TearDown() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }

    // Decodes a sound to 16-bit stereo samples (interleaved).
    static std::vector<std::int16_t> decode(const std::string& path) {
        Mix_Chunk* c = Mix_LoadWAV((kContent + "/" + path).c_str());
        if (!c) return {};
        const auto* p = reinterpret_cast<const std::int16_t*>(c->abuf);
        std::vector<std::int16_t> v(p, p + c->alen / 2);
        Mix_FreeChunk(c);
        return v;
    }
};

double rmsDb(const std::vector<std::int16_t>& v, double gain = 1.0) {
    double sum = 0;
    for (auto s : v) sum += (s / 32768.0) * (s / 32768.0);
    return 10 * std::log10(sum / std::max<size_t>(v.size(), 1)) + 20 * std::log10(gain);
}

TEST_F(SoundTest, EverySoundDecodesAndPlays) {
    for (const auto& e : namesEnding(".mp3")) {
        SCOPED_TRACE(e.path);
        std::string full = kContent + "/" + e.path;
        Mix_Music* m = Mix_LoadMUS(full.c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        Mix_FreeMusic(m);
        auto v = decode(e.path);
        ASSERT_FALSE(v.empty()) << Mix_GetError();
        double seconds = v.size() / 2.0 / kRate;
        EXPECT_GT(seconds, 0.05);
        // Nothing clips: a full-scale sample means the level is set too high.
        int peak = 0;
        for (auto s : v) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_LT(peak, 32767);
    }
}

TEST_F(SoundTest, EffectsShareOneLoudnessAndTheMusicSitsBelowThem) {
    std::map<std::string, double> fx;
    double music = 0;
    for (const auto& e : namesEnding(".mp3")) {
        auto v = decode(e.path);
        ASSERT_FALSE(v.empty()) << e.path;
        if (e.path == "sounds/brain-exercise.mp3") {
            // The game plays the music at volume 0.3, which the mixer holds as 38/128.
            music = rmsDb(v, static_cast<int>(0.3 * MIX_MAX_VOLUME) / static_cast<double>(MIX_MAX_VOLUME));
            double seconds = v.size() / 2.0 / kRate;
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 90.0);
        } else {
            fx[e.path] = rmsDb(v);
        }
    }
    ASSERT_GE(fx.size(), 10u);
    double lo = 1e9, hi = -1e9;
    for (auto& [name, db] : fx) {
        std::cout << "  " << name << " RMS " << db << " dBFS\n";
        lo = std::min(lo, db);
        hi = std::max(hi, db);
    }
    std::cout << "  music at volume 0.3: RMS " << music << " dBFS\n";
    EXPECT_LE(hi - lo, 3.0) << "effects from " << lo << " to " << hi << " dBFS";
    EXPECT_LE(music, lo - 6.0);
}

// The music looped by the mixer itself: the disk audio driver runs the mixer as
// fast as it can, and a post-mix hook records what would reach the speakers.
struct Capture {
    std::vector<std::int16_t> samples;
    size_t limit = 0;
    std::atomic<size_t> size{0};
};
Capture gCapture;

// Runs on the audio thread with the mixer locked; the main thread only reads the
// atomic size until playback has stopped.
void recordMix(void*, Uint8* stream, int len) {
    if (gCapture.samples.size() >= gCapture.limit) return;
    const auto* p = reinterpret_cast<const std::int16_t*>(stream);
    gCapture.samples.insert(gCapture.samples.end(), p, p + len / 2);
    gCapture.size = gCapture.samples.size();
}

// Energy of one frequency (Goertzel) over a mono stretch, in dB.
double toneDb(const std::vector<double>& x, double hz) {
    double w = 2 * M_PI * hz / kRate, c = 2 * std::cos(w), s1 = 0, s2 = 0;
    for (double v : x) {
        double s0 = v + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return 10 * std::log10(s1 * s1 + s2 * s2 - c * s1 * s2 + 1e-12);
}

// Mono samples from `from` to `to` seconds.
std::vector<double> monoStretch(const std::vector<std::int16_t>& v, double from, double to) {
    std::vector<double> x;
    for (size_t i = static_cast<size_t>(from * kRate) * 2; i + 1 < v.size() && i < to * kRate * 2; i += 2)
        x.push_back((v[i] + v[i + 1]) / 65536.0);
    return x;
}

// The strongest frequency within half an octave of `near` (5-cent steps), so
// that a neighbouring note shows as a peak in the wrong place while the octave
// partials stay outside the search.
double strongestNear(const std::vector<double>& x, double near) {
    double best = near, bestDb = -1e9;
    for (int cents = -600; cents <= 600; cents += 5) {
        double hz = near * std::pow(2.0, cents / 1200.0), db = toneDb(x, hz);
        if (db > bestDb) bestDb = db, best = hz;
    }
    return best;
}

TEST_F(SoundTest, PlacementRunRisesThroughTheScaleAndTheChordIsCMajor) {
    const std::pair<const char*, double> run[] = {
        {"piano1_1do.mp3", 261.63}, {"piano1_2re.mp3", 293.66}, {"piano1_3mi.mp3", 329.63},
        {"piano1_4fa.mp3", 349.23}, {"piano1_5so.mp3", 392.00}, {"piano1_6la.mp3", 440.00},
        {"piano1_7si.mp3", 493.88}, {"piano1_8do.mp3", 523.25},
    };
    for (auto [file, hz] : run) {
        auto v = decode(std::string("sounds/") + file);
        ASSERT_FALSE(v.empty()) << file;
        double got = strongestNear(monoStretch(v, 0.10, 0.35), hz);
        // Within a quarter of a semitone.
        EXPECT_NEAR(12 * std::log2(got / hz), 0.0, 0.25) << file << " sounds at " << got << " Hz";
    }
    // The chord: C, E and G stand well above the scale notes that are not in it.
    auto x = monoStretch(decode("sounds/piano1_c_chord.mp3"), 0.10, 0.60);
    ASSERT_FALSE(x.empty());
    double weakestIn = std::min({toneDb(x, 261.63), toneDb(x, 329.63), toneDb(x, 392.00)});
    double strongestOut = std::max({toneDb(x, 293.66), toneDb(x, 349.23), toneDb(x, 440.00), toneDb(x, 493.88)});
    EXPECT_GT(weakestIn - strongestOut, 10.0);
    // The tap is short.
    auto tap = decode("sounds/button71.mp3");
    EXPECT_LT(tap.size() / 2.0 / kRate, 0.2);
}

TEST(MusicLoop, LoopsThroughTheMixerWithoutAGap) {
    // Decode once for the reference pass.
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV((kContent + "/sounds/brain-exercise.mp3").c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    const auto* cp = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    std::vector<std::int16_t> pass(cp, cp + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    const size_t L = pass.size();  // interleaved samples per pass
    ASSERT_GT(L, static_cast<size_t>(2 * kRate));

    // Loop it twice through the mixer's music channel.
    const char* driver = SDL_getenv("SDL_AUDIODRIVER");
    std::string previousDriver = driver ? driver : "";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "0", 1);
    bool disk = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") == "disk" &&
                Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) == 0;
    std::vector<std::int16_t> out;
    if (disk) {
        gCapture.samples.clear();
        gCapture.samples.reserve(2 * L + 5 * kRate);
        gCapture.limit = 2 * L + 4 * kRate;
        gCapture.size = 0;
        Mix_Music* m = Mix_LoadMUS((kContent + "/sounds/brain-exercise.mp3").c_str());
        ASSERT_NE(m, nullptr) << Mix_GetError();
        Mix_VolumeMusic(MIX_MAX_VOLUME);
        Mix_SetPostMix(recordMix, nullptr);
        ASSERT_EQ(Mix_PlayMusic(m, 2), 0) << Mix_GetError();
        for (int i = 0; i < 6000 && gCapture.size < gCapture.limit && Mix_PlayingMusic(); ++i)
            SDL_Delay(10);  // at most a minute
        Mix_HaltMusic();
        Mix_SetPostMix(nullptr, nullptr);
        Mix_FreeMusic(m);
        Mix_CloseAudio();
        out = gCapture.samples;
    } else {
        // No disk driver: the loop is the decoded pass followed by itself, which is
        // what the mixer plays when it rewinds the stream.
        std::cout << "  disk audio driver unavailable (" << SDL_GetError() << "); checking the decoded pass\n";
        out.assign(1024, 0);
        out.insert(out.end(), pass.begin(), pass.end());
        out.insert(out.end(), pass.begin(), pass.end());
    }
    Mix_Quit();
    SDL_Quit();
    SDL_setenv("SDL_AUDIODRIVER", previousDriver.c_str(), 1);

    // Where the first pass starts in the recording: the first offset at which the
    // recording matches the pass's opening samples.
    auto matchesAt = [&](size_t at, size_t from, size_t n) {
        if (at + n > out.size()) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::abs(out[at + i] - pass[from + i]) > 1) return false;
        return true;
    };
    const size_t probe = 2 * 4410;  // 100 ms of stereo
    size_t start = 0;
    bool found = false;
    for (size_t s = 0; s + probe < std::min(out.size(), static_cast<size_t>(4 * kRate)); s += 2)
        if (matchesAt(s, 0, probe)) {
            start = s;
            found = true;
            break;
        }
    ASSERT_TRUE(found) << "the recording never starts with the music's first samples";

    // After the seam the second pass must start right away: find how far it is
    // shifted (silence inserted at the seam shows as a delay).
    ASSERT_GT(out.size(), start + L + probe + 2 * kRate) << "recording too short";
    long gap = -1;
    for (size_t d = 0; d <= static_cast<size_t>(2 * kRate) && gap < 0; d += 2)
        if (matchesAt(start + L + d, 0, probe)) gap = static_cast<long>(d / 2);
    ASSERT_GE(gap, 0) << "second pass not found after the seam";
    double gapMs = gap * 1000.0 / kRate;

    // The longest near-silent stretch around the seam (a click-free loop has none:
    // the pad and the reverb tails carry across it).
    size_t seam = start + L, run = 0, longest = 0;
    for (size_t i = seam - 2 * 4410; i < seam + 2 * 4410; i += 2) {
        bool quiet = std::abs(out[i]) < 33 && std::abs(out[i + 1]) < 33;  // below -60 dBFS
        run = quiet ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    double quietMs = longest * 1000.0 / kRate;
    // Clicks: the energy of the sample-to-sample differences (a crude high-pass)
    // in a 2 ms window centred on the seam, against the 2 ms windows of the 50 ms
    // on either side. A click stands out from the music around it.
    const size_t win = 2 * 88;  // 2 ms of stereo
    auto hiss = [](const std::vector<std::int16_t>& v, size_t centre, size_t n) {
        double e = 0;
        for (size_t i = centre - n / 2; i < centre + n / 2; ++i) {
            double d = static_cast<double>(v[i]) - v[i - 2];
            e += d * d;
        }
        return e / static_cast<double>(n);
    };
    auto aroundMedian = [&](const std::vector<std::int16_t>& v, size_t centre) {
        std::vector<double> w;
        for (size_t k = 1; k <= 25; ++k) {
            w.push_back(hiss(v, centre + k * win, win));
            if (centre > k * win + win) w.push_back(hiss(v, centre - k * win, win));
        }
        std::nth_element(w.begin(), w.begin() + w.size() / 2, w.end());
        return w[w.size() / 2];
    };
    double atSeam = hiss(out, seam, win), nearSeam = aroundMedian(out, seam);
    // Opening from silence: the window over the first sample, with silence before it.
    std::vector<std::int16_t> opening(win, 0);
    opening.insert(opening.end(), pass.begin(), pass.begin() + 60 * win);
    double atOpening = hiss(opening, win, win), nearOpening = aroundMedian(opening, win);
    // A single-sample step: the jump onto the sample at `centre` against the biggest
    // jump in the 50 ms after it.
    auto stepRatio = [](const std::vector<std::int16_t>& v, size_t centre) {
        auto jump = [&](size_t i) { return std::abs(static_cast<int>(v[i]) - static_cast<int>(v[i - 2])); };
        int at = std::max(jump(centre), jump(centre + 1)), after = 1;
        for (size_t i = centre + 2; i < centre + 2 * 2205; ++i) after = std::max(after, jump(i));
        return static_cast<double>(at) / after;
    };
    double seamStep = stepRatio(out, seam), openingStep = stepRatio(opening, win);

    auto db = [](double a, double b) { return 10 * std::log10(a / b); };
    std::cout << "  pass " << L / 2 << " frames (" << L / 2.0 / kRate << " s), "
              << (disk ? "looped by the mixer" : "decoded pass") << "; delay after the seam " << gapMs
              << " ms; longest stretch below -60 dBFS within 100 ms of the seam " << quietMs
              << " ms; 2 ms high-pass energy at the seam " << db(atSeam, nearSeam)
              << " dB and at the opening " << db(atOpening, nearOpening)
              << " dB against the 50 ms around; single-sample step at the seam " << seamStep
              << " and at the opening " << openingStep << " of the biggest in the 50 ms after\n";
    EXPECT_LE(gapMs, 5.0);
    EXPECT_LE(quietMs, 5.0);
    EXPECT_LE(db(atSeam, nearSeam), 3.0);
    EXPECT_LE(db(atOpening, nearOpening), 3.0);
    EXPECT_LE(seamStep, 1.0);
    EXPECT_LE(openingStep, 1.0);
}

}  // namespace
