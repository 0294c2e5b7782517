/*
 * Builds the chat screen and links its controls to the chat manager, which owns the lines and the
 * current channel. A tab's tap runs changeChannel, which stores the channel in the manager and
 * refills the rows from the manager's lists; new lines then arrive through AddMsg and
 * AddSystemMsg. Typed text and finished voice messages both go out through sendChatMessage, so
 * they meet the same checks. Inserted items and maids are held as short display text in the box
 * and as markup in _links until Send joins them. Touches go to the voice recorder first and to the
 * panel if it declines.
 */
#include "features/social/chat/chat_panel.h"

#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_list.h"
#include "features/social/chat/chat_rows.h"
#include "features/social/chat/chat_widget.h"
#include "features/social/chat/voice_recorder.h"
#include "game/navigation.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_channel_toc.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"
#include "ui/word_filter.h"

namespace {

constexpr engine::Rect kListArea{{184, 120}, {723, 428}};
constexpr float kRowGap = 15;
constexpr float kTabX = 27;
constexpr float kTabTop = 500;
constexpr float kTabStep = 68;
constexpr int kMaxInput = 200;
constexpr const char* kTalkNormal = "data/chat/mc1.png";
constexpr const char* kTalkPressed = "data/chat/mc2.png";

struct TabLook {
    int channel;
    const char* normal;
    const char* selected;
};
// From the top down; the team, family and faction tabs only for their members.
constexpr TabLook kTabLooks[] = {
    {kChatSystem, "data/chat/system1.png", "data/chat/system2.png"},
    {kChatMap, "data/chat/map1.png", "data/chat/map2.png"},
    {kChatTeam, "data/chat/team1.png", "data/chat/team2.png"},
    {kChatFamily, "data/chat/family1.png", "data/chat/family2.png"},
    {kChatFaction, "data/chat/faction1.png", "data/chat/faction2.png"},
    {kChatWorld, "data/chat/world1.png", "data/chat/world2.png"},
};

// The text is already markup with label and time, as addSystemMessage stored it. The cell size
// equals the item size given to addList in changeChannel, so change both together.
engine::Node* systemCell(const std::string& text, engine::Size size, unsigned fontSize, engine::Vec2 at) {
    auto* cell = XLayer::create();
    cell->setContentSize({705, 38});
    cell->addPicture("data/chat/qipaosystem.png", {0, 0});
    auto* line = XRichEdit::create();
    line->setup("", size, XFontManager::TTFFont(), fontSize, 0xFFFFFF);
    line->setString(text);
    line->setAnchorPoint({0, 0});
    line->setPosition(at);
    cell->addChild(line, 1);
    return cell;
}

}  // namespace

XChatFullLayer* XChatFullLayer::create() {
    return createScreen<XChatFullLayer>();
}

XChatFullLayer::XChatFullLayer() : XVoiceHolder(this, Form::Channel) {
    // openChat and openCountryChat find the open panel by this tag.
    setTag(kTag);
    listen(&XChatFullLayer::recv_goods_show_goods);
    listen(&XChatFullLayer::recv_nvpu_show);
    // The dispatcher gets a raw pointer to the panel, which the destructor has to take back.
    YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher()->registerMsg(YVSDK::kStartPlayVoiceRespond, this,
                                                                          &XChatFullLayer::FinishPlayListern);
}

XChatFullLayer::~XChatFullLayer() {
    // Without this the dispatcher would call into a destroyed panel at the next end of playback.
    YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher()->unregisterMsg(YVSDK::kStartPlayVoiceRespond, this);
    _links.clear();
}

// The tab open at the moment of sending decides the channel, not the one where the recording
// began. As sendChatMessage empties the box on success, text typed meanwhile is dropped.
void XChatFullLayer::sendVoice(const std::string& text) {
    auto* manager = XChatManager::Instance();
    manager->sendChatMessage(text, manager->_currentChannel);
}

