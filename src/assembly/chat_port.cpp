/*
 * Connects the chat screens to the world and the voice tool to the engine's audio, microphone and
 * HTTP client. The constructor registers this object with the voice tool as store, record source
 * and player, and the destructor takes all three back. A voice message goes from start and stop,
 * which yield the recorded bytes, to upload, which yields an address that download can later
 * fetch. Playback keeps the current sound in _playing, shared by the play and stop callbacks.
 */
#include "assembly/chat_port.h"

#include <algorithm>

#include "app/core/login_info.h"
#include "features/social/phone/phone_host.h"
#include "platform/engine/audio/audio_engine.h"
#include "platform/engine/director.h"
#include "platform/engine/http/http_client.h"
#include "platform/engine/scene.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "world/core/world.h"
#include "world/links/command_link.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace assembly {

namespace {

/// A stored recording is at most what the voice service keeps.
constexpr std::size_t kMostClipBytes = 64 * 1024;

/// The player's role and the proof of its game link: the voice service serves only the players of a line.
std::string linkProof() {
    // Account and key are encoded because a character such as & inside them would otherwise end
    // the field early; the role id is a plain number and needs no encoding.
    const auto* info = XLoginInfo::Instance();
    return "account=" + phone::percentEncode(info->_account) + "&role_id=" + std::to_string(info->_roleId) +
           "&key=" + phone::percentEncode(info->_lineKey);
}

}  // namespace

ChatPort::ChatPort() {
    auto* tools = YVSDK::YVToolManager::getSingletonPtr();
    tools->setStore(this);
    tools->setRecordSource(this);
    // Both callbacks capture this object, which is why the destructor must replace them with empty
    // ones.
    tools->setPlayer(
        [this](const std::string& file, int lengthMs, std::function<void()> ended) {
            auto* audio = engine::AudioEngine::Instance();
            // Only one message sounds at a time: the earlier one is stopped before its number in
            // _playing is overwritten. A negative number means that there is nothing to stop.
            if (_playing >= 0) audio->stop(_playing);
            _playing = audio->playEffect(file);
            // The end of playback is told when the message's length has passed.
            auto* scene = engine::Director::getInstance()->getRunningScene();
            // Without a running scene there is nothing to hold the timer, so the end is reported
            // at once and the voice tool is not left waiting. With one, a length of 2500 ms gives
            // a delay of 2.5 seconds.
            if (!scene) return ended();
            scene->scheduleOnce([ended = std::move(ended)](float) { ended(); }, static_cast<float>(lengthMs) / 1000.0f,
                                "voice_playback_end");
        },
        [this] {
            if (_playing >= 0) engine::AudioEngine::Instance()->stop(_playing);
            _playing = -1;
            if (auto* scene = engine::Director::getInstance()->getRunningScene())
                scene->unschedule("voice_playback_end");
        });
}

ChatPort::~ChatPort() {
    auto* tools = YVSDK::YVToolManager::getSingletonPtr();
    tools->setStore(nullptr);
    tools->setRecordSource(nullptr);
    tools->setPlayer({}, {});
    // The HTTP requests carry this object as their owner, which lets them be cancelled together
    // here. Existing is asked, and its answer checked, because there may be no client at this
    // point.
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
}

bool ChatPort::start() {
    return _microphone.open(YVSDK::kRecordingRate);
}

std::string ChatPort::stop(int lengthMs) {
    std::string samples = _microphone.close();
    // Cuts the recording to the reported length, counting one byte per sample. Multiplying before
    // dividing keeps parts of a second: 1500 ms allows one and a half times the rate, not just
    // once. A negative length counts as 0, and a recording shorter than the limit is not padded.
    samples.resize(
        std::min(samples.size(), static_cast<std::size_t>(std::max(lengthMs, 0)) * YVSDK::kRecordingRate / 1000));
    return YVSDK::recordingOf(samples);
}

void ChatPort::runLink(const std::string& link) {
    event::parse(link);
}

std::optional<chat::XChatHost::Place> ChatPort::ownPlace() const {
    const auto* own = ObjectManager::Instance()->getMyCharacter();
    if (!own) return std::nullopt;
    return Place{.mapId = XWorld::Instance()->_mapId, .x = own->tile().x, .y = own->tile().y};
}

void ChatPort::upload(const std::string& bytes, std::function<void(const std::string& url)> done) {
    const std::string service = YVSDK::YVToolManager::getSingletonPtr()->serviceUrl();
    // Here done runs before upload returns, with an empty address as the sign of failure. A clip
    // of exactly 65536 bytes still passes.
    if (service.empty() || bytes.size() > kMostClipBytes) return done({});
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = service + "/store?" + linkProof();
    request.headers.push_back("Content-Type: audio/wav");
    request.body = bytes;
    request.owner = this;
    // The reply is just the id of the stored clip, so a small limit is enough.
    request.maxBodyBytes = 64;
    engine::HttpClient::Instance()->send(std::move(request), [service, done](const engine::HttpResponse& reply) {
        // The id comes from the reply, so the finished address is accepted only if the voice tool
        // recognises it as one of the service's; otherwise done gets an empty string.
        const std::string url = service + "/clip?id=" + reply.body;
        done(reply.succeeded && YVSDK::YVToolManager::getSingletonPtr()->isServiceUrl(url) ? url : std::string{});
    });
}

void ChatPort::download(const std::string& url, std::function<void(bool ok, const std::string& bytes)> done) {
    engine::HttpRequest request;
    // The address from upload already has a query (?id=), so the proof is joined with &. It is
    // added only for the fetch, so the address itself carries no player's key.
    request.url = url + "&" + linkProof();
    request.owner = this;
    request.maxBodyBytes = kMostClipBytes;
    engine::HttpClient::Instance()->send(
        std::move(request), [done](const engine::HttpResponse& reply) { done(reply.succeeded, reply.body); });
}

}  // namespace assembly
