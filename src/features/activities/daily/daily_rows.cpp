/*
 * Fills the activity rows and the detail popup from the activity table, looked up by id. A row
 * starts with its Go button shown; weekday, time window, level and mode are then checked in turn,
 * and a later check can override what an earlier one did to the button. The result of the time
 * check is also written back to the table's shared openWindows entries. Both setData methods need
 * init first and change nothing when the id has no record.
 */
#include "features/activities/daily/daily_rows.h"

#include <algorithm>

#include "data/daily_activity_table.h"
#include "data/table_context.h"
#include "features/activities/daily/daily_rules.h"
#include "features/activities/reward_effects.h"
#include "features/character/role_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_tos.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

namespace activities {

namespace {

constexpr TextId kPointsOnce{11002610};
constexpr TextId kUnlockLevel{12000002};
constexpr TextId kOpensAt{11002621};
constexpr float kLockWidth = 104;  // data/activity/daily/15.png
constexpr TextId kRewardsCaption{11002619};
constexpr engine::Size kGoAni{176, 69};
const engine::Color3B kGreen{0, 255, 0};

const data::XDailyActivityDate* record(int id) {
    return data::XDailyActivityXml::Instance()->GetItemByTypeId(id);
}

// An empty sprite stands in when no sprite comes back for the frame name, so callers can place and
// add the result without a null check.
engine::Sprite* itemIcon(const std::string& ico) {
    auto* sprite = engine::Sprite::createWithSpriteFrameName("data_uiframe_item_" + ico + ".png");
    return sprite != nullptr ? sprite : engine::Sprite::create();
}

XLabelStyle systemFont(float size) {
    return {.size = size, .font = XFontManager::SystemFont()};
}

}  // namespace

bool XDailyItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/activity/daily/10.png");
    _name = addLabel(std::string{}, {105, 60}, systemFont(20));
    _pointsLabel = addLabel(std::string{}, {105, 32}, systemFont(18));
    addPicture("data/activity/dailyactivity/proc.png", {105, 6});
    _countLabel = addLabel(std::string{}, {168, 6}, systemFont(18));
    _go = addAniButton(*this, {"data/activity/daily/11.png", "data/activity/daily/12.png"}, {235, 24},
                       [this] { onButtonGoTo(); });
    bindRewardAni(*_go, kGoAni);
    // The animation starts switched off; setData turns it on for a row whose weekday or time
    // window is open.
    _go->showAni(false);
    return true;
}

void XDailyItem::lock(const std::string& reason) {
    _go->setVisible(false);
    // The plate takes the Go button's place at the row's right end, clear of the points line.
    if (_lock == nullptr) _lock = addPicture("data/activity/daily/15.png", centre(293, 47), 2);
    // The plate and the label are made on the first lock and reused after it, so _reason stays
    // null on a row that was never locked. At order 3 the text is drawn above the plate at 2.
    if (_reason == nullptr) _reason = addLabel(std::string{}, centre(293, 47), systemFont(18));
    _reason->setLocalZOrder(3);
    _reason->setString(reason);
    // The text gets 98 of the plate's 104 units, which leaves 3 free on each side as both are
    // centred on the same point.
    _reason->shrinkToWidth(kLockWidth - 6, 10);
}

