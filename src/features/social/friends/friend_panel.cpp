/*
 * Shows the friends, enemies and strangers in three tabs, with actions and a private chat for the
 * chosen peer, and offers the navigation calls that open the panel. The relations and histories
 * stay in XFriendCache: selectRole() builds the rows of a tab from it and openChatOf() the lines
 * of a peer. The recv_ handlers mostly read the cache rather than their message, so the cache must
 * have taken the same message before them. _tab, _peerId and _peerName carry the choice between
 * the methods, and a _peerId of 0 means that no one is chosen.
 */
#include "features/social/friends/friend_panel.h"

#include <fmt/format.h>

#include "data/game_config.h"
#include "data/table_context.h"
#include "features/character/character_world.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "features/companions/maid_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_list.h"
#include "features/social/chat/chat_manager.h"
#include "features/social/chat/chat_rows.h"
#include "features/social/chat/chat_widget.h"
#include "features/social/chat/voice_recorder.h"
#include "features/social/friends/add_friend.h"
#include "features/social/friends/friend_cache.h"
#include "features/social/social_tags.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_in_pairs_tos.h"
#include "protocol/messages/chat_friend_mail/m_friend_accept_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_black_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_delete_toc.h"
#include "protocol/messages/chat_friend_mail/m_friend_list_toc.h"
#include "protocol/messages/chat_friend_mail/p_friend_info.h"
#include "protocol/messages/items/m_goods_show_goods_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_show_toc.h"
#include "protocol/messages/team_ranking/m_flower_send_toc.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/word_filter.h"

namespace {

constexpr int kTextNoPeer = 11000247;
constexpr int kTextCharm = 11000559;
constexpr int kTextCount = 11000570;
constexpr int kTextChatWith = 11000127;
constexpr int kTextFriendsSince = 17000007;
constexpr int kTextJob = 12000060;
constexpr TextId kHeadingName{17000002};
constexpr TextId kHeadingJob{12000060};
constexpr int kHelpFriends = 2;
// An entry with any other relation is listed on neither tab, and unread lines from it mark
// nothing.
constexpr int kRelationFriend = 1;
constexpr int kRelationEnemy = 2;
constexpr float kActionY = 110;
// Applied to the rows and to the list's cells alike, so that they keep matching: a row of 426 by
// 90 takes 276.9 by 58.5. The rules are stretched to the same width, 276.9 / 360, or about 0.77.
constexpr float kRowScale = 0.65f;
constexpr float kRuleWidth = 360;  // data/friend/line1.png
constexpr const char* kTalkNormal = "data/chat/mc1.png";
constexpr const char* kTalkPressed = "data/chat/mc2.png";

// The anchor is the lower-left corner, so positions in this code give that corner and not the
// middle of the picture.
engine::Sprite* picture(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0) {
    auto* sprite = engine::Sprite::create(file);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(at);
    parent->addChild(sprite, z);
    return sprite;
}

XTextNode* label(engine::Node* parent, const std::string& text, engine::Vec2 at, float size, engine::Size box = {}) {
    auto* node = XTextNode::create(text, XFontManager::SystemFont(), size, box);
    node->setAnchorPoint({0, 0});
    node->setPosition(at);
    parent->addChild(node, 1);
    return node;
}

// One second out and one second in, repeated without end; it stops when the node is removed. Each
// call builds a new action for one node.
engine::Action* blinking() {
    return engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeOut::create(1.0f), engine::FadeIn::create(1.0f)}));
}

bool isBoostState(int state) {
    return state == 4 || state == 9;
}

}  // namespace

// ---- A row -----------------------------------------------------------------------------------------------------

XFriendItem* XFriendItem::create() {
    return engine::makeInit<XFriendItem>();
}

// Builds the row with empty texts and no head; setup() fills them in afterwards. The same
// background is passed twice, so the chosen row is told apart by _frame, which setChosen()
// switches.
bool XFriendItem::init() {
    if (!XSelectLayer::init()) return false;
    setTexture("data/friend/itembg1.png", "data/friend/itembg1.png");
    setContentSize({426, 90});
    _frame = picture(this, "data/friend/itembg2.png", {0, 0}, 1);
    _frame->setVisible(false);
    _headSprite = picture(this, "", {10, 9}, 2);
    _headSprite->setScale(0.8f);
    picture(this, "data/friend/headframe.png", {10, 8}, 2);
    _nameLabel = label(this, "", {92, 45}, 20, {120, 30});
    _nameLabel->setAlignment(XTextAlign::Center, XTextVAlign::Top);
    _jobLabel = label(this, "", {225, 50}, 20);
    _charmLabel = label(this, "", {215, 13}, 20, {150, 30});
    picture(this, "data/friend/flower.png", {90, 7}, 2);
    return true;
}

