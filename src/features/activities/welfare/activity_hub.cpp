#include "features/activities/welfare/activity_hub.h"

#include "data/reward_price_tables.h"
#include "features/activities/entry_cell.h"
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
#include "protocol/messages/chat_friend_mail.h"
#include "protocol/messages/login_system.h"
#include "ui/language_manager.h"

namespace activities {

namespace {

constexpr engine::Rect kEntryArea{32, 40, 248, 490};
constexpr engine::Size kEntrySpacing{6, 6};
constexpr int kPageZ = 1;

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
    for (auto type : hubEntries(facts())) {
        if (auto* cell = XEntryCell::create(type, XLanguageManager::Instance()->getText(entryText(type)))) {
            _list->addItem(cell);
        }
    }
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
        auto* cell = entryAt(*_list, i);
        if (cell == nullptr) continue;
        if (auto on = hubEntryTips(static_cast<XActivityItemType>(cell->_kind), f, flags)) cell->showTips(*on);
    }
}

void XActivity::selectPageByType(XActivityItemType type) {
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* cell = entryAt(*_list, i); cell != nullptr && cell->_kind == type) {
            onListItemSelected(cell, i);
            return;
        }
    }
}

void XActivity::onListItemSelected(engine::Node* item, int index) {
    auto* cell = dynamic_cast<XEntryCell*>(item);
    if (cell == nullptr) return;
    highlightOnly(*_list, index);
    cell->showTips(false);
    if (_page != nullptr) _page->removeFromParent();
    _page = nullptr;
    const auto type = static_cast<XActivityItemType>(cell->_kind);
    auto* page = createActivityPage(type);
    if (page == nullptr) return;
    page->setPosition(pagePlace(type));
    addChild(page, kPageZ);
    _page = page;
}

void XActivity::recv_phone_info(const proto::m_phone_info_toc&) {
    tips();
}

}  // namespace activities
