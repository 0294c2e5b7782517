/*
 * Drives an AudioEngine through SDL's dummy audio driver, so sounds run their course without a
 * sound device. The fixture writes short tones into a temporary folder, makes that folder the only
 * search path and collects what the engine reports. The tests then follow a sound by the id it was
 * started under: state, volume and duration while it lives, Unknown and -1 once it has ended or
 * been stopped. The search paths belong to a shared FileUtils, so they are saved before a test and
 * put back after it.
 */
#include "platform/engine/audio/audio_engine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/files/file_utils.h"
#include "support/common/temp_folder.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::FileUtils;
using State = engine::AudioEngine::State;

namespace {

// A mono 16-bit WAV file of a tone lasting `seconds`.
void writeTone(const fs::path& path, double seconds) {
    constexpr std::uint32_t rate = 22050;
    // A fraction of a sample is cut off: 0.5 s gives 11025 samples, 0.05 s gives 1102.
    const auto samples = static_cast<std::uint32_t>(seconds * rate);
    std::ofstream out(path, std::ios::binary);
    // Both writers put out the bytes as they lie in memory, which is the little-endian order WAV
    // wants when the host is little-endian too.
    const auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header, then 2 per sample. For 0.5 s that is 36 + 22050 = 22086.
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame, then bits per sample; the three must agree
    // with one channel of 2 bytes.
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>(8000 * std::sin(i * 0.1)));
}

class AudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument lets this replace a driver already chosen in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fs::create_directories(_folder / "audio");
        _savedPaths = FileUtils::Instance()->getSearchPaths();
        FileUtils::Instance()->setSearchPaths({_folder.string() + "/"});
        writeTone(_folder / "audio/click.wav", 0.5);
        writeTone(_folder / "audio/blip.wav", 0.05);
        writeTone(_folder / "audio/theme.mp3", 0.5);  // the kind is in the content, not in the name
        // The text is copied into a string, since the view need not outlive the call.
        _audio.setReporter([this](std::string_view message) { _reports.emplace_back(message); });
    }
    void TearDown() override {
        // Closed while the sound files and the list of reports still exist.
        _audio.close();
        FileUtils::Instance()->setSearchPaths(_savedPaths);
    }

    // The order of these members matters: _folder is initialised from _scratch, and _audio comes
    // last so that it is destroyed before _reports, which its reporter writes to.
    mirewood_test::TempFolder _scratch{"audio_engine_test"};
    fs::path _folder = _scratch.path();
    std::vector<std::string> _savedPaths;
    std::vector<std::string> _reports;
    AudioEngine _audio;
};

TEST_F(AudioEngineTest, EffectIsControlledByItsId) {
    // Looped, so the half-second tone cannot end by itself between the checks below.
    const int id = _audio.playEffect("audio/click.wav", true, 0.5f);
    ASSERT_GT(id, 0) << (_reports.empty() ? "" : _reports[0]);
    EXPECT_NEAR(_audio.getDuration(id), 0.5f, 0.01f);
    EXPECT_EQ(_audio.getState(id), State::Playing);
    EXPECT_NEAR(_audio.getVolume(id), 0.5f, 1e-6);
    _audio.setVolume(id, 0.25f);
    EXPECT_NEAR(_audio.getVolume(id), 0.25f, 1e-6);

    _audio.pause(id);
    EXPECT_EQ(_audio.getState(id), State::Paused);
    _audio.resume(id);
    EXPECT_EQ(_audio.getState(id), State::Playing);
    _audio.pauseAll();
    EXPECT_EQ(_audio.getState(id), State::Paused);
    _audio.resumeAll();
    EXPECT_EQ(_audio.getState(id), State::Playing);

    _audio.stop(id);
    EXPECT_EQ(_audio.getState(id), State::Unknown);
    EXPECT_EQ(_audio.getDuration(id), -1.0f);
    _audio.stop(id);  // a second stop changes nothing
    EXPECT_TRUE(_reports.empty());
}

