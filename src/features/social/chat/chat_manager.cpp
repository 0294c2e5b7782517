/*
 * Checks and sends the player's chat lines and sorts what the server delivers into bounded lists.
 * Sending turns a channel number into a sign and stores nothing, so a line enters the lists once
 * it comes in through recv_chat_in_channel or addMapMessage. Receiving turns the sign back into a
 * number with the own ids from the role cache, files the line, then updates the HUD, the voice
 * playback and the chat panel. _currentChannel is shared with the panel and decides whether a new
 * line is shown at once.
 */
#include "features/social/chat/chat_manager.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "foundation/string_utils.h"
#include "foundation/time_utils.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_role_base.h"

namespace {

// Refusals of a send.
constexpr int kTextWrongChannel = 11000158;
constexpr int kTextWorldLevel = 11000153;
constexpr int kTextWorldPause = 11000154;
constexpr int kTextNoFamily = 11000155;
constexpr int kTextNoTeam = 11000157;
constexpr int kTextNoFaction = 11001060;

// Channel labels.
constexpr int kTextSystemLabel = 11000306;
constexpr int kTextWorldLabel = 11000305;
constexpr int kTextFamilyLabel = 11000307;
constexpr int kTextTeamLabel = 11000308;
constexpr int kTextFactionLabel = 11000309;
constexpr int kTextMapLabel = 11002510;

// The first sign diverts a received text to the local system texts; the other four file the line
// under its normal channel with the time of receipt.
constexpr const char* kRecordSystem = "channel_record_system";
constexpr const char* kWorldSystem = "channel_world_system";
constexpr const char* kFamilySystem = "channel_family_system";
constexpr const char* kTeamSystem = "channel_team_system";
constexpr const char* kFactionSystem = "channel_faction_system";
// Content holding this anywhere is taken as a voice message with fields split at '|': field 1 is
// the URL, field 3 the text for the HUD.
constexpr const char* kVoiceMark = "yv_voice_msg_";

// A voice message of another player is played only this close to the server time, in seconds.
constexpr double kVoiceFreshness = 5.0;

// Stands in while no events object is set: its base methods do nothing and chatPanel() is null, so
// lines are still filed and marked unseen.
XChatEvents g_noEvents;

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

const proto::p_role_base& ownBase() {
    return XRoleCache::Instance()->_role.m_base;
}

// The colour points into the game config and is not owned; a zero text or null colour gives an
// empty string in hudLine.
struct Label {
    int text = 0;
    const std::string* colour = nullptr;
};

// The exact system signs are tested first, because "channel_family_system" also contains
// "channel_family" and would otherwise get the family label.
Label labelOf(const std::string& sign) {
    const auto& chat = data::XGameConfigXml::Instance()->chat;
    if (sign == kWorldSystem || sign == kFamilySystem || sign == kTeamSystem)
        return {kTextSystemLabel, &chat.systemColor};
    if (sign == "channel_world") return {kTextWorldLabel, &chat.worldColor};
    if (contains(sign, "channel_family")) return {kTextFamilyLabel, &chat.familyColor};
    if (contains(sign, "channel_team")) return {kTextTeamLabel, &chat.teamColor};
    if (contains(sign, "channel_faction")) return {kTextFactionLabel, &chat.factionColor};
    if (sign == "channel_map") return {kTextMapLabel, &chat.nearColor};
    return {};
}

std::string hudLine(const Label& label, const std::string& name, const std::string& text) {
    const std::string labelText = label.text ? features::gameServices().text(label.text) : std::string{};
    const std::string colour = label.colour ? *label.colour : std::string{};
    return fmt::format("<font color={}>{}</font><font color=0x00ff00>{}</font>:{}", colour, labelText, name, text);
}

}  // namespace

XChatManager* XChatManager::Instance() {
    static XChatManager manager;
    return &manager;
}

// The pointer is kept but not owned; null switches back to the silent defaults.
void XChatManager::setEvents(XChatEvents* events) {
    _events = events;
}

XChatEvents& XChatManager::events() const {
    return _events ? *_events : g_noEvents;
}

// With family id 12, channel 3 gives "channel_family_12". recv_chat_in_channel builds the same
// strings to recognise own lines, so both formats must change together.
std::string XChatManager::getChannelSign(int channel) {
    const auto& base = ownBase();
    switch (channel) {
        case kChatMap:
            return "channel_map";
        case kChatFamily:
            return fmt::format("channel_family_{}", base.m_family_id);
        case kChatTeam:
            return fmt::format("channel_team_{}", base.m_team_id);
        case kChatFaction:
            return fmt::format("channel_faction_{}", base.m_faction_id);
        default:
            return "channel_world";
    }
}