// Used directly for strangers, for whom there is no date: _date is left as it was, and only the
// overload for friend entries sets it.
void XFriendItem::setup(int roleId, int head, const std::string& name, int career, int charm) {
    _roleId = roleId;
    _name = name;
    _head = head;
    _nameLabel->setString(name);
    _jobLabel->setString(textOf(textIdAt(kTextJob, career)));
    const std::string icon = XHeadPicture::headIcon(roleId, head, career);
    // Without an icon for the role the head stays empty inside its frame.
    if (!icon.empty()) _headSprite->setTexture(icon);
    setupCharm(charm);
}

// Adds the state and heart pictures as new children on each call, so it is meant to run once per
// row. The lists make new rows whenever they are rebuilt.
void XFriendItem::setup(const proto::p_friend_info& info) {
    _date = info.m_time;
    setup(info.m_role_id, info.m_head, info.m_role_name, info.m_category, info.m_charm);
    if (!info.m_online) {
        // Both pictures are for roles that are offline; the boost one takes the place of the
        // offline one. An online role gets neither.
        if (isBoostState(info.m_state)) {
            picture(this, "data/friend/boost.png", {15, 8}, 3);
        } else {
            picture(this, "data/friend/unline.png", {10, 8}, 3);
        }
    }
    const int maxTimes = data::XGameConfigXml::Instance()->maidMaxtimes;
    // The heart goes away once the player's own uses reach the limit: with a limit of 5 it shows
    // at 4 uses and not at 5.
    if (info.m_show_heart && XMaidCache::Instance()->_own.m_friend_shenjiao_times < maxTimes) {
        // Only raised here. A row without a heart doesn't lower it, since another row may have
        // raised it.
        XRoleCache::Instance()->_tipFriendMaid = true;
        auto* heart = picture(this, "data/maid/name/heart.png", {60, 10}, 4);
        heart->runAction(blinking());
    }
}

void XFriendItem::setupCharm(int charm) {
    _charmLabel->setString(fmt::format("{}", charm));
}

// _unread is both the badge and the record that it is shown, so repeated calls neither stack
// badges nor remove one twice. It is set to null after the removal so that no stale pointer is
// left for the next call.
void XFriendItem::showTips(bool show) {
    if (show && !_unread) {
        _unread = picture(this, "data/commonui/info.png", {380, 50}, 5);
        _unread->runAction(blinking());
    } else if (!show && _unread) {
        removeChild(_unread);
        _unread = nullptr;
    }
}

void XFriendItem::setChosen(bool chosen) {
    _frame->setVisible(chosen);
}

// ---- The panel -------------------------------------------------------------------------------------------------

XFriend* XFriend::create() {
    return createScreen<XFriend>();
}

// Listening starts before the list is requested. The handlers use the widgets that init() builds,
// so no reply may be handled before init() has run.
XFriend::XFriend() : XVoiceHolder(this, Form::Private) {
    setTag(social::kTagFriendPanel);
    listen(&XFriend::recv_friend_list);
    listen(&XFriend::recv_chat_in_pairs);
    listen(&XFriend::recv_friend_accept);
    listen(&XFriend::recv_friend_delete);
    listen(&XFriend::recv_friend_black);
    listen(&XFriend::recv_flower_send);
    listen(&XFriend::recv_goods_show_goods);
    listen(&XFriend::recv_nvpu_show);
    YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher()->registerMsg(YVSDK::kStartPlayVoiceRespond, this,
                                                                          &XFriend::FinishPlayListern);
    XFriendCache::Instance()->send_friend_list();
}

// The dispatcher was given a plain pointer to this panel; without this it would go on calling a
// destroyed object.
XFriend::~XFriend() {
    YVSDK::YVPlatform::getSingletonPtr()->getMsgDispatcher()->unregisterMsg(YVSDK::kStartPlayVoiceRespond, this);
}

