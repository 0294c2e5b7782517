/*
 * Turns one received chat line into a laid-out row and answers taps on its link, voice button and
 * head. Each setup settles whose line it is, the header markup and the head picture, then hands
 * them to the shared build, which measures the text first and places the bubble, voice parts and
 * head from that height. _own must be set before build, since it picks the mirrored positions. A
 * head that is still missing is filled in later through awaitHead and the photo reply.
 */
#include "features/social/chat/chat_rows.h"

#include <algorithm>

#include <fmt/format.h>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/head_picture.h"
#include "features/character/role/role_func.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_host.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_rules.h"
#include "features/social/friends/friend_cache.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/text_format.h"
#include "ui/ui_environment.h"

namespace {

constexpr int kTextSystemName = 11001193;
constexpr int kTextWorld = 11000305;
constexpr int kTextFamily = 11000307;
constexpr int kTextTeam = 11000308;
constexpr int kTextFaction = 11000309;
constexpr int kTextMap = 11002510;
constexpr int kRelationFriend = 1;
constexpr int kRelationEnemy = 2;
constexpr float kBubbleHeight = 63;
constexpr const char* kSpeakerPicture = "data/chat/speaker1.png";

// Name colours: the four system signs, the own role, another role.
constexpr const char* kSystemNameColour = "0xFF0000";
constexpr const char* kOwnNameColour = "0x00FF00";
constexpr const char* kOtherNameColour = "0xFF00FF";

// Matches whole signs, while chatRowLabel looks for parts, so "channel_team_system" is a system
// line and still gets the team label and colour.
bool isSystemSign(const std::string& sign) {
    return sign == "channel_world_system" || sign == "channel_family_system" || sign == "channel_team_system" ||
           sign == "channel_faction_system";
}

int ownRoleId() {
    return XRoleCache::Instance()->_role.m_base.m_role_id;
}

// Reads the role cache and not the received line, so own rows show the head the role has when the
// row is built.
std::string ownHead() {
    const auto& role = XRoleCache::Instance()->_role;
    return XHeadPicture::headIcon(role.m_base.m_role_id, role.m_base.m_head, role.m_attr.m_category);
}

// tm_mon counts from 0, hence the + 1. For 5 March, 09:07, the padded form gives "03-05  09:07"
// and the other "   3-5  09:07"; the closing newline puts the message under the header.
std::string stamp(long long seconds, bool padded) {
    const std::tm t = data::tableContext().localTime(seconds);
    return padded ? fmt::format("{:02}-{:02}  {:02}:{:02}\n", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min)
                  : fmt::format("   {}-{}  {:02}:{:02}\n", t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min);
}

}  // namespace

// The world, family, team and faction tests accept longer signs, so their system variants match
// too; the map sign must match exactly. An unknown sign yields text 0, which setup turns into an
// empty label.
XChatRowLabel chatRowLabel(const std::string& sign) {
    const auto& chat = data::XGameConfigXml::Instance()->chat;
    const auto has = [&](std::string_view part) { return sign.find(part) != std::string::npos; };
    if (has("channel_world")) return {kTextWorld, chat.worldColor};
    if (has("channel_family")) return {kTextFamily, chat.familyColor};
    if (has("channel_team")) return {kTextTeam, chat.teamColor};
    if (sign == "channel_map") return {kTextMap, chat.nearColor};
    if (has("channel_faction")) return {kTextFaction, chat.factionColor};
    return {};
}

// ---- Shared parts ----------------------------------------------------------------------------------------------

