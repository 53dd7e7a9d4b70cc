// Audio: file lookup, the record of what played, real decoding on SDL's dummy
// device, and life without any device.
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using engine::Audio;
namespace fs = std::filesystem;

namespace {

const std::string kSounds = VELVANE_TEST_SOUNDS; // tone.mp3, loop.mp3, click.wav

using Lines = std::vector<std::string>;

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }
private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

// The game's sequence of calls; returns what the record shows.
Lines playTheGameSequence(Audio& audio) {
    audio.preloadBackgroundMusic("loop.mp3");
    audio.setBackgroundMusicVolume(0.3f);
    audio.playBackgroundMusic("loop.mp3", true);
    audio.playBackgroundMusic("loop.mp3", true); // already playing: keeps going
    audio.playEffect("tone.mp3");
    audio.playEffect("click.wav");
    audio.stopBackgroundMusic();
    audio.stopBackgroundMusic(); // not playing: nothing
    audio.playBackgroundMusic("loop.mp3", true);
    return audio.takePlayed();
}

const Lines kExpected = {"music loop.mp3", "tone.mp3", "click.wav", "music off",
                         "music loop.mp3"};

TEST(AudioTest, DummyDeviceDecodesAndPlaysAndKeepsTheRecord) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio;
    Lines log;
    audio.setLog([&](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(audio.open()) << (log.empty() ? "" : log.back());
    audio.setSearchPaths({"/nonexistent/folder", kSounds});

    audio.playEffect("tone.mp3"); // mp3 decoded for real
    EXPECT_GE(audio.playingEffects(), 1);
    EXPECT_EQ(audio.takePlayed(), Lines{"tone.mp3"});

    EXPECT_EQ(playTheGameSequence(audio), kExpected);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.backgroundMusicFile(), "loop.mp3");
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.3f);
    EXPECT_TRUE(audio.takePlayed().empty());
    EXPECT_TRUE(log.empty()) << log.front();

    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.takePlayed(), Lines{"music off"});
}

TEST(AudioTest, MutedSoundIsRecordedButNotMixed) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Audio audio;
    ASSERT_TRUE(audio.open());
    // The dummy device reaches no speaker: the game opens none.
    EXPECT_TRUE(Audio::driverSilent());
    audio.setSearchPaths({kSounds});
    audio.setEffectsVolume(0);
    audio.playEffect("tone.mp3");
    EXPECT_EQ(audio.playingEffects(), 0);
    // Music muted and brought back keeps its place in the record and plays on.
    audio.setBackgroundMusicVolume(0);
    audio.playBackgroundMusic("loop.mp3", false);
    audio.setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.takePlayed(), (Lines{"tone.mp3", "music loop.mp3"}));
    audio.setEffectsVolume(1);
    audio.playEffect("tone.mp3");
    EXPECT_GE(audio.playingEffects(), 1);
}

TEST(AudioTest, WithoutADeviceEverythingStillWorksSilently) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    Audio audio;
    Lines log;
    audio.setLog([&](const std::string& l) { log.push_back(l); });
    EXPECT_FALSE(audio.open());
    EXPECT_FALSE(audio.hasDevice());
    ASSERT_EQ(log.size(), 1u);
    audio.setSearchPaths({kSounds});
    EXPECT_EQ(playTheGameSequence(audio), kExpected);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playingEffects(), 0);
    audio.close();
}

TEST(AudioTest, MissingAndBrokenFilesAreLoggedOnceAndStillRecorded) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    std::string dir = (fs::temp_directory_path() / "velvane-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    std::ofstream(dir + "/broken.mp3") << "this is not a sound";

    Audio audio;
    Lines log;
    audio.setLog([&](const std::string& l) { log.push_back(l); });
    ASSERT_TRUE(audio.open());
    audio.setSearchPaths({dir});
    for (int i = 0; i < 3; ++i) {
        audio.playEffect("missing.mp3");
        audio.playEffect("broken.mp3");
    }
    audio.playBackgroundMusic("missing-music.mp3");
    EXPECT_EQ(audio.takePlayed().size(), 7u);
    EXPECT_EQ(audio.playingEffects(), 0);
    ASSERT_EQ(log.size(), 3u); // one line per bad file
    EXPECT_NE(log[0].find("missing.mp3"), std::string::npos);
    EXPECT_NE(log[1].find("broken.mp3"), std::string::npos);
    audio.stopBackgroundMusic();
    EXPECT_EQ(audio.takePlayed(), Lines{"music off"});
    audio.close();
    fs::remove_all(dir);
}

TEST(AudioTest, FilesResolveThroughTheSearchFoldersInOrder) {
    std::string dir = (fs::temp_directory_path() / "velvane-audio-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    fs::create_directories(dir + "/a");
    fs::create_directories(dir + "/b/sub");
    std::ofstream(dir + "/a/x.mp3") << "a";
    std::ofstream(dir + "/b/x.mp3") << "b";
    std::ofstream(dir + "/b/y.mp3") << "b";
    std::ofstream(dir + "/b/sub/z.mp3") << "b";

    Audio audio;
    audio.setSearchPaths({dir + "/missing", dir + "/a", dir + "/b"});
    struct Case { const char* file; std::string expected; };
    for (const Case& c : {Case{"x.mp3", dir + "/a/x.mp3"}, Case{"y.mp3", dir + "/b/y.mp3"},
                          Case{"sub/z.mp3", dir + "/b/sub/z.mp3"}, Case{"w.mp3", ""},
                          Case{"sub", ""}, // a folder is not a sound file
                          Case{"", ""}})
        EXPECT_EQ(audio.resolve(c.file), c.expected) << c.file;
    const std::string absolute = dir + "/b/x.mp3";
    EXPECT_EQ(audio.resolve(absolute), absolute);
    fs::remove_all(dir);
}

} // namespace

// The game in a window keeps no record: nothing drains it there.
TEST(AudioTest, RecordingOffKeepsNothing) {
    engine::Audio audio;
    EXPECT_TRUE(audio.recording());
    audio.playEffect("tone.mp3");
    audio.setRecording(false);
    EXPECT_TRUE(audio.takePlayed().empty()); // turning it off drops what was kept
    audio.playEffect("tone.mp3");
    audio.playBackgroundMusic("loop.mp3");
    audio.stopBackgroundMusic();
    EXPECT_TRUE(audio.takePlayed().empty());
    audio.setRecording(true);
    audio.playEffect("tone.mp3");
    EXPECT_EQ(audio.takePlayed(), std::vector<std::string>{"tone.mp3"});
}

namespace {

// A long run cannot grow the record without end: it keeps the newest 10,000
// events since the last read.
TEST(AudioTest, TheRecordKeepsTheNewestEventsUpToItsBound) {
    Audio a;
    a.setLog([](const std::string&) {});
    for (int i = 0; i < 10005; ++i) a.playEffect("e" + std::to_string(i) + ".wav");
    std::vector<std::string> got = a.takePlayed();
    ASSERT_EQ(got.size(), 10000u);
    EXPECT_EQ(got.front(), "e5.wav");
    EXPECT_EQ(got.back(), "e10004.wav");
    a.playEffect("next.wav");
    EXPECT_EQ(a.takePlayed(), std::vector<std::string>{"next.wav"});
}

} // namespace
