/*
 * Fills the mission panel and the small card that describes one shared mission. The panel's reset
 * orders the cached missions, builds a row for each and selects the first. Selecting a row stores
 * its mission id and redraws the description, level range, rewards and buttons from the record the
 * row carries. The buttons then act on that state: going to a mission follows the first link in
 * the description, and cancelling sends the stored id. An id of 0 means nothing is selected and
 * makes both do nothing.
 */
#include "hud/panels/task_panel.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/mission_tables.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "foundation/saturating.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/main_menu.h"
#include "platform/engine/caches.h"
#include "protocol/messages/mission_welfare/m_mission_cancel_tos.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/rich_edit_layout.h"
#include "ui/toast.h"

namespace {
constexpr TextId kLevelRange{11000500};
constexpr TextId kNoWalkInDungeon{11000175};
constexpr TextId kNoCancelInDungeon{11000088};
constexpr TextId kCancelAsk{11000089};
constexpr TextId kKindMain{16000001}, kKindBranch{16000002}, kKindDaily{16000003}, kKindHunt{16000004},
    kKindFamily{16000005}, kKindLoop{16000006}, kKindCountry{16000007};
constexpr engine::Size kRowSize{249, 96};
// Limits both the cells built in init and the reward props that showRewards looks at.
constexpr int kRewardCells = 6;
// Ids that let a reward's plain amounts, such as experience or silver, go through the same item
// lookup and icon code as real items.
constexpr int kExpGoods = 91000000, kSilverGoods = 91000001, kGoldGoods = 91000002, kFamilyScoreGoods = 91000009,
              kFundsGoods = 91000010;

constexpr TextId kSharedBy{16000204};

// Types 1 and 2 are settled by type alone; for the others big_group decides, and a group outside 1
// to 6 reads as a country mission. The loop text counts from one, so a record with m_times 4 shows
// 5.
std::string kindText(const data::XMissionData& mission, const proto::p_mission_info& record) {
    if (mission.type == 1) return textOf(kKindMain);
    if (mission.type == 2) return textOf(kKindBranch);
    const int group = mission.big_group;
    if (group == 1) return textOf(kKindDaily);
    if (group == 2) return textOf(kKindHunt);
    if (group >= 3 && group <= 5) return textOf(kKindFamily);
    if (group == 6) return formatText(kKindLoop, sat::add(record.m_times, 1));
    return textOf(kKindCountry);
}

/// Family missions pay double in the configured hours of the server's day.
bool doubleRewardNow(const data::XMissionData& mission) {
    if (mission.type != 3 || mission.big_group < 3 || mission.big_group > 5) return false;
    const auto& family = data::XGameConfigXml::Instance()->family;
    const int hour = data::tableContext().localTime(XHudWorld::current().serverTime()).tm_hour;
    // The end hour is excluded: with 19 and 21 configured, rewards are marked double from 19:00 to
    // 20:59.
    return hour >= family.activity_wzsj_doubletime_start && hour < family.activity_wzsj_doubletime_end;
}

// The level matters only outside statuses 2 and 3; a mission in one of those keeps its picture
// whatever the role's level.
const char* statePicture(int status, bool tooLow) {
    switch (status) {
        case 2:
            return "data/task/state2.png";
        case 3:
            return "data/task/state3.png";
        default:
            return tooLow ? "data/task/state4.png" : "data/task/state1.png";
    }
}

int roleLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}
}  // namespace

// `find` gives a mission's type and minimum level, or nothing for an unknown id, which is then
// left out. Missions within the role's level come first, by type 1, 2, 3, and those above it
// follow in one block regardless of type. Within each group the order of `sorted` is kept. For a
// level 10 role, A (type 3, from 5), B (type 1, from 20) and C (type 1, from 1) come out as C, A,
// B.
std::vector<proto::p_mission_info> taskPanelOrder(const std::vector<proto::p_mission_info>& sorted, int roleLevel,
                                                  const std::function<std::optional<std::pair<int, int>>(int)>& find) {
    std::vector<proto::p_mission_info> order;
    for (int kind = 1; kind <= 3; ++kind) {
        for (const auto& record : sorted) {
            const auto found = find(record.m_id);
            if (found && found->first == kind && roleLevel >= found->second) order.push_back(record);
        }
    }
    for (const auto& record : sorted) {
        const auto found = find(record.m_id);
        if (found && roleLevel < found->second) order.push_back(record);
    }
    return order;
}