bool XFriend::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addFrame("data/commonui/frame5.png");
    addTabsAndHelp();
    addFriendList();
    addActions();
    addPrivateChat();
    // Comes last because it moves or hides widgets made by three of the steps above: the action
    // buttons, _addFriend and _count. The list itself stays empty until a reply or a tap on a tab
    // leads to selectRole().
    placeActions(kFriendFriends);
    return true;
}

/// The three lists' tabs along the top, the add-friend and help buttons.
void XFriend::addTabsAndHelp() {
    _tabFriends = addButton({"data/friend/btnhaoyou1.png", "data/friend/btnhaoyou2.png", ""}, {25, 545},
                            [this] { onButtonTab(kFriendFriends); });
    _tabEnemies = addButton({"data/friend/btnchouren1.png", "data/friend/btnchouren2.png", ""}, {160, 545},
                            [this] { onButtonTab(kFriendEnemies); });
    _tabStrangers = addButton({"data/friend/btnmosheng1.png", "data/friend/btnmosheng2.png", ""}, {295, 545},
                              [this] { onButtonTab(kFriendStrangers); });
    // The badge is only bound here; showTips() turns it on for a tab with unread lines and off
    // when that tab is opened.
    for (auto* tab : {_tabFriends, _tabEnemies, _tabStrangers}) tab->bindTips("data/commonui/info.png", {88, 24});
    _tabFriends->setState(XButtonState::Pressed);
    _addFriend = addButton({"data/friend/addfriend1.png", "data/friend/addfriend2.png", ""}, {640, 530}, [] {
        if (auto* panel = XAddFriend::create()) panel->push();
    });
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, {795, 550},
              [] { characterWorld().openHelp(kHelpFriends); });
}

/// The list of the chosen tab on the left, with its headings, the count and the charm.
void XFriend::addFriendList() {
    const std::string system = XFontManager::SystemFont();
    // The rows are drawn at two thirds of their size, so that the list leaves the private chat beside it clear: the
    // headings stand over the rows' name and class, and the rules above and below end where the rows end.
    addLabel(kHeadingName, {85, 524}, {.size = 20, .font = system});
    addLabel(kHeadingJob, {170, 524}, {.size = 20, .font = system});
    for (const float y : {505.f, 100.f})
        addPicture("data/friend/line1.png", {25, y})->setScaleX(kRowScale * 426 / kRuleWidth);
    _list = addList({{25, 130}, {kRowScale * 426, 370}}, {kRowScale * 426, kRowScale * 90});
    _list->setScrollBarVisible(false);
    // Handles taps. Code that selects a row calls setSelect() and then onListItemSelected()
    // itself.
    _list->setTarget([this](engine::Node*, int index) { onListItemSelected(index); });
    _count = addLabel("", {45, 65}, {.size = 22, .font = system});
    // A list from an earlier opening may still be held, so its charm can be shown at once. Before
    // the first list there is none, and 0 stands until recv_friend_list() sets the value.
    const auto* held = XFriendCache::Instance()->friendList();
    _charm = addLabel(formatText(TextId{kTextCharm}, held ? held->m_charm : 0), {45, 35}, {.size = 22, .font = system});
}

/// The buttons of what can be done with the chosen peer; placeActions() lays them out per tab.
void XFriend::addActions() {
    // These callbacks capture the panel and read the peer when pressed, so they act on whoever is
    // chosen at that moment and needn't be rebuilt when the choice changes.
    _team = addButton({"data/friend/team1.png", "data/friend/team2.png", ""}, {0, kActionY}, [this] { team(_peerId); });
    _flower = addButton({"data/friend/flower1.png", "data/friend/flower2.png", ""}, {0, kActionY},
                        [this] { flower(_peerId, _peerName, _peerHead); });
    _maid = addButton({"data/friend/maid1.png", "data/friend/maid2.png", ""}, {0, kActionY},
                      [this] { maid(_peerId, _peerName); });
    _view = addButton({"data/friend/view1.png", "data/friend/view2.png", ""}, {0, kActionY}, [this] { view(_peerId); });
    _black = addButton({"data/friend/black1.png", "data/friend/black2.png", ""}, {0, kActionY},
                       [this] { black(_peerName); });
    _delete =
        addButton({"data/friend/del1.png", "data/friend/del2.png", ""}, {830, kActionY}, &XFriend::onButtonDelete);
    _add = addButton({"data/friend/add1.png", "data/friend/add2.png", ""}, {0, kActionY}, [this] { add(_peerName); });
    addPicture("data/friend/line2.png", {435, 95});
}

