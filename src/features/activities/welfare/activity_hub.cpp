/*
 * Builds the activity hub: a column of entries on the left, each opening one page on the right.
 * hubEntries() picks the entries from facts gathered out of the role, mission and welfare state,
 * and hubEntryTips() uses the same facts plus the role's flags to decide which notice dots blink.
 * init() fills the column, sets the dots and opens the first entry. Taps and selectPageByType()
 * then go through onListItemSelected(), which swaps the single page held in _page, while a phone
 * reply only refreshes the dots.
 */
#include "features/activities/welfare/activity_hub.h"

#include "data/reward_price_tables.h"
#include "features/activities/welfare/bank_page.h"
#include "features/activities/welfare/key_reward.h"
#include "features/activities/welfare/level_gift.h"
#include "features/activities/welfare/motel_page.h"
#include "features/activities/welfare/online_reward.h"
#include "features/activities/welfare/signed_page.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "features/social/phone/friend_push.h"
#include "game/navigation.h"
#include "platform/engine/action.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr engine::Rect kEntryArea{32, 40, 248, 490};
constexpr engine::Size kEntrySpacing{6, 6};
constexpr int kPageZ = 1;
constexpr int kDotZ = 10;
constexpr float kFade = 1.0f;

// A new activity type needs a case here and in createActivityPage(); a value without one gets text
// id 0.
int entryText(XActivityItemType type) {
    switch (type) {
        case kActivitySignIn:
            return 11003001;
        case kActivityLevelGift:
            return 11003002;
        case kActivityStamina:
            return 11003003;
        case kActivityBank:
            return 11003004;
        case kActivityFriendInvite:
            return 11003005;
        case kActivityGiftCode:
            return 11003006;
        case kActivityOnlineReward:
            return 11000442;
    }
    return 0;
}

// Types without a case of their own share the default place, so a new page appears at (293, 22)
// unless it is listed.
engine::Vec2 pagePlace(XActivityItemType type) {
    switch (type) {
        case kActivitySignIn:
            return {290, 0};
        case kActivityLevelGift:
        case kActivityStamina:
            return {293, 23};
        default:
            return {293, 22};
    }
}

template <class T>
XLayer* built() {
    auto* page = engine::make<T>();
    return page->init() ? page : nullptr;
}

}  // namespace

// Null stands for two outcomes, a type without a case and a page whose init() failed; the hub
// treats both as no page to show.
XLayer* createActivityPage(XActivityItemType type) {
    switch (type) {
        case kActivitySignIn:
            return built<XSigned>();
        case kActivityLevelGift:
            return built<XLevelGift>();
        case kActivityStamina:
            return built<XMotel>();
        case kActivityBank:
            return built<XBank>();
        case kActivityGiftCode:
            return built<XKeyReward>();
        case kActivityOnlineReward:
            return built<XOnlineReward>();
        case kActivityFriendInvite:
            return built<phone::XFriendPush>();
    }
    return nullptr;
}

XActivityItem* XActivityItem::create() {
    auto* item = engine::make<XActivityItem>();
    return item->init() ? item : nullptr;
}

bool XActivityItem::init() {
    if (!XEntryCell::init()) return false;
    _dot = addPicture("data/commonui/info.png", {210, 40}, kDotZ);
    if (_dot != nullptr) _dot->setVisible(false);
    return true;
}

void XActivityItem::showTips(bool on) {
    if (_dot == nullptr) return;
    // The dot is first brought back to a known state: a loop left running would be joined by a
    // second one, and a dot stopped in mid-fade would stay half transparent without the opacity
    // reset.
    _dot->stopAllActions();
    _dot->setOpacity(255);
    _dot->setVisible(on);
    if (on) {
        // One cycle lasts two seconds, one to fade out and one to fade in.
        _dot->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::FadeOut::create(kFade), engine::FadeIn::create(kFade)})));
    }
}

bool XActivityItem::tipsShown() const {
    // Blinking changes only the opacity, so this stays true even at the moment the dot is fully
    // faded.
    return _dot != nullptr && _dot->isVisible();
}

XActivity* XActivity::create() {
    return createScreen<XActivity>();
}

XActivity::XActivity() {
    setTag(kTag);
    listen(&XActivity::recv_phone_info);
}