void XChatRowBase::build(const Geometry& g, const std::string& header, const std::string& text, const std::string& head,
                         std::size_t voicePieces) {
    // A voice line that cannot be read keeps this value and shows its header alone.
    std::string shown = header;
    std::optional<chat::VoiceText> voice;
    const bool voiceLine = text.find(chat::kVoiceMark) != std::string::npos;
    if (voiceLine) {
        voice = chat::readVoiceText(text, voicePieces);
        if (voice) shown = chat::fitRowText(header, voice->speech);
    } else {
        shown = chat::fitRowText(header, text);
    }

    const float textX = _own ? g.textOwnX : 76;
    _richEdit = XRichEdit::create();
    _richEdit->_autoSize = true;
    _richEdit->_editEvent = this;
    _richEdit->setup("", {g.textWidth, 30}, XFontManager::TTFFont(), 22, 0xFFFFFF);
    _richEdit->setString(shown);
    _richEdit->setAnchorPoint({0, 0});
    _richEdit->setPosition({textX, 8});
    addChild(_richEdit, 3);
    // Read only after setString, because the text sizes itself. With 8 points below the text, 2
    // remain above it.
    const float height = _richEdit->getContentSize().height + 10;
    setContentSize({g.width, height});

    const float bubbleX = _own ? g.bubbleOwnX : g.bubbleX;
    // Text 116 high makes a row of 126 and a stretch of 2, so the picture covers the whole row.
    const float stretch = height / kBubbleHeight;
    if (!voiceLine) {
        _bubble = addPicture(g.bubble, {bubbleX, 0}, 0);
        _bubble->setScaleY(stretch);
        if (_own) _bubble->setFlippedX(true);
    } else {
        _voiceButton = addButton({g.voice1, g.voice2, ""}, {bubbleX, 0}, &XChatRowBase::onButtonVoice);
        reorderChild(_voiceButton, 0);  // under the text
        _voiceButton->setScaleY(stretch);
        // The negative scale mirrors the button about its left edge; moving it right by its own
        // width brings it back over the span that starts at bubbleX.
        if (_own)
            _voiceButton->setScaleX(-1), _voiceButton->setPositionX(bubbleX + _voiceButton->getContentSize().width);
        // Without readable voice data the URL stays empty and the button does nothing; the speaker
        // is hidden and the length blank.
        if (voice) {
            _voiceUrl = voice->url;
            _voiceLengthMs = voice->lengthMs;
            _voiceSeconds = chat::voiceSeconds(voice->lengthMs);
            YVSDK::YVToolManager::getSingletonPtr()->downLoadFile({"", _voiceUrl});
        }
        _speaker = addPicture(kSpeakerPicture, _own ? g.speakerOwn : g.speaker, 4);
        // Replaces the y given in the geometry, so only its x counts: both parts follow the top
        // edge as the row grows. A row 63 high puts the speaker at 49.
        _speaker->setPositionY(height - 14);
        _speaker->setVisible(voice.has_value());
        _duration = addLabel(voice ? fmt::format("{}s", _voiceSeconds) : std::string{},
                             _own ? g.durationOwn : g.duration, {.size = g.durationSize});
        _duration->setPositionY(height - 30);
    }

    // Kept as a member since a photo arriving later needs the same place, which depends on the
    // row's height.
    _headAt = {_own ? g.headOwnX : 2, height - 52};
    if (!head.empty()) placeHead(head);
    addPicture("data/chat/headframe.png", {_own ? g.frameOwnX : 0, height - 54}, 2);
}

void XChatRowBase::placeHead(const std::string& picture) {
    if (_head) removeChild(_head);
    _head = addPicture(picture, _headAt, 2);
    const float w = _head->getContentSize().width;
    // A picture 104 wide is drawn at 0.5. One without a width keeps its scale, which avoids
    // dividing by zero.
    if (w > 0) _head->setScale(52 / w);
}

void XChatRowBase::awaitHead(int photoId) {
    // One photo per row: a second call would register the reply handler again, and ids of 0 or
    // less name no photo to wait for.
    if (_awaitedHead != 0 || photoId <= 0) return;
    _awaitedHead = photoId;
    listen(&XChatRowBase::recv_role2_head_get);
}

void XChatRowBase::recv_role2_head_get(const proto::m_role2_head_get_toc& reply) {
    if (_head || !XHeadPicture::photoArrived(reply, _awaitedHead)) return;
    const std::string photo = XHeadPicture::cachedPhoto(_awaitedHead);
    // The photo comes from another player: one that cannot be drawn shows nothing rather than a broken picture.
    if (XHeadPicture::usablePhotoFile(photo)) placeHead(photo);
}

void XChatRowBase::onEditClick(XRichEdit* edit, XEditElement* element) {
    if (!edit || !element || element->link.empty()) return;
    // Another player wrote this line: links that run scripts or steer the client's own panels never run.
    if (chat::isPlayerLinkAllowed(element->link)) chat::chatHost().runLink(element->link);
    // A refused link gets the same red underline and tint as one that ran, so the tap is answered
    // either way.
    auto* bar = engine::LayerColor::create({255, 0, 0, 255}, static_cast<float>(element->width), 2);
    bar->setPosition({static_cast<float>(element->x), static_cast<float>(element->y)});
    edit->addChild(bar, 5);
    edit->setColor({255, 0, 0});
    bar->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f),
                                             engine::CallFunc::create([this, edit] { clickEnd(edit); }),
                                             engine::RemoveSelf::create()}));
}