/// The private chat on the right: its lines, the headers, the input with send and emotes, and the voice button.
void XFriend::addPrivateChat() {
    auto* chatBackground = addPicture("data/friend/chat.png", {304, 168});
    chatBackground->setScale(1.2f);
    _chat = XListChat::create();
    _chat->setup({{310, 177}, {610, 310}}, 15);
    _chat->setAutoHeight(XListChat::kFollow);
    addChild(_chat, 2);
    _header1 = addRichEdit({{304, 500}, {280, 30}}, 22);
    _header2 = addRichEdit({{750, 497}, {280, 30}}, 22);
    _edit = XEditBox::create({274, 51}, "data/friend/input.png");
    _edit->setAnchorPoint({0, 0});
    _edit->setPosition({396, 38});
    // Not the names' mode, which drops every space typed: a line to a friend keeps its words apart, as a world line
    // does. Sending cuts it to the private limit.
    _edit->setMaxLength(200);
    _edit->setFontColor(engine::Color3B::BLACK);
    addChild(_edit, 3);
    addButton({"data/friend/send1.png", "data/friend/send2.png", ""}, {680, 28}, &XFriend::onButtonSend);
    addButton({"data/friend/widget1.png", "data/friend/widget2.png", ""}, {808, 28}, &XFriend::onButtonWidget);
    _talk = addPicture(kTalkNormal, {300, 24}, 3);
    // openChatOf() shows the button once a peer is chosen. Switching tabs doesn't hide it again,
    // which is why sendPrivate() checks for a peer too.
    _talk->setVisible(_peerId != 0);
    _indicator = engine::Sprite::create();
    _indicator->setPosition({480, 320});
    addChild(_indicator, 20);
    auto* time = XTextNode::create("", XFontManager::TTFFont(), 22);
    time->setTextColor({255, 0, 0, 255});
    time->setPosition({149, 75});
    _indicator->addChild(time, 9);
    // The recorder needs the button, the indicator and the time label, so they are all made first.
    // It gets its touches from the ccxTouch methods below.
    recorder()->attach(_talk, kTalkNormal, kTalkPressed, _indicator, time);
}

// Gives null for kFriendNone or an unknown tab, so a caller that isn't sure of its tab has to
// check.
XButton* XFriend::tabButton(int tab) const {
    switch (tab) {
        case kFriendFriends:
            return _tabFriends;
        case kFriendEnemies:
            return _tabEnemies;
        case kFriendStrangers:
            return _tabStrangers;
        default:
            return nullptr;
    }
}

// Null when the item is not a friend row, hence the checks wherever rows are walked.
XFriendItem* XFriend::row(int index) const {
    return dynamic_cast<XFriendItem*>(_list->getItem(index));
}

// Changes the look of the three buttons and nothing else; callers set _tab themselves.
void XFriend::focusTab(int tab) {
    for (const int t : {kFriendFriends, kFriendEnemies, kFriendStrangers})
        tabButton(t)->setState(t == tab ? XButtonState::Pressed : XButtonState::Normal);
}

void XFriend::onButtonTab(int tab) {
    // The peer must be dropped before selectRole(): with a target of 0 it falls back to the first
    // row only while _peerId is 0. An old id left here would make it look for role 0 and choose no
    // one.
    _peerId = 0;
    _peerName.clear();
    _peerHead = 0;
    _tab = tab;
    focusTab(tab);
    selectRole(tab, 0);
}

// Everything is hidden first, so a button left over from another tab can't stay visible, and an
// unknown tab shows no actions. The places are 105 apart: enemies get just view at 725 and delete
// at 830, while strangers have add where friends have the maid button.
void XFriend::placeActions(int tab) {
    for (auto* b : {_team, _flower, _maid, _view, _black, _delete, _add}) b->setVisible(false);
    const auto place = [](XButton* b, float x) {
        b->setVisible(true);
        b->setPosition({x, kActionY});
    };
    if (tab == kFriendFriends) {
        place(_flower, 305), place(_maid, 410), place(_team, 515), place(_view, 620), place(_black, 725);
        place(_delete, 830);
    } else if (tab == kFriendEnemies) {
        place(_view, 725), place(_delete, 830);
    } else if (tab == kFriendStrangers) {
        place(_flower, 305), place(_team, 410), place(_add, 515), place(_view, 620), place(_black, 725);
        place(_delete, 830);
    }
    _addFriend->setVisible(tab == kFriendFriends);
    _count->setVisible(tab == kFriendFriends);
}

