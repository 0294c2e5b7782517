/*
 * Chooses one mission out of the role's list and shows it as a single row of linked rich text,
 * with a pulsing tip for low-level roles. reset() gathers the role's level, country and map, lets
 * trackedMission() decide, and fills the row, falling back to an escort line when nothing was
 * chosen during an escort. Progress messages skip that choice and only redraw the row already
 * shown. A tap on a link goes from the item to the HUD world as an event.
 */
#include "hud/widgets/task_tracker.h"

#include <algorithm>

#include "data/country_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/mission_tables.h"
#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "hud/panels/hud_world.h"
#include "platform/engine/action.h"
#include "platform/engine/object.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/rich_edit_layout.h"

namespace {
constexpr TextId kEscortLine{12000023};
constexpr int kLoopGroup = 6;
constexpr int kFamilyMapKind = 10;
constexpr engine::Rect kTextArea{2, 6, 200, 78};
constexpr unsigned kFontSize = 16;
constexpr unsigned kSmallestFont = 12;

// Tests the last six digits of the id: 12999950 leaves 999950 and is reserved, 12000950 leaves 950
// and is not.
bool reserved(int id) {
    const int tail = id % 1'000'000;
    return tail >= 999'900 && tail <= 999'999;
}
}  // namespace

std::optional<proto::p_mission_info> trackedMission(
    const std::vector<proto::p_mission_info>& held, const XTrackerPlace& place,
    const std::function<std::optional<std::pair<int, int>>(int)>& find) {
    std::vector<proto::p_mission_info> ordinary;
    std::vector<proto::p_mission_info> kept;
    for (const auto& record : held) (reserved(record.m_id) ? kept : ordinary).push_back(record);
    // Loop missions win over the rest, in the order held and whatever their level. This pass must
    // stay ahead of the escort check, because they are shown during an escort too.
    for (const auto& record : ordinary) {
        const auto found = find(record.m_id);
        if (found && found->first == kLoopGroup) return record;
    }
    if (place.escorting) return std::nullopt;
    if (place.mapKind == kFamilyMapKind) {
        // The sorts are stable, so missions that compare equal keep the order of the held list.
        std::stable_sort(ordinary.begin(), ordinary.end(), missionSortForFamily);
    } else if (place.hasCountry && place.mapKind == 0 && !place.inOwnCapital) {
        std::stable_sort(ordinary.begin(), ordinary.end(), missionSortForFaction);
    } else {
        std::stable_sort(ordinary.begin(), ordinary.end(), missionSort);
    }
    // First choice is a mission whose level the role has reached. Ids without a table entry are
    // passed over here and below.
    for (const auto& record : ordinary) {
        const auto found = find(record.m_id);
        if (found && place.roleLevel >= found->second) return record;
    }
    // Reserved missions join only now, behind the ordinary ones, so they are a last resort and
    // show only while their level is still ahead. At role level 30, a reserved mission of level 35
    // can appear, one of level 20 can't.
    ordinary.insert(ordinary.end(), kept.begin(), kept.end());
    for (const auto& record : ordinary) {
        const auto found = find(record.m_id);
        if (found && found->second > place.roleLevel) return record;
    }
    return std::nullopt;
}

// --- XTaskInfoItem ------------------------------------------------------------------------------------------------

XTaskInfoItem* XTaskInfoItem::create() {
    return createScreen<XTaskInfoItem>();
}

bool XTaskInfoItem::init() {
    XLayer::init();
    setContentSize({204, 90});
    showText("");
    return true;
}

void XTaskInfoItem::showText(const std::string& markup) {
    // A line that doesn't fit the board would scroll out of it: a long mission is set smaller until all of it
    // shows.
    for (unsigned size = kFontSize;; --size) {
        if (_text != nullptr) {
            // A tap on its link may be what changed the mission: the old box lives to the end of the frame.
            engine::autoreleaseObject(_text);
            _text->removeFromParent();
        }
        _text = addRichEdit(kTextArea, size);
        // Every pass builds a new box, so the click target has to be set again each time.
        _text->_editEvent = this;
        _text->setString(markup);
        const auto height = static_cast<float>(_text->lines().size()) * static_cast<float>(_text->lineHeight());
        // The text area is 78 high: at a line height of 20, three lines (60) fit and four (80)
        // lead to another try. The smallest size is accepted even when the text is still too tall,
        // which ends the loop.
        if (size <= kSmallestFont || height <= kTextArea.size.height) return;
    }
}

void XTaskInfoItem::setTask(const proto::p_mission_info& record) {
    _record = record;
    _hasRecord = true;
    const auto* mission = data::XMissionXml::Instance()->getData(record.m_id);
    // A mission that the table lacks leaves the earlier text on the board, though the record is
    // already stored.
    if (!mission) return;
    showText(XMissionCache::missionKeyWord(mission->type, mission->big_group, record.m_times) + mission->name +
             XMissionCache::missionStatus(record.m_status, mission->min_level) + "&--" +
             XMissionCache::makeMissonVo(record, false));
}

void XTaskInfoItem::setTask(const std::string& text) {
    // Without a record, progress messages pass this row by.
    _hasRecord = false;
    showText(text);
}