bool XChatFullLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton({863, 560}, kCloseNormal, kClosePressed, "");
    addPicture("data/chat/chat.png", {164, 106});
    // Runs before the current channel is read below, because it may move that channel back to the
    // world.
    buildTabs();

    _list = XListChat::create();
    _list->setup(kListArea, kRowGap);
    _list->setScrollBarVisible(false);
    addChild(_list, 2);

    _indicator = engine::Sprite::create();
    _indicator->setPosition({480, 320});
    addChild(_indicator, 20);
    auto* time = XTextNode::create("", XFontManager::TTFFont(), 26);
    time->setTextColor({255, 0, 0, 255});
    time->setPosition({149, 75});
    _indicator->addChild(time, 1);
    _talk = addPicture(kTalkNormal, {40, 20}, 3);
    recorder()->attach(_talk, kTalkNormal, kTalkPressed, _indicator, time);

    _edit = XEditBox::create({480, 49}, "data/chat/input.png");
    _edit->setAnchorPoint({0, 0});
    _edit->setPosition({164, 32});
    _edit->setMaxLength(kMaxInput);
    _edit->setFontColor(engine::Color3B::BLACK);
    addChild(_edit, 3);
    _send = addButton({"data/chat/send1.png", "data/chat/send2.png", "data/chat/send3.png"}, {674, 24},
                      &XChatFullLayer::onButtonSend);
    _widget =
        addButton({"data/chat/widget1.png", "data/chat/widget2.png", ""}, {805, 24}, &XChatFullLayer::onButtonWidget);

    addPicture("data/chat/lock.png", {636, 573});
    _lock = XCheckBox::create();
    _lock->setup(engine::Vec2{720, 571}, "data/chat/lock1.png", "data/chat/lock2.png", "");
    _lock->setSelected(_locked);
    _lock->setTarget([this](engine::Node*) { onCheckBoxLock(); });
    addChild(_lock, 3);

    auto* manager = XChatManager::Instance();
    const int channel = manager->_currentChannel;
    // The entry is null for a tab that was not built; the lines are loaded below either way.
    if (auto* shown = _tabs[static_cast<std::size_t>(channel)]) {
        if (auto* tabButton = dynamic_cast<XTabButton*>(shown)) {
            if (auto* group = tabButton->getGroup()) group->reset();
            tabButton->setFocus();
        }
    }
    // Has to come last: it uses the list, the text box, both buttons and the lock without null
    // checks.
    changeChannel(channel);
    return true;
}

void XChatFullLayer::buildTabs() {
    const auto& base = XRoleCache::Instance()->_role.m_base;
    auto group = XTabButtonGroup::create();
    auto* manager = XChatManager::Instance();
    float y = kTabTop;
    for (const auto& look : kTabLooks) {
        const bool member = (look.channel == kChatTeam && base.m_team_id > 0) ||
                            (look.channel == kChatFamily && base.m_family_id > 0) ||
                            (look.channel == kChatFaction && base.m_faction_id > 0);
        const bool groupTab = look.channel == kChatTeam || look.channel == kChatFamily || look.channel == kChatFaction;
        if (groupTab && !member) {
            // The manager outlives the panel and may remember the channel of a group the player
            // has since left; the panel then opens on the world.
            if (manager->_currentChannel == look.channel) manager->_currentChannel = kChatWorld;
            // Skipping the step in y leaves no gap in the column: without a team the tabs stand at
            // 500, 432, 364, 296 and 228.
            continue;
        }
        auto* tab = XTabButton::create();
        tab->setup(engine::Vec2{kTabX, y}, look.normal, look.selected, "");
        tab->setGroup(group);
        const int channel = look.channel;
        tab->_callback = [this, channel](engine::Node*) {
            changeChannel(channel);
            return true;
        };
        // These two tabs need no badge: recv_chat_in_channel yields neither channel number, and
        // addMapMessage and addSystemMessage mark nothing as unseen.
        if (channel != kChatSystem && channel != kChatMap) tab->bindTips("data/commonui/info.png", {90, 25});
        addChild(tab, 3);
        // Indexed by channel number, not by place in the column; tabs left out stay null, which
        // showTabTips relies on.
        _tabs[static_cast<std::size_t>(channel)] = tab;
        y -= kTabStep;
    }
}

void XChatFullLayer::close() {
    // The insert picker writes into this panel's text box, so it is closed along with it.
    LayerManager::Instance()->closePanel(XChatWidget::kTag);
    XPanel::close();
}