// --- XTaskItem ----------------------------------------------------------------------------------------------------

XTaskItem* XTaskItem::create(const proto::p_mission_info& record) {
    auto* row = engine::make<XTaskItem>();
    row->init();
    // Stored before the table lookup, so even a row whose mission is unknown, and which stays
    // without a label text, still carries its record for the selection code.
    row->_record = record;
    row->setTexture("data/task/textbg1.png", "data/task/textbg2.png");
    row->setContentSize(kRowSize);
    const auto* mission = data::XMissionXml::Instance()->getData(record.m_id);
    if (!mission) return row;
    row->_label->setPosition({100, 35});
    row->_label->setFontSize(20);
    row->_label->setDimensions({});
    row->_label->setTextColor({255, 255, 255, 255});
    row->_label->setString(mission->name);
    const engine::Color3B kindColour = mission->type == 1   ? engine::Color3B{252, 255, 1}
                                       : mission->type == 3 ? engine::Color3B{45, 254, 17}
                                                            : engine::Color3B::WHITE;
    auto* kind = XTextNode::create(kindText(*mission, record), XFontManager::TTFFont(), 20);
    kind->setTextColor({kindColour.r, kindColour.g, kindColour.b, 255});
    kind->setAnchorPoint({0, 0.5f});
    kind->setPosition({40, 73});
    row->addChild(kind, 2);
    if (doubleRewardNow(*mission)) {
        if (auto* mark = engine::Sprite::create("data/task/doubel.png")) {
            mark->setAnchorPoint({0, 0});
            mark->setPosition({10, 5});
            row->addChild(mark, 3);
        }
    }
    // Chosen once from the level at this moment; the row has to be built again to show a later
    // level.
    auto* state = engine::Sprite::create(statePicture(record.m_status, roleLevel() < mission->min_level));
    if (state) {
        state->setAnchorPoint({0, 0});
        state->setPosition({180, 12});
        row->addChild(state, 2);
    }
    return row;
}

// --- XTask --------------------------------------------------------------------------------------------------------

XTask* XTask::create() {
    return createScreen<XTask>();
}

XTask::XTask() {
    setTag(kTag);
    listen(&XTask::recv_mission_listener);
    listen(&XTask::recv_mission_update);
    listen(&XTask::recv_mission_list);
}