void XTaskInfoItem::onEditClick(XRichEdit*, XEditElement* element) {
    if (element && !element->link.empty()) XHudWorld::current().runEvent(element->link);
}

// --- XTaskInfoLayer ----------------------------------------------------------------------------------------------

XTaskInfoLayer* XTaskInfoLayer::create() {
    return createScreen<XTaskInfoLayer>();
}

XTaskInfoLayer::XTaskInfoLayer() {
    setTag(kTag);
    instance = this;
    listen(&XTaskInfoLayer::recv_mission_listener);
    listen(&XTaskInfoLayer::recv_mission_list);
    listen(&XTaskInfoLayer::recv_mission_update);
}

XTaskInfoLayer::~XTaskInfoLayer() {
    // A newer tracker may already have registered itself, and its pointer must survive the end of
    // the old one.
    if (instance == this) instance = nullptr;
}

bool XTaskInfoLayer::init() {
    XLayer::init();
    addBackground("data/mainui/renwu.png");
    _tip = addPicture("data/mainui/renwu2.png", centre(100, 44), 1);
    _tip->setVisible(false);
    _list = addList({0, 0, 204, 90}, {204, 90}, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _list->setIsEnbleScroll(false);
    _list->setItemBg("", "data/mainui/renwuanxia.png");
    // Selecting the row hides the tip until a later reset() shows it again.
    _list->setTarget([this](engine::Node*, int) { setTipVisible(false); });
    // Must come last: it fills _list and may show _tip, so both have to exist.
    reset();
    return true;
}

void XTaskInfoLayer::setTipVisible(bool visible) {
    _tipVisible = visible;
    _tip->setVisible(visible);
    // Stopping first keeps repeated calls from stacking several pulses on the same picture.
    _tip->stopAllActions();
    if (visible) {
        _tip->runAction(engine::RepeatForever::create(
            engine::Sequence::create({engine::ScaleTo::create(0.6f, 1.0f), engine::ScaleTo::create(0.2f, 1.02f)})));
    }
}

XTaskInfoItem* XTaskInfoLayer::shown() const {
    return _list->size() > 0 ? dynamic_cast<XTaskInfoItem*>(_list->getItem(0)) : nullptr;
}

void XTaskInfoLayer::reset() {
    _list->reset();
    const auto* list = XMissionCache::Instance()->list();
    // With no mission list held, the tracker stays empty, as its row has just been removed.
    if (!list) return;
    const auto& role = XRoleCache::Instance()->_role;
    auto& world = XHudWorld::current();
    const int country = role.m_base.m_faction_id;
    const XTrackerPlace place{.roleLevel = role.m_attr.m_level,
                              .mapKind = world.mapKind(),
                              .hasCountry = country != 0,
                              .inOwnCapital = data::XCountryXml::Instance()->mainCityOf(country) == world.mapId(),
                              .escorting = role.m_base.m_is_yabiao};
    const auto find = [](int id) -> std::optional<std::pair<int, int>> {
        const auto* mission = data::XMissionXml::Instance()->getData(id);
        if (!mission) return std::nullopt;
        return std::pair{mission->big_group, mission->min_level};
    };
    const auto record = trackedMission(list->m_missions, place, find);
    if (record) {
        auto* item = XTaskInfoItem::create();
        item->setTask(*record);
        _list->addItem(item);
        const auto found = find(record->m_id);
        // The tip is for ordinary missions only, up to and including the configured level.
        if (found && found->first != kLoopGroup &&
            role.m_attr.m_level <= data::XGameConfigXml::Instance()->openUI.TaskBlink.level) {
            setTipVisible(true);
        }
        return;
    }
    // Nothing was chosen: outside an escort the tracker stays empty, during one it names the
    // escort's NPC.
    if (!place.escorting) return;
    const auto* escort = data::XYaBiaoXml::Instance()->getYaBiaoData(role.m_attr.m_level);
    // The second entry of biaoshi is read below, so a shorter list ends here.
    if (!escort || escort->biaoshi.size() < 2) return;
    const int npcId = escort->biaoshi[1];
    const auto* npc = data::XNpcXml::Instance()->getNpcBase(npcId);
    if (!npc) return;
    auto* item = XTaskInfoItem::create();
    item->setTask(formatText(kEscortLine, npcId, npc->npc_name));
    _list->addItem(item);
}

void XTaskInfoLayer::recv_mission_listener(const proto::m_mission_listener_toc& progress) {
    auto* item = shown();
    // Progress counts only for the mission on display; an escort line or an empty tracker ignores
    // it.
    if (!item || !item->_hasRecord || item->_record.m_id != progress.m_mission_id) return;
    for (auto& listener : item->_record.m_listeners) {
        // A listener is identified by type and value together, and the first match takes the new
        // figures.
        if (listener.m_type == progress.m_listener.m_type && listener.m_value == progress.m_listener.m_value) {
            listener.m_current_num = progress.m_listener.m_current_num;
            listener.m_need_num = progress.m_listener.m_need_num;
            break;
        }
    }
    // Redraws from the item's own updated copy, without choosing a mission anew.
    item->setTask(item->_record);
}