void XChatFullLayer::changeChannel(int channel) {
    // Keeps kChatAll and stray numbers away from the arrays indexed by channel below.
    if (channel < kChatSystem || channel > kChatFaction) return;
    // A half-typed line is not carried over to another channel.
    _edit->setText("");
    auto* manager = XChatManager::Instance();
    manager->_currentChannel = channel;
    _lock->setSelected(_locked);  // the box shows the lock as it stands
    auto& tips = XRoleCache::Instance()->_tipChat;
    if (channel != kChatSystem) {
        if (_systemPage) _systemPage->setVisible(false);
        _list->setVisible(true);
        _send->setEnable(true);
        _widget->setEnable(true);
        // Rows are not kept per channel; each switch builds them anew from the manager's copy,
        // with the world tab taking the joint list.
        _list->reset();
        const auto lines = channel == kChatWorld ? manager->getChatMessageWorldAll() : manager->getChatMessage(channel);
        for (const auto& line : lines) AddMsg(line);
        // Cleared before the loop below, which would otherwise switch this channel's badge on
        // again.
        tips[static_cast<std::size_t>(channel)] = false;
        showTabTips(channel, false);
        // The badges restored are those of every channel whose tab was built.
        for (int other = kChatSystem; other <= kChatFaction; ++other) {
            if (tips[static_cast<std::size_t>(other)]) showTabTips(other, true);
        }
        return;
    }
    // The system tab is for reading, so sending and inserting are turned off until another tab is
    // chosen.
    _list->setVisible(false);
    _send->setEnable(false);
    _widget->setEnable(false);
    // Built on the first visit and reused later, so _systemPage and _systemList are null until
    // then.
    if (!_systemPage) {
        _systemPage = XLayer::create();
        _systemPage->setContentSize({763, 459});
        _systemPage->setPosition({164, 0});
        _systemList = _systemPage->addList({{29, 120}, {704, 428}}, {705, 38}, 1, {4, 4});
        _systemList->setScrollBarVisible(false);
        addChild(_systemPage, 2);
    }
    _systemPage->setVisible(true);
    // Texts that came in while another tab was open exist just in the manager, so the list is
    // refilled in full.
    _systemList->reset();
    for (const auto& text : manager->systemMessages()) _systemList->addItem(systemCell(text, {730, 28}, 22, {5, 5}));
    _systemList->gotoBottom();
}

// Serves both the refill in changeChannel and new lines from the manager. A row that cannot be
// created is skipped, and its line stays stored in the manager.
void XChatFullLayer::AddMsg(const proto::m_chat_in_channel_toc& line) {
    if (auto* row = XChatItem2::create()) {
        row->setup(line);
        _list->addItem(row);
    }
}

void XChatFullLayer::AddSystemMsg(const std::string& text) {
    // Nothing is lost before the first visit to the system tab: the manager stores the text before
    // it calls here.
    if (text.empty() || !_systemList) return;
    _systemList->addItem(systemCell(text, {590, 30}, 24, {5, 6}));
    _systemList->gotoBottom();
}

void XChatFullLayer::clearInput() {
    _edit->setText("");
}

void XChatFullLayer::showTabTips(int channel, bool on) {
    if (channel < 0 || channel > kChatFaction) return;
    if (auto* tab = _tabs[static_cast<std::size_t>(channel)]) tab->showTips(on);
}

void XChatFullLayer::onButtonSend() {
    std::string text = _edit->getText();
    if (text.empty()) return;
    // The filter runs on the text as typed, before the links are put in, so it cannot alter their
    // markup.
    XWordfilterManager::Instance()->checkWordAllowAndReplace(text);
    text = _links.apply(text);
    auto* manager = XChatManager::Instance();
    // The box is not emptied here. The manager calls clearInput once its checks pass, so a refused
    // line stays for another try.
    manager->sendChatMessage(text, manager->_currentChannel);
}

void XChatFullLayer::onButtonWidget() {
    if (auto* widget = XChatWidget::create()) {
        // The picker can outlive the panel that opened it: it holds the panel and inserts only while it is shown.
        widget->setCallback(
            [self = engine::Ptr<engine::Node>(this), this](const std::string& display, const std::string& markup) {
                if (self->getParent() != nullptr) insert(display, markup);
            });
        widget->show();
    }
}

// The markup joins the text in onButtonSend, after it has left the box, so it takes up none of the
// kMaxInput characters.
void XChatFullLayer::insert(const std::string& display, const std::string& markup) {
    _links.insert(display, markup);
    _edit->append(display);
}