// Rebuilds the list for a tab and opens a chat. A target of 0 leaves the choice to this method,
// which prefers a row with unread lines and otherwise takes the first. Any other target is the
// role to choose again, and unread rows then just get a badge. If that role has no row on the tab,
// no one is chosen and the chat stays empty. Callers clear _peerId beforehand and pass the old id
// as the target if they want to keep it.
void XFriend::selectRole(int tab, int target) {
    auto* cache = XFriendCache::Instance();
    _header1->setString("");
    _header2->setString("");
    _chat->reset();
    _list->reset();
    const auto* held = cache->friendList();
    if (tab == kFriendFriends || tab == kFriendEnemies) {
        const int relation = tab == kFriendFriends ? kRelationFriend : kRelationEnemy;
        int count = 0;
        // Without a list the loop runs over an empty vector. Because one side is a temporary, the
        // conditional yields a copy of the entries, which lives until the loop ends.
        for (const auto& info : held ? held->m_friends : std::vector<proto::p_friend_info>{}) {
            if (info.m_relation != relation) continue;
            if (auto* item = XFriendItem::create()) {
                item->setup(info);
                item->setScale(kRowScale);
                _list->addItem(item);
                ++count;
            }
        }
        // Counts the rows just made against the limit from the server, for instance 12 of 50. The
        // enemies' tab leaves the text alone, as placeActions() hides it there.
        if (tab == kFriendFriends)
            _count->setString(formatText(TextId{kTextCount}, count, held ? held->m_max_friends : 0));
    } else if (tab == kFriendStrangers) {
        for (const auto& stranger : cache->_strangers) {
            if (auto* item = XFriendItem::create()) {
                // A stranger's record holds no charm, so the row shows 0.
                item->setup(stranger.roleId, stranger.head, stranger.name, stranger.career, 0);
                item->setScale(kRowScale);
                _list->addItem(item);
            }
        }
    } else {
        // By now the list, the chat and the headers are already cleared, so an unknown tab leaves
        // them empty.
        return;
    }
    // The tab is in view now, so its own badge goes; unread lines are marked on its rows instead.
    if (auto* button = tabButton(tab)) button->showTips(false);
    _header2->setVisible(false);
    placeActions(tab);

    // Unread messages mark their tab, or their rows on the tab shown.
    for (const auto& history : cache->_histories) {
        if (!history.unread) continue;
        int peerTab = kFriendNone;
        if (const auto* info = cache->getFriend(history.roleId)) {
            peerTab = info->m_relation == kRelationFriend  ? kFriendFriends
                      : info->m_relation == kRelationEnemy ? kFriendEnemies
                                                           : kFriendNone;
        } else if (cache->isStranger(history.roleId)) {
            peerTab = kFriendStrangers;
        }
        // Some histories belong to no tab, such as that of a stranger who was removed while the
        // history was kept. There is no button or row to mark for them.
        if (peerTab == kFriendNone) continue;
        if (peerTab != tab) {
            tabButton(peerTab)->showTips(true);
            continue;
        }
        for (int i = 0; i < _list->size(); ++i) {
            auto* item = row(i);
            if (!item || item->roleId() != history.roleId) continue;
            // Opening the chat sets unread to 0 in the very entry this loop stands on. No history
            // is added or removed on the way, so the iteration stays valid.
            if (target == 0) {
                _list->setSelect(i);
                onListItemSelected(i);
            } else {
                item->showTips(true);
            }
        }
    }
    // A _peerId that is still 0 means the loop above opened no unread row, so the first row is
    // taken. If one was opened, the other branch searches for role 0, finds no row and leaves the
    // choice as it is.
    if (target == 0 && _peerId == 0) {
        if (_list->size() > 0) {
            _list->setSelect(0);
            onListItemSelected(0);
        }
    } else {
        for (int i = 0; i < _list->size(); ++i) {
            if (row(i) && row(i)->roleId() == target) {
                _list->setSelect(i);
                onListItemSelected(i);
            }
        }
    }
}