void XChatManager::sendChatMessage(std::string text, int channel) {
    const auto& role = XRoleCache::Instance()->_role;
    int refusal = 0;
    switch (channel) {
        case kChatWorld: {
            if (role.m_attr.m_level <= 0) {
                refusal = kTextWorldLevel;
                break;
            }
            const std::int64_t now = CurrentTimeMillis();
            const std::int64_t since = now - _lastWorldSend;
            const auto pause = static_cast<std::uint32_t>(data::XGameConfigXml::Instance()->chat.worldcd);
            // The gap must fit 32 bits before the cast below. A negative gap, after the clock was
            // set back, or one above 4294967295 ms counts as past the pause instead of wrapping to
            // a small number. With worldcd at 10000, a second line after 4000 ms is refused and
            // one after 10000 ms goes out.
            const bool fits = since >= 0 && since <= std::numeric_limits<std::uint32_t>::max();
            if (fits && static_cast<std::uint32_t>(since) < pause) {
                refusal = kTextWorldPause;
                break;
            }
            // Stamped when the checks pass, so refused tries do not lengthen the pause.
            _lastWorldSend = now;
            break;
        }
        case kChatMap:
            break;
        case kChatFamily:
            if (role.m_base.m_family_id <= 0) refusal = kTextNoFamily;
            break;
        case kChatTeam:
            if (role.m_base.m_team_id <= 0) refusal = kTextNoTeam;
            break;
        case kChatFaction:
            if (role.m_base.m_faction_id <= 0) refusal = kTextNoFaction;
            break;
        default:
            // The system tab (0) and kChatAll (6) end here, as neither can be sent to.
            refusal = kTextWrongChannel;
            break;
    }
    // Leaves before the text box is emptied, so the player keeps the refused line.
    if (refusal) return features::toastText(refusal);

    if (auto* panel = events().chatPanel()) panel->clearInput();
    // Map lines travel in a different message, which carries no channel sign.
    if (channel == kChatMap) {
        proto::m_role2_datou_tos message;
        message.m_content = std::move(text);
        message.m_type = 2;
        features::gameServices().send(message);
        return;
    }
    send_chat_in_channel(channel, text);
}

void XChatManager::send_chat_in_channel(int channel, const std::string& text) {
    proto::m_chat_in_channel_tos message;
    message.m_channel = getChannelSign(channel);
    message.m_content = text;
    features::gameServices().send(message);
}

void XChatManager::file(std::deque<Line>& list, const Line& line) {
    // Dropping the oldest before adding keeps the list at kMaxLines: the 101st line pushes out the
    // first.
    if (list.size() >= kMaxLines) list.pop_front();
    list.push_back(line);
}

