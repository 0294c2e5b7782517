#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The reports of the voice library and the dispatcher that hands them to the listeners registered for their command
// numbers. Reports are queued by the tools and handed over by the platform's pump on the main thread, never inside
// the call that caused them.

namespace YVSDK {

/// Report numbers.
inline constexpr int kRecordStopNotify = 102402;
inline constexpr int kSpeechStopRespond = 102409;
inline constexpr int kUpLoadFileRespond = 102417;
inline constexpr int kStartPlayVoiceRespond = 102404;

/// A stored voice file: where it lies on this device (for the recorder's own file) and its download URL.
struct _YVFilePath {
    std::string localPath;
    std::string url;
    const std::string& getLocalPath() const { return localPath; }
    const std::string& getUrlPath() const { return url; }
};

/// What every report has: its command number.
struct YVMessage {
    explicit YVMessage(int command) : command(command) {}
    virtual ~YVMessage() = default;
    int command;
};

/// 102402: the recording has stopped.
struct RecordStopNotify : YVMessage {
    RecordStopNotify() : YVMessage(kRecordStopNotify) {}
    /// The recorded length in milliseconds.
    int lengthMs = 0;
    /// The recorded file on this device.
    _YVFilePath file;
};

/// 102409: the recording was recognised and stored.
struct SpeechStopRespond : YVMessage {
    SpeechStopRespond() : YVMessage(kSpeechStopRespond) {}
    /// 0 on success.
    int result = 0;
    /// The recognised text.
    std::string text;
    /// The stored file, with its download URL.
    _YVFilePath file;
};

/// 102417: an upload finished; its two strings go into a voice text as they come.
struct UpLoadFileRespond : YVMessage {
    UpLoadFileRespond() : YVMessage(kUpLoadFileRespond) {}
    std::string first;
    std::string second;
};

/// 102404: a playback has ended.
struct StartPlayVoiceRespond : YVMessage {
    StartPlayVoiceRespond() : YVMessage(kStartPlayVoiceRespond) {}
};

/// The listener interfaces of the holders of a recording and of the lists that play voice messages.
namespace YVListern {
class YVStopRecordListern {
public:
    virtual ~YVStopRecordListern() = default;
    virtual void onStopRecordListern(RecordStopNotify* notify) = 0;
};
class YVUpLoadFileListern {
public:
    virtual ~YVUpLoadFileListern() = default;
    virtual void onUpLoadFileListern(UpLoadFileRespond* respond) = 0;
};
class YVFinishSpeechListern {
public:
    virtual ~YVFinishSpeechListern() = default;
    virtual void onFinishSpeechListern(SpeechStopRespond* respond) = 0;
};
class YVFinishPlayListern {
public:
    virtual ~YVFinishPlayListern() = default;
    virtual void onFinishPlayListern(StartPlayVoiceRespond* respond) = 0;
};
}  // namespace YVListern

/// Hands queued reports to the handlers registered for their command, each handler under the object it belongs to.
class YVMsgDispatcher {
public:
    using Handler = std::function<void(YVMessage*)>;

    /// Registers one handler of an object for a command; a second registration of the same pair replaces it.
    void registerMsg(int command, const void* listener, Handler handler);
    /// Registers a member function of the object itself.
    template <typename T>
    void registerMsg(int command, T* listener, void (T::*handler)(YVMessage*)) {
        registerMsg(command, static_cast<const void*>(listener),
                    Handler([listener, handler](YVMessage* message) { (listener->*handler)(message); }));
    }
    void unregisterMsg(int command, const void* listener);
    /// Whether an object has a handler for a command.
    bool isRegistered(int command, const void* listener) const;

    /// Queues a report for the next dispatch.
    void post(std::unique_ptr<YVMessage> message) { _queue.push_back(std::move(message)); }
    /// Hands every queued report to its handlers; reports posted meanwhile wait for the next dispatch.
    void dispatch();

private:
    std::map<int, std::vector<std::pair<const void*, Handler>>> _handlers;
    std::vector<std::unique_ptr<YVMessage>> _queue;
};

}  // namespace YVSDK