HubFacts XActivity::facts() const {
    const auto* role = XRoleCache::Instance();
    HubFacts f{.level = role->_role.m_attr.m_level,
               .mission = XMissionCache::Instance()->mainMissionID(),
               .onlineRows = static_cast<int>(data::XOnlineRewardXml::Instance()->all().size()),
               .friendInvited = welfareHost().friendInvited(),
               .keyReward = welfareHost().keyReward()};
    // While the role has no online reward panel, onlineTaken keeps the default of HubFacts.
    if (const auto* panel = role->_onlineRewardPanel.get()) f.onlineTaken = static_cast<int>(panel->m_taken.size());
    return f;
}

bool XActivity::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame5.png");
    addMaskLayer(kMaskColor);
    addTitle({140, 578}, "data/activity/title.png");
    _list = addList(kEntryArea, XEntryCell::kSize, 1, kEntrySpacing);
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* item, int index) { onListItemSelected(item, index); });
    // The order hubEntries() returns is the order of the column, and so decides which page the hub
    // opens with.
    for (auto type : hubEntries(facts())) {
        auto* item = XActivityItem::create();
        if (item == nullptr) continue;
        item->_type = type;
        item->setTitle(XLanguageManager::Instance()->getText(entryText(type)));
        _list->addItem(item);
    }
    // The dots are set before the first entry is opened, because opening an entry puts out its
    // dot; the other way round, tips() could light it again under the open page.
    tips();
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
    return true;
}

void XActivity::tips() {
    const auto* role = XRoleCache::Instance();
    const HubFlags flags{.signIn = role->_tipSignIn,
                         .levelGift = role->_tipLevelGift,
                         .stamina = role->_tipStamina,
                         .onlineReward = role->_tipOnlineReward,
                         .phoneBind = role->_tipPhoneBindReward,
                         .phoneInvite = role->_tipPhoneInviteReward,
                         .phoneReceive = role->_tipPhoneReceiveReward};
    const auto f = facts();
    for (int i = 0; i < _list->size(); ++i) {
        auto* entry = item(i);
        if (entry == nullptr) continue;
        // The answer has three cases: true starts the blinking, false hides the dot, and an empty
        // optional leaves the dot as it is.
        if (auto on = hubEntryTips(entry->_type, f, flags)) entry->showTips(*on);
    }
}

// A type that has no entry in the column changes nothing, and the page already open stays.
void XActivity::selectPageByType(XActivityItemType type) {
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* entry = item(i); entry != nullptr && entry->_type == type) {
            onListItemSelected(entry, i);
            return;
        }
    }
}

XActivityItem* XActivity::item(int index) const {
    return cellAt<XActivityItem>(*_list, index);
}

void XActivity::onListItemSelected(engine::Node* node, int index) {
    auto* entry = dynamic_cast<XActivityItem*>(node);
    if (entry == nullptr) return;
    highlightOnly(*_list, index);
    // Opening an entry only hides its dot and clears no flag in the role cache, so a later tips()
    // can show it again while the reward is still pending.
    entry->showTips(false);
    if (_page != nullptr) _page->removeFromParent();
    // The pointer is cleared before the new page is built: if that fails, the early return below
    // leaves the hub without a page, and the next selection does not touch the removed one.
    _page = nullptr;
    const auto type = entry->_type;
    auto* page = createActivityPage(type);
    if (page == nullptr) return;
    page->setPosition(pagePlace(type));
    addChild(page, kPageZ);
    _page = page;
}

void XActivity::recv_phone_info(const proto::m_phone_info_toc&) {
    // The reply serves only as a signal. tips() reads the role cache and the welfare host, so new
    // phone flags show here once those hold them.
    tips();
}

}  // namespace activities

namespace nav {

// A negative type leaves the hub on its first entry, and so does a type whose entry the player's
// facts keep out of the column.
void openActivity(int type) {
    auto* hub = activities::XActivity::create();
    if (hub == nullptr) return;
    hub->push();
    // The HUD's icon shows the first entry; the links ask for their page.
    if (type >= 0) hub->selectPageByType(static_cast<activities::XActivityItemType>(type));
}

}  // namespace nav