void XChatRowBase::clickEnd(XRichEdit* edit) {
    edit->setColor({0, 255, 0});
}

void XChatRowBase::onButtonVoice() {
    if (_voiceUrl.empty()) return;
    auto* tools = YVSDK::YVToolManager::getSingletonPtr();
    stopVoiceAnimal();
    tools->stopPlay();
    // The player may still report playing right after stopPlay. The URL is then parked in the chat
    // manager, and neither playback nor the animation starts here.
    if (tools->isPlaying()) {
        XChatManager::Instance()->_pendingVoiceUrl = _voiceUrl;
        return;
    }
    tools->playRecord({"", _voiceUrl});
    XChatManager::Instance()->_pendingVoiceUrl.clear();
    runVoiceAnimal();
}

void XChatRowBase::runVoiceAnimal() {
    if (!_speaker) return;
    _speaker->stopAllActions();
    if (auto* animate = XCreateAnimate("voice_speaker")) {
        // A message of 3000 ms needs 12 passes: 3 / 0.26 is about 11.5, rounded up.
        _speaker->runAction(
            engine::Repeat::create(animate, static_cast<unsigned>(chat::speakerRepeats(_voiceLengthMs))));
    }
}

void XChatRowBase::stopVoiceAnimal() {
    if (!_speaker) return;
    _speaker->stopAllActions();
    // The stopped animation may have left any of its frames showing; this restores the resting
    // picture.
    _speaker->setTexture(kSpeakerPicture);
}

// ---- Channel row -----------------------------------------------------------------------------------------------

XChatItem2* XChatItem2::create() {
    return createScreen<XChatItem2>();
}

void XChatItem2::setup(const proto::m_chat_in_channel_toc& line) {
    _sender = line.m_sender;
    const std::string& sign = line.m_channel;
    _system = isSystemSign(sign);
    std::string nameColour = kOtherNameColour;
    std::string name = _sender.m_role_name;
    std::string head;
    // Tested before the role id, so a system line stays on the left with the system head whatever
    // sender it carries.
    if (_system) {
        nameColour = kSystemNameColour;
        name = textOf(TextId{kTextSystemName});
        head = "data/commonui/system.png";
    } else if (_sender.m_role_id == ownRoleId()) {
        nameColour = kOwnNameColour;
        _own = true;
        head = ownHead();
    } else {
        head = XHeadPicture::headIcon(_sender.m_role_id, _sender.m_head, _sender.m_category);
    }
    const auto label = chatRowLabel(sign);
    const std::string labelText = label.text ? textOf(TextId{label.text}) : std::string{};
    const std::string header =
        fmt::format("<font color={}>{}</font><font color={}>{}</font>   ", label.colour, labelText, nameColour, name) +
        stamp(line.m_send_time, true);
    const Geometry g{.width = 744,
                     .bubble = "data/chat/qipao.png",
                     .voice1 = "data/chat/qipao_voice1.png",
                     .voice2 = "data/chat/qipao_voice2.png",
                     .bubbleX = 60,
                     .bubbleOwnX = 134,
                     .headOwnX = 671,
                     .frameOwnX = 669,
                     .textOwnX = 144,
                     .textWidth = 503,
                     .speaker = {670, 49},
                     .speakerOwn = {74, 49},
                     .durationSize = 20,
                     .duration = {685, 34},
                     .durationOwn = {84, 34}};
    // A channel voice line must hold mark, URL, length and speech, hence 4; with fewer only the
    // header shows.
    build(g, header, line.m_content, head, 4);
    // An empty head means the picture is not available yet. The wait follows build, which sets the
    // place the photo will use.
    if (head.empty()) awaitHead(_own ? XRoleCache::Instance()->_role.m_base.m_head : _sender.m_head);
    addButton({"data/commonui/touming.png", "data/commonui/touming.png", ""},
              {_own ? 669.0f : 0.0f, getContentSize().height - 54}, &XChatItem2::onButtonHead)
        ->setContentSize({54, 54});
}