// Taps and selections made by code both come through here. All frames are cleared before one is
// set, so that no more than one row looks chosen.
void XFriend::onListItemSelected(int index) {
    auto* chosen = row(index);
    if (!chosen) return;
    _header1->setString("");
    _header2->setString("");
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = row(i)) item->setChosen(false);
    }
    chosen->setChosen(true);
    chosen->showTips(false);
    openChatOf(chosen);
}

// Sets the peer first, since sending and the action buttons read it, then refills the chat from
// the cached history. A peer without a history gets an empty chat.
void XFriend::openChatOf(XFriendItem* item) {
    _peerId = item->roleId();
    _peerName = item->name();
    _peerHead = item->head();
    _talk->setVisible(true);
    // A draft written to the previous peer must not go to the new one.
    _edit->setText("");
    _header1->setString(formatText(TextId{kTextChatWith}, _peerName));
    if (item->dateStamp() != 0) {
        const std::tm t = data::tableContext().localTime(item->dateStamp());
        // std::tm counts years from 1900 and months from 0: tm_year 124, tm_mon 2 and tm_mday 9
        // become 2024, 3 and 9.
        _header2->setString(formatText(TextId{kTextFriendsSince}, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday));
        _header2->setVisible(true);
    } else {
        _header2->setVisible(false);
    }
    _chat->reset();
    if (auto* history = XFriendCache::Instance()->getHistory(_peerId)) {
        // The lines are about to be shown. Left set, the flag would make selectRole() mark this
        // peer again.
        history->unread = 0;
        for (const auto& message : history->messages) {
            if (auto* chatRow = XChatItem::create()) {
                chatRow->setup(*message);
                _chat->addItem(chatRow);
            }
        }
    }
}

// A peer with a friend entry goes through del(), and the row leaves when the server's answer
// reaches recv_friend_delete(). Strangers exist just in the client's cache, so they are removed
// and the list rebuilt at once.
void XFriend::onButtonDelete() {
    if (XFriendCache::Instance()->getFriend(_peerId)) return del(_peerId, _peerName);
    XFriendCache::Instance()->delStranger(_peerId);
    _peerId = 0;
    _peerName.clear();
    _peerHead = 0;
    selectRole(_tab, 0);
}

// The message is addressed by name, not by id. The line isn't added to the chat here; it appears
// when the server sends it back and recv_chat_in_pairs() finds the receiver's row.
void XFriend::sendPrivate(const std::string& text) {
    // A voice line with no one chosen is refused as a typed one is.
    if (_peerName.empty()) return features::toastText(kTextNoPeer);
    proto::m_chat_in_pairs_tos message;
    message.m_content = text;
    message.m_target_name = _peerName;
    features::sendMessage(message);
}

void XFriend::onButtonSend() {
    // Checked before the box is read and emptied, so a line typed with no one chosen isn't lost.
    if (_peerName.empty()) return features::toastText(kTextNoPeer);
    std::string text = _edit->getText();
    if (text.empty()) return;
    // Cutting and filtering work on the text as displayed. The links are put in afterwards, so
    // their markup neither counts towards the limit nor passes through the word filter.
    text = chat::cutPrivateLine(text);
    XWordfilterManager::Instance()->checkWordAllowAndReplace(text);
    _edit->setText("");
    sendPrivate(_links.apply(text));
}

void XFriend::onButtonWidget() {
    if (auto* widget = XChatWidget::create()) {
        // The picker can outlive the panel that opened it: it holds the panel and inserts only while it is shown.
        widget->setCallback(
            [self = engine::Ptr<engine::Node>(this), this](const std::string& display, const std::string& markup) {
                if (self->getParent() != nullptr) insert(display, markup);
            });
        widget->show();
    }
}

// The box gets the readable text while _links remembers the markup behind it, which onButtonSend()
// puts in. The two have to be added together, or a link would go out as plain text.
void XFriend::insert(const std::string& display, const std::string& markup) {
    _links.insert(display, markup);
    _edit->append(display);
}

