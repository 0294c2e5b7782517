#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/voice/yv_messages.h"

// The voice library's tools as the chat screens drive them: recording, recognition and storing of a recorded
// message, its download and playback, each result reported by command number through the platform's message
// dispatcher (yv_platform.h) at the next pump. A recording comes from the record source the app sets (the desktop's
// default input device), or is a generated tone of the held length when there is none or it cannot start. Messages
// are stored on the configured voice service over HTTP and played from there. Only URLs of that service are taken,
// never a local path, and the cache files are named here.

namespace YVSDK {

/// Stores a recording on the voice service and fetches one back. The app gives the HTTP transport.
class YVFileStore {
public:
    virtual ~YVFileStore() = default;
    /// Stores the bytes; `done` gets the download URL, or an empty one on failure.
    virtual void upload(const std::string& bytes, std::function<void(const std::string& url)> done) = 0;
    /// Fetches a URL; `done` gets the bytes, or nothing on failure.
    virtual void download(const std::string& url, std::function<void(bool ok, const std::string& bytes)> done) = 0;
};

/// Where a recording's sound comes from.
class YVRecordSource {
public:
    virtual ~YVRecordSource() = default;
    /// Begins capturing; false when the source cannot (the tone is recorded instead).
    virtual bool start() = 0;
    /// Ends capturing and gives what was heard as a recording of ours (recordingOf), at most `lengthMs` long.
    virtual std::string stop(int lengthMs) = 0;
};

class YVToolManager {
public:
    static YVToolManager* getSingletonPtr();

    /// The voice service's address ("http://host:port/voice"); URLs elsewhere are refused.
    void setServiceUrl(std::string url) { _serviceUrl = std::move(url); }
    const std::string& serviceUrl() const { return _serviceUrl; }
    /// The folder of the recordings and of the fetched messages.
    void setWorkFolder(std::string folder) { _folder = std::move(folder); }
    void setStore(YVFileStore* store) { _store = store; }
    /// The sound of the recordings; none records the tone.
    void setRecordSource(YVRecordSource* source) { _source = source; }
    /// Plays a fetched file and calls `ended` when it has played; the app gives the sound output.
    void setPlayer(std::function<void(const std::string& file, int lengthMs, std::function<void()> ended)> player,
                   std::function<void()> stopper) {
        _player = std::move(player);
        _stopper = std::move(stopper);
    }
    /// The clock of the recordings, in milliseconds; the steady clock unless a test sets another.
    void setClock(std::function<std::int64_t()> clock) { _clock = std::move(clock); }

    void startRecord();
    /// Ends the recording and reports 102402 with its length and file.
    void stopRecord();
    bool isRecording() const { return _recording; }
    /// Stores the recorded file on the service and reports 102409 with its URL (no speech is recognised here:
    /// the text is "(voice)").
    void speechVoice(const std::string& recordedFile);
    /// Plays a message of the service; 102404 when it ends. A URL of another place plays nothing.
    void playRecord(const _YVFilePath& path);
    void stopPlay();
    /// Whether a playback is in progress.
    bool isPlaying() const { return _playing; }
    /// Fetches a message of the service ahead of its playback.
    void downLoadFile(const _YVFilePath& path);

    /// True for a URL of the configured voice service: "<service>/clip?id=" and a clip id of letters and digits.
    bool isServiceUrl(const std::string& url) const;
    /// The cache file of a service URL, named by its clip number.
    std::string cacheFileOf(const std::string& url) const;

private:
    YVToolManager() = default;
    void fetch(const std::string& url, std::function<void(const std::string& file)> then);
    std::int64_t now() const;

    std::string _serviceUrl;
    std::string _folder;
    YVFileStore* _store = nullptr;
    YVRecordSource* _source = nullptr;
    /// The source took this recording (else the tone is written).
    bool _sourceRecording = false;
    std::function<void(const std::string&, int, std::function<void()>)> _player;
    std::function<void()> _stopper;
    std::function<std::int64_t()> _clock;
    bool _recording = false;
    bool _playing = false;
    std::int64_t _recordStart = 0;
    int _recordings = 0;
    int _playSerial = 0;
};

/// The sample rate of a recording of ours.
inline constexpr int kRecordingRate = 3000;

/// A recording of ours from unsigned 8-bit mono samples at kRecordingRate: a WAV file.
std::string recordingOf(const std::string& samples);
/// The generated recording: a soft tone, `lengthMs` long.
std::string toneRecording(int lengthMs);

}  // namespace YVSDK