void XChatFullLayer::onCheckBoxLock() {
    // _locked holds the state and the box merely shows it; changeChannel sets the box from it
    // again.
    _locked = !_locked;
    _lock->setSelected(_locked);
    _list->setAutoHeight(_locked ? XListChat::kHold : XListChat::kFollow);
}

void XChatFullLayer::recv_goods_show_goods(const proto::m_goods_show_goods_toc& reply) {
    // One reply can carry several goods, and each is inserted as its own bracketed name with its
    // own link.
    for (const auto& goods : reply.m_goods) insert(chat::bracketed(goods.m_display_name), chat::itemLinkMarkup(goods));
}

void XChatFullLayer::recv_nvpu_show(const proto::m_nvpu_show_toc& reply) {
    for (const auto& maid : reply.m_nvpu_list) {
        std::string name;
        // A maid without markup is skipped, so no bracketed name without a link gets into the box.
        if (const auto markup = chat::maidLinkMarkup(maid, &name)) insert(chat::bracketed(name), *markup);
    }
}

void XChatFullLayer::FinishPlayListern(YVSDK::YVMessage* message) {
    // The cast gives null for another message type; the handler does not read its argument, so
    // playback is still wound up.
    onFinishPlayListern(dynamic_cast<YVSDK::StartPlayVoiceRespond*>(message));
}

void XChatFullLayer::onFinishPlayListern(YVSDK::StartPlayVoiceRespond*) {
    auto* manager = XChatManager::Instance();
    // The end of one message starts the parked one. If row A was playing when row B was tapped,
    // B's URL waits here: the first loop stops the speakers of A and B, the second plays B and
    // starts its speaker. In the reverse order B's speaker would be stopped at once.
    const std::string pending = manager->_pendingVoiceUrl;
    for (int i = 0; i < _list->getItemCount(); ++i) {
        // Null for a row of another type, which is then passed over, as are rows without a voice
        // URL.
        auto* row = dynamic_cast<XChatRowBase*>(_list->getItem(i));
        if (row && !row->voiceUrl().empty()) row->stopVoiceAnimal();
    }
    if (!pending.empty()) {
        for (int i = 0; i < _list->getItemCount(); ++i) {
            auto* row = dynamic_cast<XChatRowBase*>(_list->getItem(i));
            if (row && row->voiceUrl() == pending) {
                YVSDK::YVToolManager::getSingletonPtr()->playRecord({"", pending});
                row->runVoiceAnimal();
            }
        }
    }
    // Cleared even if no row matched, for instance after a change of channel, so that the message
    // does not start at some later end of playback.
    manager->_pendingVoiceUrl.clear();
}

bool XChatFullLayer::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Decided once per touch and remembered, so moves and the release reach the recorder even
    // after the finger has left the talk button.
    _talkTouch = recorder()->touchBegan(touch->getLocation());
    if (_talkTouch) return true;
    return XPanel::ccxTouchBegan(touch, event);
}

void XChatFullLayer::ccxTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (_talkTouch) return recorder()->touchMoved(touch->getLocation());
    XPanel::ccxTouchMoved(touch, event);
}

void XChatFullLayer::ccxTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (_talkTouch) {
        // Reset so that the next touch is judged afresh.
        _talkTouch = false;
        return recorder()->touchEnded();
    }
    XPanel::ccxTouchEnded(touch, event);
}

namespace nav {

void openChat() {
    // A second call while the panel is open does nothing, so there is one chat panel at a time.
    if (LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag) != nullptr) return;
    if (auto* panel = XChatFullLayer::create()) panel->show();
}

// A country chat event blinks the role head's country button; its tap opens the chat on the country's tab.
void openCountryChat() {
    // Set before the panel exists because init reads it to choose the first tab; for a player
    // without a faction, buildTabs turns it back to the world.
    XChatManager::Instance()->_currentChannel = kChatFaction;
    if (auto* open = dynamic_cast<XChatFullLayer*>(LayerManager::Instance()->getDialogByTag(XChatFullLayer::kTag))) {
        // An open panel does not run init again, so its lines are switched directly.
        open->changeChannel(kChatFaction);
        return;
    }
    openChat();
}

}  // namespace nav