// Keeps the chosen peer if there is one, moving to the tab its relation now calls for. Otherwise
// it opens the tab of the first history with unread lines, or the friends' tab if there is none.
void XFriend::recv_friend_list(const proto::m_friend_list_toc& reply) {
    auto* cache = XFriendCache::Instance();
    _charm->setString(formatText(TextId{kTextCharm}, reply.m_charm));
    if (_peerId != 0) {
        const auto* info = cache->getFriend(_peerId);
        if (!info) {
            // A peer without a friend entry is looked for among the strangers; if it isn't there
            // either, selectRole() ends with no one chosen.
            _tab = kFriendStrangers;
        } else if (info->m_relation == kRelationFriend) {
            _tab = kFriendFriends;
        } else if (info->m_relation == kRelationEnemy) {
            _tab = kFriendEnemies;
        }
        focusTab(_tab);
        // Saved before the peer is cleared; choosing the row sets _peerId again.
        const int target = _peerId;
        _peerId = 0;
        _peerName.clear();
        return selectRole(_tab, target);
    }
    int tab = kFriendFriends;
    // Histories are walked in the order they were created. With enemy 7 read, stranger 8 unread
    // and friend 9 unread, the strangers' tab opens with 8, and selectRole() puts a badge on the
    // friends' tab for 9.
    for (const auto& history : cache->_histories) {
        if (!history.unread) continue;
        if (const auto* info = cache->getFriend(history.roleId)) {
            if (info->m_relation == kRelationFriend || info->m_relation == kRelationEnemy) {
                tab = info->m_relation == kRelationFriend ? kFriendFriends : kFriendEnemies;
                break;
            }
        } else if (cache->isStranger(history.roleId)) {
            tab = kFriendStrangers;
            break;
        }
    }
    _tab = tab;
    focusTab(tab);
    selectRole(tab, 0);
}

void XFriend::recv_friend_accept(const proto::m_friend_accept_toc&) {
    // A role that answers our request while the panel is open joins the list shown (or leaves the strangers) at
    // once; the peer being talked to stays chosen.
    if (_tab != kFriendFriends && _tab != kFriendStrangers) return;
    // If no one was chosen this is 0, and selectRole() picks a row by itself.
    const int peer = _peerId;
    _peerId = 0;
    _peerName.clear();
    selectRole(_tab, peer);
}

// The change can take the chosen peer off the tab shown, so the choice is dropped and selectRole()
// makes a new one. Deleting a friend, below, works the same way.
void XFriend::recv_friend_black(const proto::m_friend_black_toc&) {
    _peerId = 0;
    _peerName.clear();
    selectRole(_tab, 0);
}

void XFriend::recv_friend_delete(const proto::m_friend_delete_toc&) {
    _peerId = 0;
    _peerName.clear();
    selectRole(_tab, 0);
}

// Updates the one row in place instead of rebuilding the list, so the open chat and the choice
// stay as they are. A receiver without a friend entry is skipped.
void XFriend::recv_flower_send(const proto::m_flower_send_toc& reply) {
    const auto* held = XFriendCache::Instance()->friendList();
    _charm->setString(formatText(TextId{kTextCharm}, held ? held->m_charm : 0));
    const int receiver = reply.m_record.m_receiver_id;
    const auto* info = XFriendCache::Instance()->getFriend(receiver);
    for (int i = 0; info && i < _list->size(); ++i) {
        if (row(i) && row(i)->roleId() == receiver) {
            row(i)->setupCharm(info->m_charm);
            break;
        }
    }
}

// Marks the sender's tab if another one is shown, then updates one row: the chosen peer gets the
// line in the open chat, any other a badge. For a line of the player's own the sender is neither
// friend nor stranger, so no tab is marked. If player 5 writes to 9, it is the receiver that
// matches row 9.
void XFriend::recv_chat_in_pairs(const proto::m_chat_in_pairs_toc& line) {
    auto* cache = XFriendCache::Instance();
    const int sender = line.m_sender.m_role_id;
    const int receiver = line.m_receiver.m_role_id;
    if (const auto* info = cache->getFriend(sender)) {
        if (info->m_relation == kRelationFriend && _tab != kFriendFriends) _tabFriends->showTips(true);
        if (info->m_relation == kRelationEnemy && _tab != kFriendEnemies) _tabEnemies->showTips(true);
    } else if (cache->isStranger(sender)) {
        if (_tab == kFriendStrangers) {
            bool has = false;
            // A stranger gets a row with the first line; without this check each further line
            // would add another. The new row is in the list before the loop below runs, so that
            // loop finds and marks it.
            for (int i = 0; i < _list->size(); ++i) has = has || (row(i) && row(i)->roleId() == sender);
            if (!has) {
                for (const auto& stranger : cache->_strangers) {
                    if (stranger.roleId != sender) continue;
                    if (auto* item = XFriendItem::create()) {
                        item->setup(stranger.roleId, stranger.head, stranger.name, stranger.career, 0);
                        item->setScale(kRowScale);
                        _list->addItem(item);
                    }
                }
            }
        } else {
            _tabStrangers->showTips(true);
        }
    }
    for (int i = 0; i < _list->size(); ++i) {
        auto* item = row(i);
        if (!item || (item->roleId() != sender && item->roleId() != receiver)) continue;
        if (item->roleId() == _peerId) {
            if (auto* chatRow = XChatItem::create()) {
                chatRow->setup(line);
                _chat->addItem(chatRow);
            }
        } else {
            item->showTips(true);
        }
        // A role has one row on a tab, so the first match ends the search.
        break;
    }
}