// Opens the role menu for another player's row. Nothing happens below the level that opens the
// friend feature, on system lines, or on the own role's lines.
void XChatItem2::onButtonHead() {
    const auto& role = XRoleCache::Instance()->_role;
    if (role.m_attr.m_level < data::XGameConfigXml::Instance()->openUI.Friend.level || _system ||
        _sender.m_role_id == ownRoleId())
        return;
    auto* menu = XRoleHeadMenu::create();
    if (!menu) return;
    // Null for a role without a friend record, which alone gets the entry to add a friend; an
    // enemy gets only the view entry.
    const auto* known = XFriendCache::Instance()->getFriend(_sender.m_role_id);
    const int id = _sender.m_role_id;
    if (!known) {
        menu->addButtonAdd(_sender.m_role_name);
        menu->addButtonView(id);
        menu->addButtonTeam(id);
        menu->addButtonBlack(_sender.m_role_name);
        menu->addButtonChat(id, _sender.m_head, _sender.m_role_name, _sender.m_category);
    } else if (known->m_relation == kRelationFriend) {
        menu->addButtonView(id);
        menu->addButtonTeam(id);
        menu->addButtonBlack(_sender.m_role_name);
        menu->addButtonChat(id, _sender.m_head, _sender.m_role_name, _sender.m_category);
    } else if (known->m_relation == kRelationEnemy) {
        menu->addButtonView(id);
    }
    // The row's place in the 960 x 640 design area: the letterbox margin off, divided by the panel scale.
    const auto frame = engine::Director::getInstance()->getFrameSize();
    engine::Vec2 at = getGlobalPosition();
    // Below 960 / 640 = 1.5 the margins lie above and below: a 1024 x 768 frame takes (768 -
    // 682.7) / 2 = 42.7 off y. Otherwise they lie at the sides: 1280 x 640 takes (1280 - 960) / 2
    // = 160 off x.
    if (frame.height > 0 && frame.width / frame.height < 1.5f) {
        at.y -= (frame.height - frame.width * 640 / 960) / 2;
    } else {
        at.x -= (frame.width - frame.height * 960 / 640) / 2;
    }
    const float scale = std::max(0.01f, uiEnvironment().uiScale);
    // Hangs the menu under the row: its height is taken from the row's lower edge.
    at = {at.x / scale, at.y / scale - menu->getMenuButtonHeight()};
    if (at.y < 0) at.y = getGlobalPosition().y / scale + getContentSize().height;
    menu->_showPos = at;
    // The menu takes every touch while it is up: any tap, on an entry or beside it, must close it.
    menu->_touchClose = true;
    menu->show();
}

// ---- Private row -----------------------------------------------------------------------------------------------

XChatItem* XChatItem::create() {
    return createScreen<XChatItem>();
}

void XChatItem::setup(const proto::m_chat_in_pairs_toc& line) {
    _own = line.m_sender.m_role_id == ownRoleId();
    const std::string head =
        _own ? ownHead()
             : XHeadPicture::headIcon(line.m_sender.m_role_id, line.m_sender.m_head, line.m_sender.m_category);
    const std::string header = fmt::format("<font color=\"{}\" size=24>{}</font>",
                                           _own ? kOwnNameColour : kOtherNameColour, line.m_sender.m_role_name) +
                               stamp(line.m_send_time, false);
    const Geometry g{.width = 420,
                     .bubble = "data/friend/qipao.png",
                     .voice1 = "data/friend/qipao_voice1.png",
                     .voice2 = "data/friend/qipao_voice2.png",
                     .bubbleX = 60,
                     .bubbleOwnX = 140,
                     .headOwnX = 558,
                     .frameOwnX = 556,
                     .textOwnX = 150,
                     .textWidth = 384,
                     .speaker = {480, 45},
                     .speakerOwn = {80, 45},
                     .durationSize = 24,
                     .duration = {490, 29},
                     .durationOwn = {90, 29}};
    // Three pieces are enough here, so a private voice line may lack its speech text and still
    // play.
    build(g, header, line.m_content, head, 3);
    if (head.empty()) awaitHead(_own ? XRoleCache::Instance()->_role.m_base.m_head : line.m_sender.m_head);
}
