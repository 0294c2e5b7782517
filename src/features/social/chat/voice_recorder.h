#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/sprite.h"
#include "platform/voice/yv_messages.h"
#include "ui/text_node.h"

// The hold-to-talk recording that the chat panel, the friend panel and the HUD's voice button share: a button
// picture held down records up to 20 seconds with the seconds shown over a running indicator; letting go or moving
// out stops it. The reports of the voice library reach every holder, but only the holder that began a recording
// acts on them: a recording made in the friend panel is never posted by the chat panel below it.

class XVoiceRecorder {
public:
    explicit XVoiceRecorder(engine::Node* owner) : _owner(owner) {}
    ~XVoiceRecorder();
    XVoiceRecorder(const XVoiceRecorder&) = delete;
    XVoiceRecorder& operator=(const XVoiceRecorder&) = delete;

    /// The button picture with its two looks, the indicator and its time label (both made by the holder).
    void attach(engine::Sprite* button, std::string normal, std::string pressed, engine::Sprite* indicator,
                XTextNode* timeLabel);
    /// Reports are ignored while this says so (the HUD's button while a panel records for itself).
    std::function<bool()> ignoreReports;

    /// Touch phases in window coordinates; began returns whether the touch was claimed.
    bool touchBegan(engine::Vec2 point);
    void touchMoved(engine::Vec2 point);
    void touchEnded();

    bool recording() const { return _recording; }
    bool awaitingReports() const { return _began; }
    int seconds() const { return _seconds; }
    /// One second of the recording's timer: the time shown, and the stop after twenty seconds.
    void updateRecordTime();

    /// The stop report of this holder's recording, or none when it is not for this holder; a report that is missing
    /// or too short ends the recording with a toast.
    YVSDK::RecordStopNotify* acceptStop(YVSDK::YVMessage* message);
    /// The recognition or upload report of this holder's recording (which ends its wait), or none.
    template <typename Report>
    Report* acceptResult(YVSDK::YVMessage* message) {
        if (!_began || (ignoreReports && ignoreReports())) return nullptr;
        _began = false;
        return dynamic_cast<Report*>(message);
    }

    /// The recorded length, kept from the stop report to the recognition report.
    void remember(int lengthMs) { _lengthMs = lengthMs; }
    int lengthMs() const { return _lengthMs; }
    void forget() { _lengthMs = 0; }

private:
    bool inside(engine::Vec2 point) const;
    void stop();

    engine::Node* _owner;
    engine::Sprite* _button = nullptr;
    engine::Sprite* _indicator = nullptr;
    XTextNode* _timeLabel = nullptr;
    std::string _normal, _pressed;
    bool _recording = false;
    /// This holder began the recording whose reports are awaited.
    bool _began = false;
    int _seconds = 0;
    int _lengthMs = 0;
};

/// What a screen that records voice messages is: the listener of the recording's reports, registered with the voice
/// library's dispatcher while it lives. The screen says how a stored recording is sent.
class XVoiceHolder : public YVSDK::YVListern::YVStopRecordListern,
                     public YVSDK::YVListern::YVUpLoadFileListern,
                     public YVSDK::YVListern::YVFinishSpeechListern {
public:
    /// The text form of the voice lines the holder sends: the channel form or the private one.
    enum class Form { Channel, Private };

    XVoiceHolder(engine::Node* owner, Form form);
    ~XVoiceHolder() override;
    XVoiceHolder(const XVoiceHolder&) = delete;
    XVoiceHolder& operator=(const XVoiceHolder&) = delete;

    XVoiceRecorder* recorder() const { return _recorder.get(); }

    /// 102402: a recording long enough goes to every listener of the stop-record list.
    void StopRecordListern(YVSDK::YVMessage* message);
    /// 102417: an upload report is sent with the remembered length.
    void UpLoadFileListern(YVSDK::YVMessage* message);
    /// 102409: a recognised recording is sent with its URL, the remembered length and its text.
    void FinishSpeechListern(YVSDK::YVMessage* message);

    /// Asks the library to recognise the recorded file and remembers its length.
    void onStopRecordListern(YVSDK::RecordStopNotify* notify) override;
    void onUpLoadFileListern(YVSDK::UpLoadFileRespond* respond) override;
    void onFinishSpeechListern(YVSDK::SpeechStopRespond* respond) override;

protected:
    /// Sends a built voice text.
    virtual void sendVoice(const std::string& text) = 0;

private:
    std::unique_ptr<XVoiceRecorder> _recorder;
    Form _form;
    std::vector<YVSDK::YVListern::YVStopRecordListern*> _stopRecordListerns;
};
