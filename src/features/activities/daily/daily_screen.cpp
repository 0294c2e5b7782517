/*
 * Builds the screen that turns the server's list of finished activities into a points bar, five
 * reward boxes and a tabbed list. Choosing a tab only records it and asks for the panel; the reply
 * goes through setTaskData, which redraws everything from the activity table, the reply and the
 * chosen tab. Tapping a box sends a claim, and the claim's reply asks for the panel again, so box
 * states come from the server rather than from local guesses. Points and claimed box numbers are
 * kept between replies so that a tap can be checked without a round trip.
 */
#include "features/activities/daily/daily_screen.h"

#include <algorithm>

#include "data/daily_activity_table.h"
#include "data/item_table.h"
#include "data/table_context.h"
#include "features/activities/daily/daily_rows.h"
#include "features/activities/daily/daily_rules.h"
#include "features/activities/reward_effects.h"
#include "features/activities/welfare/welfare_host.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "game/navigation.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_panel_tos.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_toc.h"
#include "protocol/messages/mission_welfare/m_huo_yue_task_reward_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_task_info.h"
#include "ui/animation_builders.h"

namespace activities {

namespace {

constexpr TextId kBoxPoints{11002611};
constexpr TextId kTooFewPoints{11002612};
constexpr TextId kBoxTaken{11002613};
constexpr engine::Rect kListArea{218, 210, 710, 320};
constexpr engine::Size kRowSize{351, 97};
constexpr engine::Size kTabAni{176, 69};

// The claimed list numbers boxes from 1 while the cells count from 0, so callers pass k + 1.
bool holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The activities in their order, with the points record: the one of the smallest id.
struct SortedActivities {
    std::vector<data::XDailyActivityDate> records;
    const data::XDailyActivityDate* points = nullptr;
};
// The sort is stable, so records that sortDayData ranks as equal keep the table's order. The
// points pointer is taken from the table's container, not from the copies, so sorting or moving
// records does not disturb it. It stays null when the table is empty, and callers must test for
// that.
SortedActivities sortedActivities() {
    SortedActivities s;
    const auto& all = data::XDailyActivityXml::Instance()->all();
    for (const auto& [id, record] : all) s.records.push_back(record);
    std::stable_sort(s.records.begin(), s.records.end(), sortDayData);
    if (!all.empty()) s.points = &all.begin()->second;
    return s;
}

}  // namespace

XDaily* XDaily::create() {
    return createScreen<XDaily>();
}

// New-item tips are switched off through a flag shared by the whole bag cache, and the destructor
// switches them on again. The flag is not counted, so the end of one screen restores the tips for
// everyone.
XDaily::XDaily() {
    setTag(kTag);
    listen(&XDaily::recv_huo_yue_task_reward);
    listen(&XDaily::recv_huo_yue_task_panel);
    items::XBagCache::_showNewItemTips = false;
}

XDaily::~XDaily() {
    items::XBagCache::_showNewItemTips = true;
}

bool XDaily::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/activity/daily/17.png");
    addFrame("data/commonui/frame3.png");
    addMaskLayer(kMaskColor);
    addPicture("data/activity/daily/7.png", {205, 190});
    _tabs = addTabs({{"data/activity/daily/1.png", "data/activity/daily/2.png"},
                     {"data/activity/daily/4.png", "data/activity/daily/3.png"},
                     {"data/activity/daily/5.png", "data/activity/daily/6.png"}},
                    {25, 460}, {0, -90}, [this](int index) {
                        if (index == 0) onButtonClickDaily1();
                        if (index == 1) onButtonClickDaily2();
                        if (index == 2) onButtonClickDaily3();
                    });
    // The animation on the time-limited tab shows only if some opening time is running now;
    // onButtonClickDaily2 hides it once the tab has been visited.
    if (auto* timed = _tabs->tab(1)) {
        if (auto* animate = XCreateAnimateByPlists("rewardbtn", 0.13f)) timed->bindAni(animate, kTabAni, true, 1);
        timed->showAni(data::XDailyActivityXml::Instance()->isInOpenTime());
    }
    // Two rows side by side need 351 + 6 + 351 = 708 of the area's 710 width, so a wider row or
    // gap would no longer fit.
    _list = addList(kListArea, kRowSize, 2, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });

    addPicture("data/activity/daily/8.png", {210, 73});
    _bar = engine::ProgressTimer::create(engine::Sprite::create("data/activity/daily/9.png"));
    _bar->setType(engine::ProgressTimer::Type::Bar);
    // A midpoint at x = 0 with a change rate of 1 across and 0 up makes the bar grow from its left
    // edge to the right only.
    _bar->setMidpoint({0, 1});
    _bar->setBarChangeRate({1, 0});
    _bar->setPercentage(0);
    _bar->setAnchorPoint({0, 0});
    _bar->setPosition({210, 73});
    addChild(_bar, 1);
    _marker = addPicture("data/activity/daily/16.png", {211, 83}, 1);
    // The points hang under the bar, centred on its marker, clear of the reward boxes above it and of the box
    // thresholds below.
    _pointsLabel = addLabel(std::string{}, {210, 71}, {.size = 18, .anchor = {0.5f, 1.0f}});
    _pointsLabel->setLocalZOrder(2);
    for (int k = 0; k < kDailyBoxes; ++k) {
        auto* cell = items::XBagItem::create(100, 100);
        cell->setScale(0.85f);
        cell->setPosition({293.4f + 133.4f * static_cast<float>(k), 98});
        // The tag is the box's index from 0; onBagItemSelectGet reads it back to find the
        // threshold and the number to claim.
        cell->setTag(k);
        cell->setTarget([this](items::XBagItem* touched) {
            onBagItemSelectGet(touched);
            return true;
        });
        addChild(cell, 2);
        _boxes[static_cast<std::size_t>(k)] = cell;
        addLabel(features::formatTextId(kBoxPoints.value, boxPoints(k)), centre(343.4f + 133.4f * k, 36), {.size = 18});
    }
    // Must stay after all nodes are built: it focuses a tab and requests the panel, and the reply
    // handler writes to the list, bar, boxes and labels without null checks.
    onButtonClickDaily1();
    return true;
}

