#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// The engine's audio: plays sound files found through the search paths and hands back an id by which each sound is
// stopped, paused, resumed or changed while it lasts. Effects are decoded whole and kept; music is streamed, one
// piece at a time. Ids are above 0 and never repeat while their sound lasts; once a sound has ended its id is
// unknown. A missing or damaged file plays nothing and is reported once. Main thread only.

namespace engine {

class AudioEngine {
public:
    /// What a play returns when nothing plays.
    static constexpr int kInvalidId = -1;

    enum class State { Unknown, Playing, Paused };
    using Reporter = std::function<void(std::string_view message)>;

    /// The engine's audio.
    static AudioEngine* Instance();

    AudioEngine();
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    /// Plays a short sound at a volume of 0 to 1; its id, or kInvalidId.
    int playEffect(std::string_view file, bool loop = false, float volume = 1.0f);
    /// Plays music at a volume of 0 to 1, stopping the music before; its id, or kInvalidId.
    int playMusic(std::string_view file, bool loop = true, float volume = 1.0f);

    void stop(int id);
    void pause(int id);
    void resume(int id);
    void setVolume(int id, float volume);
    /// 0 for an unknown id.
    float getVolume(int id);
    /// The length in seconds; -1 when it cannot tell, as for an id it no longer knows.
    float getDuration(int id);
    State getState(int id);

    void stopAll();
    void pauseAll();
    void resumeAll();

    /// Stops everything and closes the audio device; the next play opens it again. The engine calls it before it
    /// shuts SDL down.
    void close();

    /// Where reports of missing or damaged files go; by default to the standard error stream.
    void setReporter(Reporter reporter) { _reporter = std::move(reporter); }

private:
    struct Chunk;
    struct Music;
    struct Sound {
        int channel = -1;  // -1 for the music
        std::shared_ptr<Chunk> chunk;
        float volume = 1.0f;
    };

    bool ensureOpen();
    std::shared_ptr<Chunk> loadChunk(std::string_view file);
    std::string resolve(std::string_view file);
    /// True while the sound of `id` lasts; forgets it once it has ended.
    bool lasts(int id);
    void forgetEnded();
    int nextId();
    void reportOnce(const std::string& key, const std::string& message);

    bool _open = false;
    bool _openFailed = false;
    int _frequency = 0;
    int _channelCount = 0;
    int _bytesPerFrame = 0;
    int _nextId = 1;
    std::unordered_map<int, Sound> _sounds;
    std::vector<int> _channelOwners;  // the id playing on each mixer channel, 0 for none
    std::unordered_map<std::string, std::shared_ptr<Chunk>> _chunks;  // by full path
    int _musicId = 0;
    std::unique_ptr<Music> _music;
    std::unordered_set<std::string> _reported;
    Reporter _reporter;
};

}  // namespace engine
