/*
 * Passes music, effects and voices to one replaceable backend and remembers the ids of the music
 * and the three voices in static fields. The settings are read again at each start, so a changed
 * volume setting applies to the next sound rather than to one already playing. A voice is replaced
 * by stopping its stored id and storing the new one. Without a backend the calls do nothing beyond
 * resetting the music id in stopMusic.
 */
#include "ui/sound_manager.h"

#include "foundation/time_utils.h"
#include "platform/engine/audio/audio_engine.h"
#include "ui/ui_environment.h"

int XSoundManager::_backAudioID = XSoundManager::kInvalidAudioId;
int XSoundManager::_maidAudioID = 0;
int XSoundManager::_storyAudioID = 0;
int XSoundManager::_npcAudioID = 0;
std::int64_t XSoundManager::_lastPlayNpcAudio = 0;

namespace {

// A static inside the function is built on first use, so it is ready however early setBackend is
// called. It is returned by reference because setBackend assigns through it.
std::shared_ptr<XAudioBackend>& backend() {
    static std::shared_ptr<XAudioBackend> instance;
    return instance;
}

// With no settings source installed, the defaults of XSoundSettings apply.
XSoundSettings settings() {
    const auto& source = uiEnvironment().soundSettings;
    return source ? source() : XSoundSettings{};
}

// The setting is a percentage and the backend takes a factor: 80 becomes 0.8.
float effectVolume() {
    return static_cast<float>(settings().effectVolume) / 100.0f;
}

std::int64_t nowSeconds() {
    return CurrentTimeMillis() / 1000;
}

class EngineAudio final : public XAudioBackend {
public:
    int play(const std::string& file, bool loop, float volume) override {
        return engine::AudioEngine::Instance()->playEffect(file, loop, volume);
    }
    int playMusic(const std::string& file, bool loop, float volume) override {
        return engine::AudioEngine::Instance()->playMusic(file, loop, volume);
    }
    void stop(int id) override { engine::AudioEngine::Instance()->stop(id); }
    void pause(int id) override { engine::AudioEngine::Instance()->pause(id); }
    void resume(int id) override { engine::AudioEngine::Instance()->resume(id); }
    void setVolume(int id, float volume) override { engine::AudioEngine::Instance()->setVolume(id, volume); }
    float getDuration(int id) override { return engine::AudioEngine::Instance()->getDuration(id); }
    void stopAll() override { engine::AudioEngine::Instance()->stopAll(); }
    void pauseAll() override { engine::AudioEngine::Instance()->pauseAll(); }
    void resumeAll() override { engine::AudioEngine::Instance()->resumeAll(); }
};

}  // namespace

std::shared_ptr<XAudioBackend> makeEngineAudioBackend() {
    return std::make_shared<EngineAudio>();
}

void XSoundManager::setBackend(std::shared_ptr<XAudioBackend> audio) {
    backend() = std::move(audio);
}

void XSoundManager::playMusic(const std::string& file, bool loop) {
    const auto s = settings();
    auto& audio = backend();
    if (!s.musicOn || !audio) return;
    // The old track is stopped before its id is overwritten, as nothing else here could reach it
    // afterwards. With music off the method has already returned, and the current track is left
    // alone.
    if (_backAudioID != kInvalidAudioId) audio->stop(_backAudioID);
    _backAudioID = audio->playMusic(file, loop, static_cast<float>(s.musicVolume) / 100.0f);
}

void XSoundManager::stopMusic() {
    if (backend() && _backAudioID != kInvalidAudioId) backend()->stop(_backAudioID);
    // Cleared even without a backend, so that later volume, pause and resume calls find no music
    // to act on.
    _backAudioID = kInvalidAudioId;
}

// Takes the backend's factor, not a percentage, and leaves the settings unchanged: the next
// playMusic starts at the settings' volume again.
void XSoundManager::setBackVolume(float volume) {
    if (backend() && _backAudioID != kInvalidAudioId) backend()->setVolume(_backAudioID, volume);
}

void XSoundManager::pauseBackMusic() {
    if (backend() && _backAudioID != kInvalidAudioId) backend()->pause(_backAudioID);
}

void XSoundManager::resumeBackMusic() {
    if (backend() && _backAudioID != kInvalidAudioId) backend()->resume(_backAudioID);
}

int XSoundManager::playEffect(const std::string& file, bool loop) {
    if (!settings().effectOn || !backend()) return 0;
    return backend()->play(file, loop, effectVolume());
}

void XSoundManager::stopEffect(int id) {
    if (backend()) backend()->stop(id);
}

void XSoundManager::setEffectVolume(float) {}

void XSoundManager::playMaidEffect(const std::string& file) {
    if (!backend()) return;
    // Before the first voice the id is 0, which no playing sound has.
    backend()->stop(_maidAudioID);
    _maidAudioID = backend()->play(file, false, effectVolume());
}

void XSoundManager::playStoryEffect(const std::string& file) {
    if (!backend()) return;
    // A story voice also silences the NPC's, so the two don't talk over each other.
    backend()->stop(_npcAudioID);
    backend()->stop(_storyAudioID);
    _storyAudioID = backend()->play(file, false, effectVolume());
}

void XSoundManager::stopStoryEffect() {
    if (backend()) backend()->stop(_storyAudioID);
}

// Stops just the NPC and story voices, through playStoryEffect. The flag is unused, and the 0
// returned is not an id for stopEffect.
int XSoundManager::stopAllAddPlayEffect(const std::string& file, bool) {
    playStoryEffect(file);
    return 0;
}

void XSoundManager::playNpcEffect(const std::string& file) {
    if (!backend()) return;
    // The length is cut to whole seconds: a voice of 3.7 s started at second 100 blocks others
    // through second 102, and one at 103 replaces it, cutting its tail. An unknown length of -1
    // blocks nothing.
    const int duration = static_cast<int>(backend()->getDuration(_npcAudioID));
    if (duration >= 0 && nowSeconds() - _lastPlayNpcAudio < duration) return;
    backend()->stop(_npcAudioID);
    _npcAudioID = backend()->play(file, false, effectVolume());
    _lastPlayNpcAudio = nowSeconds();
}

// Also meant for effects started by playEffect, whose ids are kept only by its callers.
void XSoundManager::stopAll() {
    if (backend()) backend()->stopAll();
}

void XSoundManager::pauseAll() {
    if (backend()) backend()->pauseAll();
}

void XSoundManager::resumeAll() {
    if (backend()) backend()->resumeAll();
}