void XDaily::send_huo_yue_task_panel() {
    features::sendMessage(proto::m_huo_yue_task_panel_tos{});
}

// Tabs are numbered from 1 here and from 0 in the tab host, so tab 1 focuses index 0. The list is
// not rebuilt at once: setTaskData reads _tab when the reply arrives, so after quick switching the
// rows follow the latest choice.
void XDaily::chooseTab(int tab) {
    _tab = tab;
    send_huo_yue_task_panel();
    if (auto* t = _tabs->tab(tab - 1)) t->setFocus();
}

void XDaily::onButtonClickDaily1() {
    chooseTab(kDailyAlways);
}

void XDaily::onButtonClickDaily2() {
    chooseTab(kDailyTimed);
    if (auto* t = _tabs->tab(1)) t->showAni(false);
}

void XDaily::onButtonClickDaily3() {
    chooseTab(kDailyLocked);
}

void XDaily::recv_huo_yue_task_panel(const proto::m_huo_yue_task_panel_toc& reply) {
    setTaskData(reply.m_task_list, reply.m_reward_list);
}

// Rebuilds the whole display from one reply. Points start at 0 and stay there if the table is
// empty or the reply has no task with the points record's id; in that case the boxes' looks and
// the role's flag are left as they were.
void XDaily::setTaskData(const std::vector<proto::p_task_info>& tasks, const std::vector<int>& done) {
    _points = 0;
    _done = done;
    const auto sorted = sortedActivities();
    const auto* p = sorted.points;
    auto* role = XRoleCache::Instance();
    if (p != nullptr) {
        // Bounded by both lengths, since the record may list more or fewer rewards than there are
        // boxes. A reward whose item is unknown leaves its cell unchanged.
        for (std::size_t k = 0; k < p->rewards.size() && k < _boxes.size(); ++k) {
            const auto& r = p->rewards[k];
            if (data::XItemXml::Instance()->getData(r.type_id) == nullptr) continue;
            _boxes[k]->setGoodsData(r.type_id, r.amount, r.quality, r.sub_quality, true, items::kCellAmount);
        }
        const auto task = std::find_if(tasks.begin(), tasks.end(), [&](const auto& t) { return t.m_id == p->id; });
        if (task != tasks.end()) {
            _points = task->m_num;
            // The flag is cleared first and raised by any box that is reached but unclaimed, so it
            // ends true if at least one waits. The icons are refreshed after the loop, when the
            // flag is final.
            role->_role.m_is_huoyue = false;
            for (int k = 0; k < kDailyBoxes; ++k) {
                auto* cell = _boxes[static_cast<std::size_t>(k)];
                // With thresholds of 20, 40 and 60, 45 points and box 1 claimed, the first box
                // loses its effect, the second blinks and the third turns black.
                if (_points < boxPoints(k)) {
                    cell->SetSpriteBlack();
                } else if (holds(done, k + 1)) {
                    cell->setEffectVisable(false);
                } else {
                    blinkReady(*cell);
                    role->_role.m_is_huoyue = true;
                }
            }
            welfareHost().refreshIcons();
        }
    }
    _pointsLabel->setString(std::to_string(_points));
    const float x = static_cast<float>(pointsMarkerX(_points));
    _pointsLabel->setPositionX(x);
    _marker->setPositionX(x);
    // One point is one percent, capped for the bar alone: at 130 points the bar is full while the
    // label still reads 130.
    _bar->setPercentage(static_cast<float>(std::clamp(_points, 0, 100)));

    _list->reset();
    const auto& context = data::tableContext();
    // The weekday comes from server time, not the device clock, and runs from 0 for Sunday to 6.
    const int weekday = context.localTime(context.serverTime()).tm_wday;
    for (const auto& row : dailyRows(sorted.records, p != nullptr ? p->id : 0, static_cast<XDailyTab>(_tab),
                                     role->_role.m_attr.m_level, weekday, tasks, done)) {
        auto* item = engine::make<XDailyItem>();
        if (!item->init()) continue;
        item->setData(row.id, row.value, row.mode);
        _list->addItem(item);
    }
}

