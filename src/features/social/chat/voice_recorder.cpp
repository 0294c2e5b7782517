/*
 * Runs a hold-to-talk recording from the touch to the sent chat line. The recorder turns touches
 * into start and stop calls on the voice library and keeps two states: _recording while the button
 * is held, and _began until a report settles the recording. The holder receives the library's
 * reports and asks the recorder whether each one is its own. An accepted stop report stores the
 * length and starts recognition; a recognition or upload report then becomes the text given to
 * sendVoice.
 */
#include "features/social/chat/voice_recorder.h"

#include <fmt/format.h>

#include "features/services/game_services.h"
#include "features/social/chat/chat_rules.h"
#include "platform/engine/action.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"
#include "ui/animation_builders.h"

namespace {

constexpr int kTextTooShort = 11000810;
constexpr int kShortestMs = 200;
constexpr int kLastTick = 19;
constexpr const char* kTimerKey = "voice_record_timer";

}  // namespace

XVoiceRecorder::~XVoiceRecorder() {
    // Without this the library would go on recording after its recorder is gone.
    if (_recording) YVSDK::YVToolManager::getSingletonPtr()->stopRecord();
}

void XVoiceRecorder::attach(engine::Sprite* button, std::string normal, std::string pressed, engine::Sprite* indicator,
                            XTextNode* timeLabel) {
    _button = button;
    _normal = std::move(normal);
    _pressed = std::move(pressed);
    _indicator = indicator;
    _timeLabel = timeLabel;
    if (_indicator) _indicator->setVisible(false);
}

bool XVoiceRecorder::inside(engine::Vec2 point) const {
    // A hidden or detached button is never hit, so hiding it during a recording makes the next
    // move stop the recording.
    if (!_button || !_button->isVisible() || !_button->getParent()) return false;
    // The bounding box is in the parent's coordinates, so the window point is converted to the
    // parent's space, not the button's.
    const auto local = _button->getParent()->convertToNodeSpace(point);
    return _button->getBoundingBox().containsPoint(local);
}

bool XVoiceRecorder::touchBegan(engine::Vec2 point) {
    // A second touch during a recording is refused, which keeps one timer and one library
    // recording per recorder.
    if (_recording || !inside(point)) return false;
    if (_button && !_pressed.empty()) _button->setTexture(_pressed);
    _seconds = 0;
    if (_timeLabel) _timeLabel->setString(fmt::format("00:00:{:02}", _seconds));
    if (_owner) _owner->schedule([this](float) { updateRecordTime(); }, kTimerKey, 1.0f);
    if (_indicator) {
        _indicator->setVisible(true);
        if (auto* animate = XCreateAnimate("voice_speaker_big"))
            _indicator->runAction(engine::RepeatForever::create(animate));
    }
    YVSDK::YVToolManager::getSingletonPtr()->startRecord();
    _recording = true;
    _began = true;
    return true;
}

void XVoiceRecorder::touchMoved(engine::Vec2 point) {
    // Moving out stops and sends like a release.
    if (_recording && !inside(point)) stop();
}

void XVoiceRecorder::touchEnded() {
    if (_recording) stop();
}

void XVoiceRecorder::updateRecordTime() {
    if (!_recording) return;
    // The label is written before the count goes up: a tick that finds 19 shows 00:00:19 and
    // counts on to 20, and the next shows 00:00:20 and stops.
    if (_timeLabel) _timeLabel->setString(fmt::format("00:00:{:02}", _seconds));
    if (_seconds > kLastTick) return stop();
    ++_seconds;
}

void XVoiceRecorder::stop() {
    // _began stays true here, since the reports of this recording are still to come and are
    // refused without it.
    _recording = false;
    if (_button && !_normal.empty()) _button->setTexture(_normal);
    if (_owner) _owner->unschedule(kTimerKey);
    if (_indicator) {
        _indicator->stopAllActions();
        _indicator->setVisible(false);
    }
    YVSDK::YVToolManager::getSingletonPtr()->stopRecord();
}

