/*
 * Takes a voice message from recording through storing to playback, and posts the outcomes to the
 * platform's dispatcher. stopRecord() writes a WAV file, speechVoice() uploads it by its path, and
 * playRecord() fetches a service URL into the cache and gives the file to the player. The store
 * and the player answer through callbacks that may come late, and _playSerial tells a playback's
 * own callbacks from those of an earlier one. The folder, service URL and store have to be set
 * before the calls that use them.
 */
#include "platform/voice/yv_tool_manager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <utility>

#include "platform/voice/yv_platform.h"

namespace YVSDK {

namespace {

constexpr int kLongestMs = 20'000;
constexpr std::string_view kClipPath = "/clip?id=";
/// A clip id: letters and digits, at most this long.
constexpr std::size_t kLongestClipId = 64;
constexpr const char* kUnrecognised = "(voice)";

// Lowest byte first, as WAV headers need on any machine: 3000 (0x0BB8) in four bytes becomes B8 0B
// 00 00.
void putLittle(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    // The error is not looked at: without the folder the file does not open, and the stream's
    // state then gives false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The length of a recording of ours, from its data size.
int lengthOf(const std::string& wav) {
    // 44 bytes is the header that recordingOf() writes, and each byte after it is one sample: a
    // file of 4544 bytes holds 4500 samples, or 1500 ms.
    if (wav.size() <= 44) return 0;
    return static_cast<int>((wav.size() - 44) * 1000 / kRecordingRate);
}

void report(std::unique_ptr<YVMessage> message) {
    YVPlatform::getSingletonPtr()->getMsgDispatcher()->post(std::move(message));
}

}  // namespace

std::string recordingOf(const std::string& samples) {
    // One sample is one byte, so the longest recording is 20,000 * 3000 / 1000 = 60,000 bytes;
    // samples beyond that are cut off.
    const std::size_t most = static_cast<std::size_t>(kLongestMs) * kRecordingRate / 1000;
    const auto size = static_cast<std::uint32_t>(std::min(samples.size(), most));
    std::string wav = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the samples.
    putLittle(wav, 36 + size, 4);
    wav += "WAVEfmt ";
    putLittle(wav, 16, 4);
    putLittle(wav, 1, 2);  // PCM
    putLittle(wav, 1, 2);  // mono
    putLittle(wav, kRecordingRate, 4);
    // Bytes per second, equal to the sample rate because a mono 8-bit frame is one byte.
    putLittle(wav, kRecordingRate, 4);
    putLittle(wav, 1, 2);
    putLittle(wav, 8, 2);
    wav += "data";
    putLittle(wav, size, 4);
    wav.append(samples, 0, size);
    return wav;
}

std::string toneRecording(int lengthMs) {
    const int count = std::clamp(lengthMs, 0, kLongestMs) * kRecordingRate / 1000;
    std::string samples;
    samples.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRecordingRate;
        // A 440 Hz tone that swells and fades every half second, like a voice.
        const double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * t * 2);
        const double v = std::sin(2 * std::numbers::pi * 440 * t) * swell * 60;
        // Unsigned 8-bit sound is silent at 128; with a peak of 60 the samples stay between 68 and
        // 188.
        samples.push_back(static_cast<char>(static_cast<unsigned char>(128 + static_cast<int>(v))));
    }
    return recordingOf(samples);
}

YVToolManager* YVToolManager::getSingletonPtr() {
    static YVToolManager tools;
    return &tools;
}