// Both refusals use the state of the last panel reply. The effect is turned off as soon as the
// claim is sent, but _done changes only when the next panel reply comes.
void XDaily::onBagItemSelectGet(items::XBagItem* cell) {
    const int k = cell->getTag();
    if (_points < boxPoints(k)) return features::toastText(kTooFewPoints.value);
    if (holds(_done, k + 1)) return features::toastText(kBoxTaken.value);
    proto::m_huo_yue_task_reward_tos claim;
    claim.m_id = k + 1;
    features::sendMessage(claim);
    cell->setEffectVisable(false);
}

void XDaily::recv_huo_yue_task_reward(const proto::m_huo_yue_task_reward_toc& reply) {
    // The panel is requested before the early returns, so the boxes are updated even when the
    // reward cannot be shown.
    send_huo_yue_task_panel();
    const auto sorted = sortedActivities();
    if (sorted.points == nullptr) return;
    const auto& rewards = sorted.points->rewards;
    // A box number outside the points record's rewards names no goods.
    const int index = sat::indexIn(reply.m_id, rewards.size(), 1);
    if (index < 0) return;
    const auto& r = rewards[static_cast<std::size_t>(index)];
    proto::p_goods goods;
    goods.m_type_id = r.type_id;
    goods.m_quality = r.quality;
    goods.m_sub_quality = r.sub_quality;
    goods.m_amount = r.amount;
    goods.m_bind = true;
    items::itemsHost().showGoodsGain({goods});
}

void XDaily::onListItemSelected(engine::Node* row, int) {
    const auto* item = dynamic_cast<XDailyItem*>(row);
    if (item == nullptr) return;
    auto* info = engine::make<XDailyInfo>();
    if (!info->init()) return;
    info->setData(item->id());
    info->show();
}

}  // namespace activities

namespace nav {

void openDaily() {
    if (auto* daily = activities::XDaily::create()) daily->push();
}

}  // namespace nav
