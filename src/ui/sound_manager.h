#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The one way the client plays sound: background music, short effects, and three voices that must not overlap with
// themselves (a companion's, a story's and an NPC's). The player's settings decide whether and how loud.

/// The audio engine as the sound manager uses it; the shell plugs in the engine's, tests a recorder.
class XAudioBackend {
public:
    virtual ~XAudioBackend() = default;
    /// Plays the file; returns its audio id (never 0 for a sound that plays).
    virtual int play(const std::string& file, bool loop, float volume) = 0;
    /// Plays background music (streamed where the engine can).
    virtual int playMusic(const std::string& file, bool loop, float volume) { return play(file, loop, volume); }
    virtual void stop(int id) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    /// Seconds, or -1 when the engine can't tell (a sound it no longer knows).
    virtual float getDuration(int id) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

/// The engine's audio as the sound manager's backend; the shell sets it at launch.
std::shared_ptr<XAudioBackend> makeEngineAudioBackend();

class XSoundManager {
public:
    static constexpr int kInvalidAudioId = -1;

    /// Replaces the audio engine; null plays nothing.
    static void setBackend(std::shared_ptr<XAudioBackend> backend);

    static void playMusic(const std::string& file, bool loop);
    static void stopMusic();
    static void setBackVolume(float volume);
    static void pauseBackMusic();
    static void resumeBackMusic();

    /// Plays when effects are on; the audio id, or 0 when nothing played.
    static int playEffect(const std::string& file, bool loop = false);
    static void stopEffect(int id);
    /// Does nothing: every effect takes the effect volume of the settings when it starts.
    static void setEffectVolume(float volume);

    static void playMaidEffect(const std::string& file);
    static void playStoryEffect(const std::string& file);
    static void stopStoryEffect();
    static int stopAllAddPlayEffect(const std::string& file, bool loop);
    /// Plays an NPC's voice unless the previous one is still playing (whole seconds).
    static void playNpcEffect(const std::string& file);

    static void stopAll();
    static void pauseAll();
    static void resumeAll();

    static int _backAudioID;
    static int _maidAudioID;
    static int _storyAudioID;
    static int _npcAudioID;
    static std::int64_t _lastPlayNpcAudio;
};