// Only differences between two readings are used, so the clock's starting point does not matter.
std::int64_t YVToolManager::now() const {
    if (_clock) return _clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void YVToolManager::startRecord() {
    if (_recording) return;
    _recording = true;
    _recordStart = now();
    // Remembers whether the source really began, because stopRecord() may ask it for sound only
    // then; otherwise the tone is written.
    _sourceRecording = _source && _source->start();
}

void YVToolManager::stopRecord() {
    if (!_recording) return;
    _recording = false;
    // Clamped while still 64 bits wide, so a very long hold cannot overflow the int: 25,000 ms
    // gives 20,000, and a clock that went back gives 0.
    const int length = static_cast<int>(std::clamp<std::int64_t>(now() - _recordStart, 0, kLongestMs));
    const std::string file = _folder + "/voice/record_" + std::to_string(++_recordings) + ".wav";
    const std::string bytes = _sourceRecording ? _source->stop(length) : toneRecording(length);
    _sourceRecording = false;
    auto stopped = std::make_unique<RecordStopNotify>();
    stopped->lengthMs = length;
    // The notice goes out even when the write fails, then with no local path set.
    if (writeFile(file, bytes)) stopped->file.localPath = file;
    report(std::move(stopped));
}

void YVToolManager::speechVoice(const std::string& recordedFile) {
    // Only the recorder's own files are stored.
    const std::string own = _folder + "/voice/record_";
    // The prefix alone is not enough, since a path can begin with it and still climb out through
    // "..". A missing store takes the same failure report.
    if (recordedFile.compare(0, own.size(), own) != 0 || recordedFile.find("..") != std::string::npos || !_store) {
        auto failed = std::make_unique<SpeechStopRespond>();
        failed->result = -1;
        return report(std::move(failed));
    }
    const std::string bytes = readFile(recordedFile);
    _store->upload(bytes, [this, recordedFile](const std::string& url) {
        // There is no recogniser here: the text names the message for what it is.
        auto done = std::make_unique<SpeechStopRespond>();
        // The store gives an empty URL on failure, which isServiceUrl() refuses, so that case and
        // a URL of another place both report -1.
        done->result = isServiceUrl(url) ? 0 : -1;
        done->text = kUnrecognised;
        done->file = {recordedFile, url};
        report(std::move(done));
    });
}

bool YVToolManager::isServiceUrl(const std::string& url) const {
    // With no service set the prefix would be just the clip path, and a URL without any host would
    // match.
    if (_serviceUrl.empty()) return false;
    const std::string prefix = _serviceUrl + std::string(kClipPath);
    // The id has to be 1 to 64 characters long; a URL that ends right after the prefix is refused.
    if (url.size() <= prefix.size() || url.size() > prefix.size() + kLongestClipId ||
        url.compare(0, prefix.size(), prefix) != 0)
        return false;
    return std::all_of(url.begin() + static_cast<std::ptrdiff_t>(prefix.size()), url.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string YVToolManager::cacheFileOf(const std::string& url) const {
    if (!isServiceUrl(url)) return {};
    // The id holds only letters and digits by now, so it can go into a file name as it is: id 7f3a
    // gives clip_7f3a.wav.
    const std::string id = url.substr(_serviceUrl.size() + kClipPath.size());
    return _folder + "/voice/clip_" + id + ".wav";
}

// Calls `then` inside this call when the file is cached, or later from the store's answer. It is
// not called when the URL is refused, no store is set, or the download or the write fails.
void YVToolManager::fetch(const std::string& url, std::function<void(const std::string& file)> then) {
    const std::string file = cacheFileOf(url);
    if (file.empty()) return;
    if (std::filesystem::exists(file)) return then(file);
    if (!_store) return;
    _store->download(url, [file, then = std::move(then)](bool ok, const std::string& bytes) {
        // The order matters: bytes that do not start as a WAV file are never written, because a
        // file once in the cache is used without another look.
        if (ok && bytes.compare(0, 4, "RIFF") == 0 && writeFile(file, bytes)) then(file);
    });
}

void YVToolManager::downLoadFile(const _YVFilePath& path) {
    fetch(path.url, [](const std::string&) {});
}

void YVToolManager::playRecord(const _YVFilePath& path) {
    // Checked before stopPlay(), so a refused URL leaves the current playback running.
    if (!isServiceUrl(path.url)) return;
    stopPlay();
    _playing = true;
    // Starting A gives serial 1; starting B while A plays makes stopPlay() raise it to 2 and B
    // takes 3. A's late download or end still carries 1 and is ignored.
    const int serial = ++_playSerial;
    fetch(path.url, [this, serial](const std::string& file) {
        if (serial != _playSerial || !_playing) return;
        const int length = lengthOf(readFile(file));
        const auto ended = [this, serial] {
            if (serial != _playSerial || !_playing) return;
            // Clearing the flag before the report also makes a second call of `ended` do nothing.
            _playing = false;
            report(std::make_unique<StartPlayVoiceRespond>());
        };
        if (_player) {
            _player(file, length, ended);
        } else {
            // Without a player the playback ends at once, so a listener still hears of its end.
            ended();
        }
    });
}

void YVToolManager::stopPlay() {
    if (!_playing) return;
    _playing = false;
    // Done before the stopper runs: should the player call `ended` from there, it is ignored, so a
    // stopped playback reports no end.
    ++_playSerial;
    if (_stopper) _stopper();
}

}  // namespace YVSDK