// The links are put into the input box, not sent, so the player can still add words around them.
void XFriend::recv_goods_show_goods(const proto::m_goods_show_goods_toc& reply) {
    for (const auto& goods : reply.m_goods) insert(chat::bracketed(goods.m_display_name), chat::itemLinkMarkup(goods));
}

void XFriend::recv_nvpu_show(const proto::m_nvpu_show_toc& reply) {
    for (const auto& maid : reply.m_nvpu_list) {
        std::string name;
        // Without markup for the maid nothing is inserted; name is filled by the same call and is
        // used only when there is markup.
        if (const auto markup = chat::maidLinkMarkup(maid, &name)) insert(chat::bracketed(name), *markup);
    }
}

// The text goes out as given, without the cutting, filtering and link step of a typed line.
void XFriend::sendVoice(const std::string& text) {
    sendPrivate(text);
}

// The cast yields null for another message type, which does no harm because the method called
// doesn't use its argument.
void XFriend::FinishPlayListern(YVSDK::YVMessage* message) {
    onFinishPlayListern(dynamic_cast<YVSDK::StartPlayVoiceRespond*>(message));
}

// Runs when a voice line has finished. It stops the animation on all voice rows and then starts
// the line waiting in _pendingVoiceUrl, if a row of this chat has it.
void XFriend::onFinishPlayListern(YVSDK::StartPlayVoiceRespond*) {
    auto* manager = XChatManager::Instance();
    const std::string pending = manager->_pendingVoiceUrl;
    for (int i = 0; i < _chat->getItemCount(); ++i) {
        auto* chatRow = dynamic_cast<XChatRowBase*>(_chat->getItem(i));
        if (!chatRow || chatRow->voiceUrl().empty()) continue;
        chatRow->stopVoiceAnimal();
        if (!pending.empty() && chatRow->voiceUrl() == pending) {
            YVSDK::YVToolManager::getSingletonPtr()->playRecord({"", pending});
            chatRow->runVoiceAnimal();
        }
    }
    // Cleared even when no row matched; otherwise the end of the line just started would play it
    // once more.
    manager->_pendingVoiceUrl.clear();
}

bool XFriend::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    // Decides at the first touch who owns the gesture. The moves and the release then go to the
    // same owner, even if the finger has slid off the voice button.
    _talkTouch = recorder()->touchBegan(touch->getLocation());
    if (_talkTouch) return true;
    return XPanel::ccxTouchBegan(touch, event);
}

void XFriend::ccxTouchMoved(engine::Touch* touch, engine::Event* event) {
    if (_talkTouch) return recorder()->touchMoved(touch->getLocation());
    XPanel::ccxTouchMoved(touch, event);
}

void XFriend::ccxTouchEnded(engine::Touch* touch, engine::Event* event) {
    if (_talkTouch) {
        // Reset before the recorder is told, so the gesture is over for the panel whatever the
        // recorder does next.
        _talkTouch = false;
        return recorder()->touchEnded();
    }
    XPanel::ccxTouchEnded(touch, event);
}

namespace nav {

// An open panel is left as it is, with its tab, peer and draft.
void openFriends() {
    if (LayerManager::Instance()->getDialogByTag(social::kTagFriendPanel) != nullptr) return;
    if (auto* panel = XFriend::create()) panel->show();
}

// Unlike openFriends(), this closes an open panel and builds a new one, so the old tab and peer
// don't carry over. The role is handed over before the panel is shown.
void openFriendChat(int roleId) {
    LayerManager::Instance()->closePanel(social::kTagFriendPanel);
    auto* panel = XFriend::create();
    if (!panel) return;
    panel->setup(roleId);
    panel->show();
}

}  // namespace nav
