/*
 * Checks which sounds XSoundManager starts and stops by giving it a backend that only records
 * requests. The manager keeps its state in static members, so the fixture resets them before each
 * test and removes its hooks afterwards. Settings are read through a callback and the clock is set
 * by hand, so a test can change either between two calls and look at the recorded lists.
 */
#include <gtest/gtest.h>

#include <map>

#include "foundation/time_utils.h"
#include "ui/sound_manager.h"
#include "ui/ui_environment.h"

namespace {

// An audio engine that notes what it is asked.
struct Recorder : XAudioBackend {
    int play(const std::string& file, bool, float volume) override {
        played.push_back(file);
        volumes.push_back(volume);
        // Ids start at 1, which keeps them apart from the 0 that playEffect returns when effects
        // are off.
        return ++lastId;
    }
    void stop(int id) override { stopped.push_back(id); }
    void pause(int) override {}
    void resume(int) override {}
    void setVolume(int, float) override {}
    // Gives -1 for an id without a set duration. The count check also keeps operator[] from adding
    // an entry.
    float getDuration(int id) override { return durations.count(id) ? durations[id] : -1; }
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}

    std::vector<std::string> played;
    std::vector<float> volumes;
    std::vector<int> stopped;
    std::map<int, float> durations;
    int lastId = 0;
};

class SoundTest : public testing::Test {
protected:
    void SetUp() override {
        XSoundManager::setBackend(audio);
        XSoundManager::_backAudioID = XSoundManager::kInvalidAudioId;
        XSoundManager::_npcAudioID = 0;
        XSoundManager::_lastPlayNpcAudio = 0;
        // The callback captures the fixture, so TearDown has to clear it before the fixture is
        // destroyed.
        uiEnvironment().soundSettings = [this] { return settings; };
        setCurrentTimeMillis(100'000);
    }
    void TearDown() override {
        XSoundManager::setBackend(nullptr);
        uiEnvironment().soundSettings = nullptr;
        setCurrentTimeMillis(std::nullopt);
    }
    std::shared_ptr<Recorder> audio = std::make_shared<Recorder>();
    XSoundSettings settings;
};

TEST_F(SoundTest, MusicAndEffectsFollowTheSettings) {
    XSoundManager::playMusic("bgm1.mp3", true);
    EXPECT_TRUE(audio->stopped.empty());  // the first music stops nothing
    settings.musicOn = false;
    XSoundManager::playMusic("bgm2.mp3", true);
    EXPECT_EQ(audio->played.size(), 1u);  // switched off: the current music goes on
    settings.musicOn = true;
    XSoundManager::playMusic("bgm2.mp3", true);
    // Id 1 is bgm1, the first sound played. It is stopped only now that bgm2 really starts.
    EXPECT_EQ(audio->stopped, std::vector<int>{1});

    settings.effectOn = false;
    EXPECT_EQ(XSoundManager::playEffect("click.wav"), 0);
    settings.effectOn = true;
    settings.effectVolume = 80;
    EXPECT_GT(XSoundManager::playEffect("click.wav"), 0);
    // The setting is a percentage and the backend takes a fraction: 80 becomes 0.8.
    EXPECT_FLOAT_EQ(audio->volumes.back(), 0.8f);
}

TEST_F(SoundTest, NpcVoiceDoesNotTalkOverItself) {
    XSoundManager::playNpcEffect("npc1.mp3");
    // Set after playing, because the id is known only then.
    audio->durations[audio->lastId] = 3.0f;
    // One second into a voice of three seconds, so npc2 is dropped.
    setCurrentTimeMillis(101'000);
    XSoundManager::playNpcEffect("npc2.mp3");
    EXPECT_EQ(audio->played.size(), 1u);
    // Exactly three seconds after the start, the voice counts as over and npc3 plays.
    setCurrentTimeMillis(103'000);
    XSoundManager::playNpcEffect("npc3.mp3");
    EXPECT_EQ(audio->played.size(), 2u);
    audio->durations[audio->lastId] = 0.6f;  // whole seconds: 0, so the next one always plays
    XSoundManager::playNpcEffect("npc4.mp3");
    EXPECT_EQ(audio->played.size(), 3u);
}

}  // namespace