void XDailyItem::setData(int id, int value, int mode) {
    const auto* r = record(id);
    if (r == nullptr) return;
    _id = id;
    _name->setString(r->name);
    _pointsLabel->setString(features::formatTextId(kPointsOnce.value, r->huoyue_once));
    // The server counts on past the activity's total; the row shows no more than the total.
    _countLabel->setString(std::to_string(std::clamp(value, 0, std::max(r->total_check, 0))) + "/" +
                           std::to_string(r->total_check));
    _icon = itemIcon(r->ico);
    _icon->setAnchorPoint({0, 0});
    _icon->setPosition({10, 3});
    addChild(_icon, 1);
    // Go is shown by default, and the checks below only take it away; a row without opening days
    // or times passes them unchanged.
    _go->setVisible(true);

    const auto& context = data::tableContext();
    // Weekday and minute are both taken from this one reading of the server's time, so they can't
    // disagree around midnight.
    const auto local = context.localTime(context.serverTime());
    bool dayOpen = false;
    if (!r->opendays.empty()) {
        dayOpen = opensOnDay(r->opendays, local.tm_wday);
        if (dayOpen) {
            _go->showAni(true);
        } else {
            _go->setVisible(false);
        }
    }
    bool timeOpen = false;
    const int now = local.tm_hour * 60 + local.tm_min;
    const auto windows = dailyWindows(*r);
    auto* table = data::XDailyActivityXml::Instance();
    // The minute must lie in a window, the table's inOpenTime flag must be set and openWindows
    // must hold an entry for this id. If one is missing, timeOpen stays false and a row with
    // opening times ends up locked below. The same happens when the count has reached its total.
    if (!windows.empty() && windowAt(windows, now) && table->inOpenTime) {
        auto& open = table->openWindows;
        const auto entry = std::find_if(open.begin(), open.end(), [&](const auto& e) { return e.id == id; });
        if (entry != open.end()) {
            if (value < r->total_check) {
                _go->showAni(true);
                // The entry belongs to the table's single instance, so this mark outlasts the row.
                entry->closed = false;
                timeOpen = true;
            } else {
                _go->setVisible(false);
                entry->closed = true;
            }
        }
    }
    const int level = XRoleCache::Instance()->_role.m_attr.m_level;
    // Level comes first: a role of level 20 facing a minimum of 30 is told the level, even if the
    // activity is closed at this hour too.
    if (level < r->minLevel) {
        lock(features::formatTextId(kUnlockLevel.value, r->minLevel));
    } else if ((!r->opendays.empty() && !dayOpen) || (!r->opentime.empty() && !timeOpen)) {
        // Reached when either limit is closed: a row with both opening days and opening times
        // needs both to be open.
        const auto opening = nextOpening(windows, now);
        // A row closed by its weekdays alone has no opening time to name.
        lock(opening ? features::formatTextId(kOpensAt.value, opening->startHour, opening->startMinute) : "");
    }
    // Coming last, this hides Go even where an open weekday has just lit it. Rows in
    // kDailyFinished mode are not greyed here.
    if (mode == kDailyCompleted) {
        _go->setVisible(false);
        _countLabel->setTextColor(engine::Color4B(kGreen));
        grayOut(_icon);
    }
}

void XDailyItem::onButtonGoTo() {
    const auto* r = record(_id);
    if (r == nullptr) return;
    // The link is copied before the panels close and no member is read afterwards, so the jump
    // doesn't depend on this row still existing.
    const std::string link = r->event;
    LayerManager::Instance()->closeAllPanel();
    items::itemsHost().runLink(link);
}

void XDailyItem::onButtonGet() {
    send_huo_yue_task_reward();
}

void XDailyItem::send_huo_yue_task_reward() {
    // _id is 0 until setData has found a record, so a claim needs a filled row.
    proto::m_huo_yue_task_reward_tos claim;
    claim.m_id = _id;
    features::sendMessage(claim);
}

XDailyInfo::XDailyInfo() {
    setTag(kTag);
}

bool XDailyInfo::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/activity/daily/18.png", {477, 334});
    _icon = addPicture("data/activity/daily/18.png", {20, 280}, 1);
    // A hidden placeholder: it gives setData an icon to remove on its first call.
    _icon->setVisible(false);
    _name = addLabel(std::string{}, {112, 340}, systemFont(22));
    _total = addLabel(std::string{}, {112, 300}, systemFont(18));
    _extra = addLabel(std::string{}, {20, 248}, systemFont(18));
    _type = addLabel(std::string{}, {20, 220}, systemFont(18));
    _level = addLabel(std::string{}, {20, 192}, systemFont(18));
    _pointsLine = addLabel(std::string{}, {20, 108}, systemFont(18));
    _desc = addRichEdit({20, 136, 497, 50}, 18, 0xffffff);
    addLabel(kRewardsCaption, {20, 80}, systemFont(18));
    // The list's top stays under the points line above it.
    _list = addList({112, 20, 320, 86}, {78, 78}, 4, {6, 6});
    _list->setScrollBarVisible(false);
    return true;
}

void XDailyInfo::setData(int id) {
    const auto* r = record(id);
    if (r == nullptr) return;
    _icon->removeFromParent();
    _icon = itemIcon(r->ico);
    _icon->setAnchorPoint({0, 0});
    _icon->setPosition({20, 280});
    addChild(_icon, 1);
    _name->setString(r->name);
    _total->setString(features::formatTextId(11002620, r->total_check));
    _extra->setString(features::formatTextId(11002614, r->ex_desc));
    _type->setString(features::formatTextId(11002615, r->strType));
    _level->setString(features::formatTextId(11002616, r->strLevel));
    _desc->setString(features::formatTextId(11002617, r->desc));
    // The points for the full count: 5 a time with a total of 4 shows 20.
    _pointsLine->setString(features::formatTextId(11002618, r->huoyue_once * r->total_check, r->total_check));
    for (const auto& reward : r->rewards) {
        // A cell of 100 by 100 scaled by 0.78 comes to 78 by 78, the size given to the list in
        // init; the two have to change together.
        auto* cell = items::XBagItem::create(100, 100);
        cell->setGoodsData(reward.type_id, reward.amount, reward.quality, reward.sub_quality, true, 0);
        cell->setScale(0.78f);
        _list->addItem(cell);
    }
}

}  // namespace activities