void XChatManager::recv_chat_in_channel(const Line& received) {
    const std::string& sign = received.m_channel;
    // Returns before the filing, the HUD and the unseen marks, none of which apply to system
    // texts.
    if (sign == kRecordSystem) return addSystemMessage(received.m_content);

    const auto& base = ownBase();
    // A sign that matches neither the own ids nor a system sign leaves the world as the channel.
    int channel = kChatWorld;
    if (sign == fmt::format("channel_family_{}", base.m_family_id) || sign == kFamilySystem) channel = kChatFamily;
    if (sign == fmt::format("channel_team_{}", base.m_team_id) || sign == kTeamSystem) channel = kChatTeam;
    if (sign == fmt::format("channel_faction_{}", base.m_faction_id) || sign == kFactionSystem) channel = kChatFaction;

    const long long now = data::tableContext().serverTime();
    Line line = received;
    // Other lines keep the send time they came with, which the freshness test below needs.
    if (sign == kWorldSystem || sign == kFamilySystem || sign == kTeamSystem || sign == kFactionSystem) {
        line.m_send_time = static_cast<int>(now);
    }
    // Filed twice because the world tab reads _all while the other channel tabs read their own
    // list.
    file(_all, line);
    file(_channels[channel], line);

    const Label label = labelOf(sign);
    if (!contains(line.m_content, kVoiceMark)) {
        events().setHudLine(hudLine(label, line.m_sender.m_role_name, line.m_content));
    } else {
        const auto parts = split_string(line.m_content, '|');
        // With fewer than four fields nothing plays and the HUD stays as it was, but the line is
        // still filed and shown.
        if (parts.size() >= 4) {
            // The difference counts both ways: 4 seconds behind or ahead of the server is fresh, 5
            // is not.
            const bool fresh =
                std::fabs(static_cast<double>(line.m_send_time) - static_cast<double>(now)) < kVoiceFreshness;
            const bool other = line.m_sender.m_role_id != XRoleCache::Instance()->_role.m_base.m_role_id;
            // Stays false for signs without a switch, such as those of a faction.
            bool allowed = false;
            if (sign == "channel_world")
                allowed = events().autoPlay(XVoiceAutoPlay::World);
            else if (contains(sign, "channel_family_"))
                allowed = events().autoPlay(XVoiceAutoPlay::Family);
            else if (contains(sign, "channel_team_"))
                allowed = events().autoPlay(XVoiceAutoPlay::Team);
            else if (sign == "channel_map")
                allowed = events().autoPlay(XVoiceAutoPlay::Map);
            if (other && fresh && allowed) events().playVoice(parts[1]);
            events().setHudLine(hudLine(label, line.m_sender.m_role_name, parts[3]));
        }
    }

    if (auto* panel = events().chatPanel()) {
        // The world tab shows lines of the other channels too, so a family line arriving there
        // counts as seen and its badge goes off.
        if (_currentChannel == channel || _currentChannel == kChatWorld) {
            panel->AddMsg(line);
            panel->showTabTips(channel, false);
        } else {
            panel->showTabTips(channel, true);
        }
    } else {
        // Kept in the role cache until changeChannel of the panel turns it into a badge.
        XRoleCache::Instance()->_tipChat[static_cast<std::size_t>(channel)] = true;
    }
}

// Map lines touch neither the HUD nor the unseen marks.
void XChatManager::addMapMessage(const Line& line) {
    file(_all, line);
    file(_channels[kChatMap], line);
    if (auto* panel = events().chatPanel()) {
        if (_currentChannel == kChatWorld || _currentChannel == kChatMap) panel->AddMsg(line);
    }
}

void XChatManager::addSystemMessage(std::string text) {
    if (text.empty()) return;
    if (_systemTexts.size() >= kMaxLines) _systemTexts.pop_front();
    const auto& context = data::tableContext();
    const std::tm local = context.localTime(context.serverTime());
    // tm_mon counts from 0, hence the +1: 5 March, 7:04 gives "[3-5  07:04]". The markup is stored
    // finished, so the time shown is that of arrival.
    const std::string stamp = fmt::format("<font color=\"0x00FF00\">[{}-{}  {:02}:{:02}]</font>", local.tm_mon + 1,
                                          local.tm_mday, local.tm_hour, local.tm_min);
    std::string stored = fmt::format("<font color=\"0xFF0000\">{}</font>{} {}",
                                     features::gameServices().text(kTextSystemLabel), stamp, text);
    _systemTexts.push_back(stored);
    if (auto* panel = events().chatPanel()) {
        // On another tab the text waits in _systemTexts, from which the system tab is refilled
        // when chosen.
        if (_currentChannel == kChatSystem) panel->AddSystemMsg(stored);
    }
}

// Clearing one channel leaves _all alone, so after MessageClear(3) the world tab still finds the
// family lines there. Rows already on screen stay, and other numbers do nothing.
void XChatManager::MessageClear(int channel) {
    if (channel >= kChatWorld && channel <= kChatFaction) {
        _channels[channel].clear();
    } else if (channel == kChatSystem) {
        _systemTexts.clear();
    } else if (channel == kChatAll) {
        _systemTexts.clear();
        _all.clear();
        for (int i = kChatWorld; i <= kChatFaction; ++i) _channels[i].clear();
    }
}

std::vector<XChatManager::Line> XChatManager::getChatMessage(int channel) const {
    // The range test guards the array index. The world list holds just the lines filed under
    // channel 1, unlike _all.
    const auto& list = channel >= kChatWorld && channel <= kChatFaction ? _channels[channel] : _channels[kChatWorld];
    return {list.begin(), list.end()};
}

std::vector<XChatManager::Line> XChatManager::getChatMessageWorldAll() const {
    return {_all.begin(), _all.end()};
}