bool XTask::init() {
    XPanel::init();
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/commonui/frame5.png");
    addMaskLayer(kMaskColor);
    addPicture("data/task/title.png", centre(485, 578));
    addPicture("data/task/task.png", {310, 270});
    addPicture("data/piece/line.png", centre(630, 120));
    _list = addList({32, 40, 249, 490}, kRowSize, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    _desc = addRichEdit({342, 300, 550, 200}, 22);
    _levels = addLabel("", {342, 300}, {.size = 20, .color = {255, 0, 0}});
    _del = addButton({"data/task/del1.png", "data/task/del2.png"}, {382, 40}, &XTask::onButtonDel);
    // This button and the next two share one place and one handler. Selecting a row shows the one
    // that fits its status, so at most one of them should be visible at a time.
    _goto = addButton({"data/task/goto1.png", "data/task/goto2.png"}, {668, 40}, &XTask::onButtonGoTo);
    _do = addButton({"data/task/do1.png", "data/task/do2.png"}, {668, 40}, &XTask::onButtonGoTo);
    _done = addButton({"data/task/done1.png", "data/task/done2.png"}, {668, 40}, &XTask::onButtonGoTo);
    _do->setVisible(false);
    _done->setVisible(false);
    for (int i = 0; i < kRewardCells; ++i) {
        auto* cell = XLayer::create();
        cell->setPosition({300.0f + 106.0f * static_cast<float>(i), 135});
        addChild(cell, 1);
        _cells.push_back(cell);
    }
    // Must follow the creation of every widget above, because it selects the first row and that
    // writes to the description, the level label, the buttons and the reward cells.
    reset();
    return true;
}

void XTask::reset() {
    _list->reset();
    // Cleared before the early return, so that with no cached list the buttons find nothing to act
    // on.
    _selected = 0;
    auto* list = XMissionCache::Instance()->list();
    if (!list) return;
    // Sorts the cache's own list through the pointer, not a copy, so other readers of the cache
    // see the new order too. The sort is stable, leaving missions that compare equal in their
    // previous order.
    std::stable_sort(list->m_missions.begin(), list->m_missions.end(), missionSort);
    const auto order = taskPanelOrder(list->m_missions, roleLevel(), [](int id) -> std::optional<std::pair<int, int>> {
        const auto* mission = data::XMissionXml::Instance()->getData(id);
        if (!mission) return std::nullopt;
        return std::pair{mission->type, mission->min_level};
    });
    for (const auto& record : order) _list->addItem(XTaskItem::create(record));
    // A list filled by code gets no tap, so the first row is selected by hand to fill the right
    // side.
    if (_list->size() > 0) onListItemSelected(_list->getItem(0), 0);
}

void XTask::onListItemSelected(engine::Node* node, int index) {
    const auto* row = dynamic_cast<XTaskItem*>(node);
    if (!row) return;
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* other = dynamic_cast<XSelectLayer*>(_list->getItem(i))) other->setSelected(i == index);
    }
    const auto& record = row->_record;
    _selected = record.m_id;
    // This text also drives onButtonGoTo, which takes its target from the first link found in it.
    _desc->setString("<font color=0x000000>" + XMissionCache::makeMissonVo(record, false) + "</font>");
    const auto* mission = data::XMissionXml::Instance()->getData(record.m_id);
    if (mission) _levels->setString(formatText(kLevelRange, mission->min_level, mission->max_level));
    showRewards(record);
    // Main missions (type 1) can't be cancelled, and at status 1 the mission has not been taken
    // yet, so there is nothing to cancel. A mission missing from the table counts as not main.
    _del->setVisible(!(mission && mission->type == 1) && record.m_status != 1);
    // A status outside 1 to 3 leaves the three buttons as they were.
    if (record.m_status >= 1 && record.m_status <= 3) {
        _goto->setVisible(record.m_status == 1);
        _do->setVisible(record.m_status == 2);
        _done->setVisible(record.m_status == 3);
    }
}

void XTask::showRewards(const proto::p_mission_info& record) {
    // The cells themselves stay and only their content goes. This happens before the lookup, so an
    // unknown mission shows empty cells and not the previous mission's rewards.
    for (auto* cell : _cells) cell->removeAllChildren();
    const auto* mission = data::XMissionXml::Instance()->getData(record.m_id);
    if (!mission) return;
    const auto& role = XRoleCache::Instance()->_role;
    std::vector<std::pair<int, int>> goods;  // type id, amount
    int taken = 0;
    for (const auto& prop : mission->reward.props) {
        // Counts the props looked at, not those kept: a prop skipped for the role's sex or class
        // still uses up one of the six.
        if (taken++ >= kRewardCells) break;
        const auto* item = data::XItemXml::Instance()->getData(prop.prop_id);
        // An item of sex 0 suits every role.
        if (!item || (item->sex != 0 && item->sex != role.m_base.m_sex)) continue;
        // The item's classes decide, as they decide what the role receives; goods the role may have get one cell
        // however many of their classes allow it.
        const auto& classes = item->category;
        // An empty class list, or a 0 in it, admits every class.
        if (classes.empty() || std::find(classes.begin(), classes.end(), 0) != classes.end() ||
            std::find(classes.begin(), classes.end(), role.m_attr.m_category) != classes.end()) {
            goods.emplace_back(prop.prop_id, prop.prop_num);
        }
    }
    const auto& reward = mission->reward;
    // Amounts come after the items and fill the cells that remain. With 4 items plus experience,
    // silver and gold there are 7 goods for 6 cells, so the gold is not drawn. Amounts of zero or
    // less take no cell.
    for (auto [type, amount] :
         {std::pair{kExpGoods, reward.exp}, std::pair{kSilverGoods, reward.silver}, std::pair{kGoldGoods, reward.gold},
          std::pair{kFamilyScoreGoods, reward.family_score}, std::pair{kFundsGoods, reward.funds}}) {
        if (amount > 0) goods.emplace_back(type, amount);
    }
    for (std::size_t i = 0; i < goods.size() && i < _cells.size(); ++i) {
        // The cast holds because init puts nothing but XLayer objects into _cells.
        auto* cell = static_cast<XLayer*>(_cells[i]);
        cell->addPicture("data/commonui/itemback.png", {0, 0});
        if (const auto* item = data::XItemXml::Instance()->getData(goods[i].first)) {
            // The item sheets come with the item screens; without them the cell shows its amount only.
            const std::string frame = "data_uiframe_item_" + item->ico + ".png";
            auto* icon = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)
                             ? engine::Sprite::createWithSpriteFrameName(frame)
                             : nullptr;
            if (icon) {
                icon->setPosition({50, 50});
                cell->addChild(icon, 1);
            }
        }
        // Silver reads in its units, as the NPC's dialog shows the same reward.
        const std::string amount = goods[i].first == kSilverGoods ? items::itemsHost().formatSilver(goods[i].second)
                                                                  : formatText("%d", goods[i].second);
        cell->addLabel(amount, XPlace({92, 8}, {1, 0}), {.size = 18});
    }
}