YVSDK::RecordStopNotify* XVoiceRecorder::acceptStop(YVSDK::YVMessage* message) {
    if (!_began || (ignoreReports && ignoreReports())) return nullptr;
    auto* notify = dynamic_cast<YVSDK::RecordStopNotify*>(message);
    // A length of 199 ms is refused and 200 ms passes. Refusal clears _began, so later reports of
    // the recording are ignored; success leaves it set for acceptResult.
    if (!notify || notify->lengthMs < kShortestMs || notify->file.getLocalPath().empty()) {
        _began = false;
        features::toastText(kTextTooShort);
        return nullptr;
    }
    return notify;
}

XVoiceHolder::XVoiceHolder(engine::Node* owner, Form form)
    : _recorder(std::make_unique<XVoiceRecorder>(owner)), _form(form) {
    // The holder is its own first listener, so an accepted stop report comes back to
    // onStopRecordListern.
    _stopRecordListerns.push_back(this);
    auto* dispatcher = YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher();
    dispatcher->registerMsg(YVSDK::kRecordStopNotify, this, &XVoiceHolder::StopRecordListern);
    dispatcher->registerMsg(YVSDK::kUpLoadFileRespond, this, &XVoiceHolder::UpLoadFileListern);
    dispatcher->registerMsg(YVSDK::kSpeechStopRespond, this, &XVoiceHolder::FinishSpeechListern);
}

XVoiceHolder::~XVoiceHolder() {
    auto* dispatcher = YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher();
    // These must match the commands registered in the constructor, or the dispatcher would keep a
    // pointer to a destroyed holder.
    for (const int command : {YVSDK::kRecordStopNotify, YVSDK::kUpLoadFileRespond, YVSDK::kSpeechStopRespond})
        dispatcher->unregisterMsg(command, this);
    _stopRecordListerns.clear();
}

void XVoiceHolder::StopRecordListern(YVSDK::YVMessage* message) {
    auto* notify = _recorder->acceptStop(message);
    if (!notify) return;
    for (auto* listener : _stopRecordListerns) listener->onStopRecordListern(notify);
}

void XVoiceHolder::onStopRecordListern(YVSDK::RecordStopNotify* notify) {
    // The length is kept here because the line built later takes it from the recorder, not from
    // the recognition report.
    _recorder->remember(notify->lengthMs);
    YVSDK::YVToolManager::getSingletonPtr()->speechVoice(notify->file.getLocalPath());
}

void XVoiceHolder::FinishSpeechListern(YVSDK::YVMessage* message) {
    // Accepting a report ends the wait, so of a recognition and an upload report for one recording
    // the first to arrive is used and the other is dropped.
    auto* respond = _recorder->acceptResult<YVSDK::SpeechStopRespond>(message);
    if (respond && respond->result == 0) {
        const std::string& url = respond->file.getUrlPath();
        sendVoice(_form == Form::Channel ? chat::channelVoiceText(url, _recorder->lengthMs(), respond->text)
                                         : chat::privateVoiceText(url, _recorder->lengthMs(), respond->text));
    }
    // Cleared only after the text has been built from it, and also when recognition failed and
    // nothing was sent.
    _recorder->forget();
    if (respond) onFinishSpeechListern(respond);
}

void XVoiceHolder::onFinishSpeechListern(YVSDK::SpeechStopRespond*) {
    // The line went out with the report; nothing is left to do.
}

void XVoiceHolder::UpLoadFileListern(YVSDK::YVMessage* message) {
    if (auto* respond = _recorder->acceptResult<YVSDK::UpLoadFileRespond>(message)) onUpLoadFileListern(respond);
}

void XVoiceHolder::onUpLoadFileListern(YVSDK::UpLoadFileRespond* respond) {
    // The two strings go into the text as they come; the channel form has its leading '|', the private one not.
    const std::string lead = _form == Form::Channel ? "|yv_voice_msg_|" : "yv_voice_msg_|";
    // With "a" and "b" as the two strings and 3200 ms, the channel form gives
    // "|yv_voice_msg_|a|b|3200".
    sendVoice(lead + respond->first + "|" + respond->second + "|" + std::to_string(_recorder->lengthMs()));
    _recorder->forget();
}
