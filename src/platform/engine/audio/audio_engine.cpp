/*
 * Plays effects on mixer channels and one piece of music on the mixer's music stream, both under
 * ids from one counter. The first play opens the device through ensureOpen(). An effect is
 * recorded twice, in _sounds by id and in _channelOwners by channel, and the two must agree.
 * Nothing here is told when a sound ends: lasts() asks the mixer and drops what is over, so the
 * public calls that take an id begin with it.
 */
#include "platform/engine/audio/audio_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/engine/files/file_utils.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 32;
constexpr int kMostChannels = 256;

int mixerVolume(float volume) {
    // Clamped before scaling, so no volume out of range reaches the mixer: 0.5 gives 64 of the 128
    // steps, and 1.7 gives 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

struct AudioEngine::Chunk {
    explicit Chunk(Mix_Chunk* c, float seconds) : chunk(c), duration(seconds) {}
    ~Chunk() { Mix_FreeChunk(chunk); }
    Chunk(const Chunk&) = delete;
    Chunk& operator=(const Chunk&) = delete;

    Mix_Chunk* chunk;
    float duration;
};

struct AudioEngine::Music {
    explicit Music(Mix_Music* m) : music(m) {}
    ~Music() { Mix_FreeMusic(music); }
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    Mix_Music* music;
    float volume = 1.0f;
};

AudioEngine* AudioEngine::Instance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() = default;

AudioEngine::~AudioEngine() {
    close();
}

bool AudioEngine::ensureOpen() {
    if (_open) return true;
    // A failed opening is remembered, so later plays return at once instead of trying the device
    // again.
    if (_openFailed) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        _openFailed = true;
        reportOnce("", std::string("audio is not available: ") + SDL_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        _openFailed = true;
        reportOnce("", std::string("audio is not available: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&_frequency, &format, &_channelCount);
    // The device may run in another form than the one asked for, so the sizes come from what the
    // mixer reports: two channels of 16 bits make 2 * 16 / 8 = 4 bytes a frame.
    _bytesPerFrame = std::max(1, _channelCount * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8);
    _channelOwners.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    _open = true;
    return true;
}

void AudioEngine::close() {
    if (!_open) return;
    // The order matters: playback halts before the chunks and the music it reads are freed, and
    // those are freed before the mixer closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _sounds.clear();
    _music.reset();
    _musicId = 0;
    _chunks.clear();
    _channelOwners.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
}

void AudioEngine::reportOnce(const std::string& key, const std::string& message) {
    // insert() tells whether the key is new, so a file played again and again is reported the
    // first time only.
    if (!_reported.insert(key).second) return;
    if (_reporter) {
        _reporter(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

std::string AudioEngine::resolve(std::string_view file) {
    std::string path = FileUtils::Instance()->fullPathForFilename(file);
    if (path.empty()) reportOnce(std::string(file), "sound not found: " + std::string(file));
    return path;
}

std::shared_ptr<AudioEngine::Chunk> AudioEngine::loadChunk(std::string_view file) {
    const std::string path = resolve(file);
    if (path.empty()) return nullptr;
    if (const auto it = _chunks.find(path); it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (chunk == nullptr) {
        reportOnce(path, "sound cannot be played: " + std::string(file) + ": " + Mix_GetError());
        return nullptr;
    }
    // The mixer has converted the chunk to the device's form, so its bytes give its length: at 4
    // bytes a frame and 44100 frames a second, 352800 bytes last 2 seconds.
    const float seconds = static_cast<float>(chunk->alen) / static_cast<float>(_bytesPerFrame * _frequency);
    auto loaded = std::make_shared<Chunk>(chunk, seconds);
    _chunks.emplace(path, loaded);
    return loaded;
}

int AudioEngine::nextId() {
    int id = 0;
    // After INT_MAX the counter starts again at 1, so an id may still belong to a long-lasting
    // sound; such ids are skipped.
    do {
        id = _nextId;
        _nextId = _nextId == INT_MAX ? 1 : _nextId + 1;
    } while (_sounds.contains(id) || id == _musicId);
    return id;
}

bool AudioEngine::lasts(int id) {
    // _musicId is 0 while there is no music, so an id of 0 must be turned away before the
    // comparison below.
    if (id <= 0 || !_open) return false;
    if (id == _musicId) {
        // A paused piece counts as playing.
        if (Mix_PlayingMusic()) return true;
        _music.reset();
        _musicId = 0;
        return false;
    }
    const auto it = _sounds.find(id);
    if (it == _sounds.end()) return false;
    const int channel = it->second.channel;
    // The mixer reuses a channel once its sound has ended, so it must be playing and also still be
    // marked with this id. A paused channel counts as playing.
    if (_channelOwners[static_cast<std::size_t>(channel)] == id && Mix_Playing(channel)) return true;
    if (_channelOwners[static_cast<std::size_t>(channel)] == id) _channelOwners[static_cast<std::size_t>(channel)] = 0;
    _sounds.erase(it);
    return false;
}

void AudioEngine::forgetEnded() {
    std::vector<int> ids;
    ids.reserve(_sounds.size());
    // The ids are copied because lasts() erases from _sounds, which would break a loop over the
    // map itself.
    for (const auto& [id, sound] : _sounds) ids.push_back(id);
    for (int id : ids) lasts(id);
}

int AudioEngine::playEffect(std::string_view file, bool loop, float volume) {
    if (!ensureOpen()) return kInvalidId;
    auto chunk = loadChunk(file);
    if (!chunk) return kInvalidId;
    forgetEnded();

    int channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    // When no channel is free their number doubles, from 32 to 64, 128 and at last 256; past that
    // the play fails.
    if (channel < 0 && static_cast<int>(_channelOwners.size()) < kMostChannels) {
        const int more = std::min<int>(kMostChannels, static_cast<int>(_channelOwners.size()) * 2);
        _channelOwners.resize(static_cast<std::size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk->chunk, loop ? -1 : 0);
    }
    if (channel < 0) return kInvalidId;  // every channel is busy

    Mix_Volume(channel, mixerVolume(volume));
    const int id = nextId();
    // The channel may still be marked for a sound that ended: that one is over.
    if (const int previous = _channelOwners[static_cast<std::size_t>(channel)]; previous != 0) _sounds.erase(previous);
    _channelOwners[static_cast<std::size_t>(channel)] = id;
    _sounds.emplace(id, Sound{.channel = channel, .chunk = std::move(chunk), .volume = volume});
    return id;
}

int AudioEngine::playMusic(std::string_view file, bool loop, float volume) {
    if (!ensureOpen()) return kInvalidId;
    const std::string path = resolve(file);
    if (path.empty()) return kInvalidId;
    // The kind of a music file is told by its content, not by its name: a pack may hold any kind under any name.
    Mix_Music* loaded = nullptr;
    if (SDL_RWops* data = SDL_RWFromFile(path.c_str(), "rb")) loaded = Mix_LoadMUSType_RW(data, MUS_NONE, 1);
    if (loaded == nullptr) {
        reportOnce(path, "music cannot be played: " + std::string(file) + ": " + Mix_GetError());
        return kInvalidId;
    }
    // The old piece is stopped only after the new one has loaded, so a file that cannot be read
    // leaves it playing.
    Mix_HaltMusic();
    _music = std::make_unique<Music>(loaded);
    _musicId = 0;
    _music->volume = volume;
    Mix_VolumeMusic(mixerVolume(volume));
    // Music counts plays where Mix_PlayChannel counts repeats: 1 here and 0 there both mean once,
    // and -1 means without end in both.
    if (Mix_PlayMusic(_music->music, loop ? -1 : 1) != 0) {
        reportOnce(path, "music cannot be played: " + std::string(file) + ": " + Mix_GetError());
        _music.reset();
        return kInvalidId;
    }
    _musicId = nextId();
    return _musicId;
}

void AudioEngine::stop(int id) {
    if (!lasts(id)) return;
    if (id == _musicId) {
        Mix_HaltMusic();
        _music.reset();
        _musicId = 0;
        return;
    }
    // lasts() has shown that the id is in _sounds. Without that, operator[] would add an entry
    // with channel -1, which the mixer takes to mean every channel.
    const int channel = _sounds[id].channel;
    Mix_HaltChannel(channel);
    _channelOwners[static_cast<std::size_t>(channel)] = 0;
    _sounds.erase(id);
}

void AudioEngine::pause(int id) {
    if (!lasts(id)) return;
    if (id == _musicId) {
        Mix_PauseMusic();
    } else {
        Mix_Pause(_sounds[id].channel);
    }
}

void AudioEngine::resume(int id) {
    if (!lasts(id)) return;
    if (id == _musicId) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(_sounds[id].channel);
    }
}

void AudioEngine::setVolume(int id, float volume) {
    if (!lasts(id)) return;
    if (id == _musicId) {
        _music->volume = volume;
        Mix_VolumeMusic(mixerVolume(volume));
    } else {
        _sounds[id].volume = volume;
        Mix_Volume(_sounds[id].channel, mixerVolume(volume));
    }
}

float AudioEngine::getVolume(int id) {
    if (!lasts(id)) return 0.0f;
    return id == _musicId ? _music->volume : _sounds[id].volume;
}

float AudioEngine::getDuration(int id) {
    if (!lasts(id)) return -1.0f;
    if (id == _musicId) {
        const double seconds = Mix_MusicDuration(_music->music);
        // The mixer gives a negative length when it cannot tell; zero is treated the same way.
        return seconds > 0 ? static_cast<float>(seconds) : -1.0f;
    }
    return _sounds[id].chunk->duration;
}

AudioEngine::State AudioEngine::getState(int id) {
    if (!lasts(id)) return State::Unknown;
    const bool paused = id == _musicId ? Mix_PausedMusic() != 0 : Mix_Paused(_sounds[id].channel) != 0;
    return paused ? State::Paused : State::Playing;
}

void AudioEngine::stopAll() {
    if (!_open) return;
    // Unlike close(), this keeps the device open and the decoded chunks in _chunks, so the next
    // play of a known effect needs no decoding.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    _sounds.clear();
    std::fill(_channelOwners.begin(), _channelOwners.end(), 0);
    _music.reset();
    _musicId = 0;
}

void AudioEngine::pauseAll() {
    if (!_open) return;
    Mix_Pause(-1);
    Mix_PauseMusic();
}

void AudioEngine::resumeAll() {
    if (!_open) return;
    Mix_Resume(-1);
    Mix_ResumeMusic();
}

}  // namespace engine