void XTask::onButtonGoTo() {
    if (_selected == 0) return;
    auto& world = XHudWorld::current();
    if (world.inDungeon()) return toast(kNoWalkInDungeon);
    const XEditElement* link = _desc->getLinkElement(0);
    // Without a link there is nowhere to go, and the panel stays open.
    if (!link) return;
    // Copied because the element belongs to the description, which may be rewritten while the
    // event runs.
    const std::string text = link->link;
    // Keeps the panel alive until close() has returned, even if the event or the closing of the
    // main menu lets go of it.
    engine::Ptr<XTask> hold(this);
    world.runEvent(text);
    LayerManager::Instance()->closePanel(XMainMenu::kTag);
    close();
}

void XTask::onButtonDel() {
    if (_selected == 0) return;
    if (XHudWorld::current().inDungeon()) return toast(kNoCancelInDungeon);
    messageBox(
        kCancelAsk, [self = engine::Ptr<XTask>(this)] { self->send_mission_cancel(); }, [] {});
}

// Only sends the request; the list and the selection are not touched here, so the mission's row
// remains until the list is rebuilt.
void XTask::send_mission_cancel() {
    proto::m_mission_cancel_tos cancel;
    cancel.m_mission_id = _selected;
    features::gameServices().send(cancel);
}

// --- XTaskInfoLink ------------------------------------------------------------------------------------------------

XTaskInfoLink* XTaskInfoLink::create() {
    return createScreen<XTaskInfoLink>();
}

bool XTaskInfoLink::init() {
    XPanel::init();
    dressSmall("data/commonui/screensmall.png", {420, 240});
    _kind = addLabel("", {40, 240}, {.size = 22});
    _name = addLabel("", {40, 200}, {.size = 20});
    _desc = addRichEdit({40, 40, 400, 150}, 22);
    _sharer = addLabel("", {280, 20}, {.size = 20});
    return true;
}

// Needs init to have run, since it writes to the labels made there. An unknown mission id changes
// nothing on the card.
void XTaskInfoLink::setup(int missionId, int number, const std::string& sharer, const std::string& description) {
    const auto* mission = data::XMissionXml::Instance()->getData(missionId);
    if (!mission) return;
    // A makeshift record for kindText, which reads nothing from it but m_times: for a loop
    // mission, a number of 2 shows as 3.
    proto::p_mission_info record;
    record.m_id = missionId;
    record.m_times = number;
    _kind->setString(kindText(*mission, record));
    _name->setString(mission->name);
    _desc->setString(description);
    _sharer->setString(formatText(kSharedBy, sharer));
}