// All 40 sounds loop and so are alive together. The set drops duplicates, so a size of 40 proves
// that no two share an id.
TEST_F(AudioEngineTest, IdsAreNeverZeroNorShared) {
    std::set<int> ids;
    // More than the mixer's first channels: they grow.
    for (int i = 0; i < 40; ++i) {
        const int id = _audio.playEffect("audio/click.wav", true);
        ASSERT_GT(id, 0);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 40u);
    for (int id : ids) EXPECT_EQ(_audio.getState(id), State::Playing) << id;
    _audio.stopAll();
    for (int id : ids) EXPECT_EQ(_audio.getState(id), State::Unknown) << id;
    EXPECT_EQ(_audio.getState(0), State::Unknown);
}

TEST_F(AudioEngineTest, EndedSoundIsNoLongerKnown) {
    const int id = _audio.playEffect("audio/blip.wav");
    ASSERT_GT(id, 0);
    // The sound ends in real time, so the test polls for it. The deadline turns a sound that never
    // ends into a failure instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (_audio.getState(id) != State::Unknown && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(_audio.getState(id), State::Unknown);
    EXPECT_EQ(_audio.getDuration(id), -1.0f);
    // Its channel is free for the next sound, under a new id.
    const int next = _audio.playEffect("audio/blip.wav");
    EXPECT_GT(next, 0);
    // If the id came back, a caller still holding the old one would control the new sound.
    EXPECT_NE(next, id);
}

TEST_F(AudioEngineTest, MusicPlaysOnePieceAtATime) {
    // The first piece loops, so it can only become Unknown below because the second one took its
    // place.
    const int first = _audio.playMusic("audio/click.wav", true, 0.3f);
    ASSERT_GT(first, 0);
    EXPECT_EQ(_audio.getState(first), State::Playing);
    EXPECT_NEAR(_audio.getVolume(first), 0.3f, 1e-6);
    const int effect = _audio.playEffect("audio/click.wav", true);
    ASSERT_GT(effect, 0);
    EXPECT_NE(effect, first);

    // Not looped: its 0.5 s have to outlast the checks up to the pause.
    const int second = _audio.playMusic("audio/click.wav", false);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(_audio.getState(first), State::Unknown);
    EXPECT_EQ(_audio.getState(second), State::Playing);
    EXPECT_EQ(_audio.getState(effect), State::Playing) << "music leaves the effects alone";

    _audio.pause(second);
    EXPECT_EQ(_audio.getState(second), State::Paused);
    EXPECT_EQ(_audio.getState(effect), State::Playing);
    _audio.stop(second);
    EXPECT_EQ(_audio.getState(second), State::Unknown);

    const int named = _audio.playMusic("audio/theme.mp3", true);
    ASSERT_GT(named, 0) << "music is told by its content";
    EXPECT_EQ(_audio.getState(named), State::Playing);
}

TEST_F(AudioEngineTest, MissingOrDamagedSoundPlaysNothingAndIsReportedOnce) {
    // The text opens with the tags of a WAV file but has no valid format behind them. Each unnamed
    // stream closes at the end of its statement, so the files are complete before they are played.
    std::ofstream(_folder / "audio/damaged.wav") << "RIFF....WAVEfmt this is not a sound";
    std::ofstream(_folder / "audio/empty.mp3");
    for (const char* file : {"audio/missing.wav", "audio/damaged.wav", "audio/empty.mp3"}) {
        // Cleared for each file, so the count below belongs to this file alone.
        _reports.clear();
        EXPECT_EQ(_audio.playEffect(file), AudioEngine::kInvalidId) << file;
        EXPECT_EQ(_audio.playEffect(file, true), AudioEngine::kInvalidId) << file;
        EXPECT_EQ(_audio.playMusic(file), AudioEngine::kInvalidId) << file;
        // Three failed attempts, looped or not, as effect or as music, leave one report between
        // them.
        EXPECT_EQ(_reports.size(), 1u) << file;
        // The check above does not end the test when it fails, so an empty list must not be
        // indexed.
        if (!_reports.empty()) {
            EXPECT_THAT(_reports[0], testing::HasSubstr(fs::path(file).filename().string()));
        }
    }
    // The good sounds still play.
    EXPECT_GT(_audio.playEffect("audio/click.wav"), 0);
}

}  // namespace
