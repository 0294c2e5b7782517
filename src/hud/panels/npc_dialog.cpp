/*
 * Opens the dialog that fits what an NPC offers: a plain talk panel, or a task panel listing
 * missions and actions or showing one mission's text. The task panel keeps the state (missions,
 * shown mission, line number) and builds a new content item for each page. A row tap goes to the
 * item, which carries out an action and closes the panel, or hands a mission back to it. The
 * panel's button then steps through the lines, and after the last one sends the mission request
 * and closes. Both panels also close when the own character walks away.
 */
#include "hud/panels/npc_dialog.h"

#include <cstdlib>

#include "data/country_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/mission_tables.h"
#include "data/npc_tables.h"
#include "features/character/role_cache.h"
#include "features/family/family/family_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/loop_task.h"
#include "hud/panels/npc_dialog_rules.h"
#include "platform/engine/action.h"
#include "protocol/messages/family_country/m_faction_commit_reward_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "protocol/messages/family_country/m_family_member_invite_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_node.h"
#include "ui/toast.h"

namespace {
constexpr TextId kBagIsFull{11002100};
constexpr TextId kChooseCountryFirst{11002081};
constexpr TextId kFirstMarker{12000020};
constexpr TextId kNextMarker{17000017};
constexpr TextId kFamilyInvite{11000730};
constexpr TextId kCommitLimitReached{11005332};
// These two codes do double duty: they are action ids that onButtonSelect matches against a row,
// and the notice types sent in the invite.
constexpr int kFamilyInviteCode = 1006, kFamilyInviteCode2 = 1012;
constexpr int kGoldGoods = 91000002;
constexpr int kRewardCells = 3;
constexpr std::uint64_t kCellOptions = 0x1000;
constexpr float kWalkCheck = 1.0f;
constexpr float kWidth = 420;

std::string bustOf(int id) {
    return "data/uiframe/bust/" + std::to_string(id) + ".png";
}

std::string randomTalk(const std::vector<std::string>& talk) {
    // RAND_MAX is widened to double before 1 is added, which avoids an int overflow and keeps the
    // fraction below 1. A negative index stands for no line and gives an empty text.
    const int index =
        talkLineIndex(talk.size(), static_cast<double>(std::rand()) / (static_cast<double>(RAND_MAX) + 1));
    return index < 0 ? std::string() : talk[static_cast<std::size_t>(index)];
}

/// The walk-away check of both dialogs.
void watchDistance(XPanel& panel, const XNpcSpeaker& npc) {
    // The tile is copied into the timer, while the panel is held by reference, which works because
    // the timer is scheduled on that same panel. The check runs once a second, so the panel may
    // stay open for up to that long after the character has walked off.
    panel.schedule(
        [&panel, x = npc.tileX, y = npc.tileY](float) {
            auto& world = XHudWorld::current();
            // Without an own character there is no tile to compare, so the panel stays open and
            // the next check tries again.
            if (!world.hasOwnCharacter()) return;
            const auto own = world.ownTile();
            if (walkedAway(own.x, own.y, x, y)) panel.close();
        },
        "walkaway", kWalkCheck);
}

void send(nudol::Message&& message) {
    features::gameServices().send(message);
}
}  // namespace

XNpcSpeaker XNpcSpeaker::of(const data::XNpcBase& npc) {
    XNpcSpeaker speaker{.id = npc.npc_id, .name = npc.npc_name, .bust = npc.bust, .talk = npc.content};
    // The tile isn't part of the NPC record used above: it comes from a separate lookup by id,
    // which writes into the speaker's two tile fields. watchDistance measures from this tile.
    data::XNpcXml::Instance()->getNpcPosition(npc.npc_id, speaker.tileX, speaker.tileY);
    return speaker;
}

// --- XNPCTalkLayer ------------------------------------------------------------------------------------------------

bool XNPCTalkLayer::init() {
    XPanel::init();
    addBackground("data/npc/di1.png");
    _showPos = {350, 210};
    addCloseButton({480, 200}, kCloseNormal, kClosePressed, "");
    // Bust 1 is a placeholder that gives the picture its node and place; setTalkData later swaps
    // in the texture of the real speaker.
    _bust = addPicture(bustOf(1), {-400, -80}, 1);
    addPicture("data/npc/name.png", {-220, -110}, 2);
    _name = addLabel("", centre(-120, -70), {.size = 22, .font = XFontManager::SystemFont()});
    _name->setLocalZOrder(3);
    _text = addRichEdit({80, 50, 400, 180}, 24);
    return true;
}

// Call after init: it writes into the bust, name and text nodes made there. The talk line is drawn
// at random each time.
void XNPCTalkLayer::setTalkData(const data::XNpcBase& npc) {
    _npc = XNpcSpeaker::of(npc);
    _bust->setTexture(bustOf(_npc.bust));
    _name->setString(_npc.name);
    _text->setString(randomTalk(_npc.talk));
    watchDistance(*this, _npc);
}

// --- XNPCTaskContentItem ------------------------------------------------------------------------------------------

XNPCTaskContentItem* XNPCTaskContentItem::create(XNPCTaskLayer* owner) {
    auto* item = engine::make<XNPCTaskContentItem>();
    item->init();
    // The item keeps a plain pointer to the panel that shows it and reports row taps there. The
    // size set next is provisional, since start replaces it for each kind of content.
    item->_owner = owner;
    item->setContentSize({kWidth, 300});
    return item;
}

void XNPCTaskContentItem::start(float height) {
    // Children, rows and buttons are emptied together: a row is found by its button's tag, so
    // leftovers of an earlier page would shift the match, and old buttons would point to removed
    // nodes.
    removeAllChildren();
    _rows.clear();
    _buttons.clear();
    setContentSize({kWidth, height});
    // Content is laid from the top down by lowering this cursor. The first 100 points are the
    // height of the text box, so an item 230 high starts with its cursor at 130.
    _cursor = height - 100;
}

void XNPCTaskContentItem::talkAndSeparator(const XNpcSpeaker& npc, const char* separator) {
    auto* talk = addRichEdit({0, _cursor, kWidth, 100}, 24);
    talk->setString(randomTalk(npc.talk));
    _cursor -= 30;
    addPicture(separator, {6, _cursor});
}

XButton* XNPCTaskContentItem::rowButton(engine::Vec2 at, int tag) {
    auto* button = XButton::create();
    button->setup(at, "", "data/npc/xuanzhong.png", "");
    button->setTag(tag);
    // The tag is the row's number counted from 1, and onButtonSelect uses it to find the entry in
    // _rows. The callback keeps a plain pointer to the item, which is also the button's parent.
    button->_callback = [this, tag](engine::Node*) {
        onButtonSelect(tag);
        return true;
    };
    addChild(button, 2);
    _buttons.push_back(button);
    return button;
}

// The title's size is found by measuring: missionTitleFit is handed a function that builds a text
// node at a given size and returns its width, and it answers with the size to use and whether the
// title needs two lines.
void XNPCTaskContentItem::SetMisson(int tag, const std::string& title, int missionId) {
    const XTitleFit fit = missionTitleFit(
        [&](float size) { return XTextNode::create(title, XFontManager::TTFFont(), size)->getContentSize().width; });
    // Both boxes stand centred on the row, 20 points below the cursor.
    if (fit.wraps) {
        // The offset goes with the box height: 46 / 2 - 43 and 26 / 2 - 33 both give -20. A new
        // height needs a new offset to keep the title in line with its row button.
        addLabel(title, {20, _cursor - 43}, {.size = fit.size, .box = {320, 46}});
    } else {
        addLabel(title, {20, _cursor - 33}, {.size = fit.size, .box = {320, 26}});
    }
    rowButton({10, _cursor - 44}, tag);
    _cursor -= 50;
    // kMissionRow in place of an action id tells onButtonSelect to read the mission id; action
    // rows store 0 there.
    _rows.push_back({kMissionRow, missionId});
}

void XNPCTaskContentItem::SetActions(int tag, int actionId, const std::string& name) {
    addPicture("data/npc/tips.png", {60, _cursor - 16});
    rowButton({25, _cursor - 44}, tag);
    addLabel(name, {180, _cursor - 14},
             {.size = 28, .color = {255, 255, 0}, .font = XFontManager::SystemFont(), .anchor = {0, 0.5f}});
    _cursor -= 50;
    _rows.push_back({actionId, 0});
}

void XNPCTaskContentItem::setActionData(const XNpcSpeaker& npc, const std::vector<int>& actions) {
    // The 130 is made up of 100 for the talk and 30 down to the separator, and each action adds
    // 50. Two known actions give 230: the separator stands at 100 and the rows bring the cursor to
    // 50 and then 0.
    start(static_cast<float>(actions.size()) * 50 + 130);
    talkAndSeparator(npc, "data/npc/line2.png");
    int tag = 0;
    for (int action : actions) {
        ++tag;  // ids the table lacks keep their place in the numbering
        if (const auto* known = data::XNpcXml::Instance()->getNpcAction(action))
            SetActions(tag, action, known->action_name);
    }
}

void XNPCTaskContentItem::setMissionAndActionData(const XNpcSpeaker& npc, const std::vector<std::string>& titles,
                                                  const std::vector<int>& missions, const std::vector<int>& actions) {
    // The extra 7 makes room for the gap of 5 between missions and actions. Two missions and one
    // action give 287: the separator is at 157, the missions bring the cursor to 57, the gap to 52
    // and the action to 2.
    start(static_cast<float>(titles.size() + actions.size()) * 50 + 130 + (actions.empty() ? 0 : 7));
    talkAndSeparator(npc, "data/npc/line2.png");
    int tag = 0;
    // Titles and mission ids are parallel lists: missions must have an entry for each title, in
    // the same order.
    for (std::size_t i = 0; i < titles.size(); ++i) SetMisson(++tag, titles[i], missions[i]);
    if (actions.empty()) return;
    _cursor -= 5;
    for (int action : actions) {
        if (const auto* known = data::XNpcXml::Instance()->getNpcAction(action)) {
            // The number goes up only for an action that gets a row, so tag n stays the entry n -
            // 1 of _rows even when the table lacks an id.
            SetActions(++tag, action, known->action_name);
        }
    }
}

void XNPCTaskContentItem::setMissionInfo(int missionId, const std::string& line) {
    const auto* mission = data::XMissionXml::Instance()->getData(missionId);
    const auto goods = mission ? XMissionCache::getRewardChoose(*mission) : std::vector<data::XMissionProp>{};
    // The 110 between the two heights is the space for the reward cells. With goods the cursor
    // runs 180, 150 at the separator, 110 at the reward figures and 0 at the cells, so these steps
    // and the height must change together.
    start(goods.empty() ? 170 : 280);
    auto* text = addRichEdit({0, _cursor, kWidth, 100}, 24);
    text->setString(line);
    _cursor -= 30;
    addPicture("data/npc/line1.png", {6, _cursor});
    _cursor -= 40;
    // For a mission the table lacks, the page ends with its text and the separator.
    if (!mission) return;
    const auto& reward = mission->reward;
    const XLabelStyle style{.size = 22, .font = XFontManager::SystemFont()};
    // One pair of figures is shown, and silver with experience goes before family score with
    // funds. One value above 0 is enough to show its pair, so the other may read 0.
    if (reward.silver > 0 || reward.exp > 0) {
        addPicture("data/npc/silver.png", {20, _cursor});
        addLabel(items::itemsHost().formatSilver(reward.silver), {80, _cursor + 9}, style);
        addPicture("data/npc/exp.png", {220, _cursor});
        addLabel(formatText("%d", reward.exp), {280, _cursor + 9}, style);
    } else if (reward.family_score > 0 || reward.funds > 0) {
        addPicture("data/npc/familyscore.png", {20, _cursor});
        addLabel(formatText("%d", reward.family_score), {80, _cursor + 9}, style);
        addPicture("data/npc/funds.png", {220, _cursor});
        addLabel(formatText("%d", reward.funds), {280, _cursor + 9}, style);
    }
    if (mission->type == XMT_Group && mission->big_group >= 3 && mission->big_group <= 5) {
        addButton({"data/commonui/familytip1.png", "data/commonui/familytip2.png"}, {180, 2},
                  &XNPCTaskContentItem::onButtonFamilyTip);
    }
    if (goods.empty() && reward.gold <= 0) return;
    _cursor -= 110;
    int cells = 0;
    // Adds a cell at the next free place; the shared counter sets both the position (0, 80, 160)
    // and the limit of three.
    const auto addCell = [&](int typeId, int amount, int quality, bool bound) {
        auto* cell = items::XBagItem4::create();
        cell->setup(0, typeId, amount, 1, quality, -1, bound, kCellOptions);
        cell->setScale(0.7f);
        cell->setPosition({80.0f * static_cast<float>(cells), _cursor});
        addChild(cell, 1);
        ++cells;
    };
    for (const auto& prop : goods) {
        if (cells == kRewardCells) break;
        const auto* item = data::XItemXml::Instance()->getData(prop.prop_id);
        // Goods that the item table lacks are passed over without using up a place, so the next
        // one moves up.
        if (!item) continue;
        addCell(prop.prop_id, prop.prop_num, item->quality, false);
    }
    // Gold comes last and needs a free place by both counts: the cells drawn and the goods listed
    // must each be fewer than three.
    if (cells < kRewardCells && static_cast<int>(goods.size()) < kRewardCells && reward.gold > 0) {
        addCell(kGoldGoods, reward.gold, -1, true);
    }
}

void XNPCTaskContentItem::onButtonFamilyTip() {
    messageBox(familySkillTip(XFamilyCache::Instance()->record()));
}

void XNPCTaskContentItem::familyInvite() {
    proto::m_family_member_invite_tos invite;
    invite.m_notice_type = kFamilyInviteCode;
    send(std::move(invite));
}

void XNPCTaskContentItem::familyInvite2() {
    proto::m_family_member_invite_tos invite;
    invite.m_notice_type = kFamilyInviteCode2;
    send(std::move(invite));
}

void XNPCTaskContentItem::onButtonSelect(int tag) {
    // The tap comes from a button inside this item, and closing or refilling the panel can drop
    // the item while its code still runs. The two holders keep item and panel alive until the
    // method returns.
    engine::Ptr<XNPCTaskContentItem> hold(this);
    engine::Ptr<XNPCTaskLayer> owner(_owner);
    if (tag < 1 || tag > static_cast<int>(_rows.size())) return;
    // The row is copied, so that it stays valid whatever happens to _rows while the choice is
    // carried out.
    const auto row = _rows[static_cast<std::size_t>(tag - 1)];
    const auto& base = XRoleCache::Instance()->_role.m_base;
    switch (row.action) {
        case 1000:
        case 1001:
        case 1002:
            nav::openEscortFromNpc(row.action);
            break;
        case 1004:
            nav::openUnderPalace();
            break;
        case 1005:
            nav::openDepot();
            break;
        case kFamilyInviteCode:
            // The panel closes right after this while the question is still open. The answers
            // therefore capture nothing and call static methods, which need neither the item nor
            // the panel.
            messageBox(
                kFamilyInvite, [] { familyInvite(); }, [] {});
            break;
        case kFamilyInviteCode2:
            messageBox(
                kFamilyInvite, [] { familyInvite2(); }, [] {});
            break;
        case 1007:
            nav::openCountrySelect(1);
            break;
        case 1008:
            nav::openCountrySelect(2);
            break;
        case 1011:
            nav::openCountrySelect(3);
            break;
        case 1009: {
            // Without a country there is no capital to go to, and the dialog stays.
            const int capital = data::XCountryXml::Instance()->mainCityOf(base.m_faction_id);
            if (base.m_faction_id == 0 || capital == 0) return;
            proto::m_map_change_map_tos change;
            change.m_map_id = capital;
            send(std::move(change));
            break;
        }
        case 1010:
            if (auto* loop = XLoopTask::create()) loop->push();
            break;
        case 1013:
            // The country's daily hand-in count is full: the dialog stays for another choice.
            if (XRoleCache::Instance()->_role.m_attr.m_country_collect >=
                data::XCountryXml::Instance()->tmbz_limit_count_everyday) {
                return toast(kCommitLimitReached);
            }
            send(proto::m_faction_commit_reward_tos{});
            break;
        case 2000:
            nav::openStoryDungeonChapters();
            break;
        case kMissionRow:
            // A mission row keeps the panel open: its buttons are hidden and the panel builds the
            // mission's page in place of the list.
            for (auto* button : _buttons) button->setVisible(false);
            return owner->onButtonMisson(row.mission, true);
        default:
            // Actions 2001 to 2010 open chapters 1 to 10, so 2003 opens chapter 3; 2000 has its
            // own case above and opens the list of chapters.
            if (row.action > 2000 && row.action <= 2010) {
                nav::openStoryDungeonChapter(row.action - 2000);
                break;
            }
            // A row of an action this client doesn't know does nothing, and the dialog's other rows stay usable.
            return;
    }
    // Chosen: the rows take no second tap while the dialog closes.
    for (auto* button : _buttons) button->setVisible(false);
    owner->close();
}

// --- XNPCTaskLayer ------------------------------------------------------------------------------------------------

bool XNPCTaskLayer::init() {
    XPanel::init();
    addBackground("data/npc/di2.png");
    _showPos = {350, 130};
    addCloseButton({480, 280}, kCloseNormal, kClosePressed, "");
    _bust = addPicture(bustOf(1), {-400, -30}, 1);
    addPicture("data/npc/name.png", {-220, -60}, 2);
    _name = addLabel("", centre(-120, -20), {.size = 22, .color = {255, 255, 0}, .font = XFontManager::SystemFont()});
    _name->setLocalZOrder(3);
    _list = addList({70, 20, 420, 300}, {420, 300}, 1, {6, 6});
    _list->setScrollBarVisible(false);
    _button = addButton({"data/npc/linqu1.png", "data/npc/linqu2.png"}, {330, 50}, &XNPCTaskLayer::onButtonTask);
    // Roles up to and including the configured level get a blinking picture on the button. It is a
    // child of the button, so it is hidden and shown along with it.
    if (XRoleCache::Instance()->_role.m_attr.m_level <= data::XGameConfigXml::Instance()->openUI.TaskBlink.level) {
        auto* blink = engine::Sprite::create("data/npc/blink.png");
        if (blink) {
            blink->setAnchorPoint({0, 0});
            blink->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f)})));
            _button->addChild(blink, 5);
        }
    }
    return true;
}

void XNPCTaskLayer::showNpc() {
    _bust->setTexture(bustOf(_npc.bust));
    _name->setString(_npc.name);
}

void XNPCTaskLayer::speaker(const std::string& line, TextId marker) {
    const std::string mark = textOf(marker);
    // A line that contains the marker text is spoken by the player's own role, which gives its
    // category as the bust and its name; other lines show the NPC. An empty marker is ruled out
    // first, because find would match it in each line.
    if (!mark.empty() && line.find(mark) != std::string::npos) {
        const auto& role = XRoleCache::Instance()->_role;
        _bust->setTexture(bustOf(role.m_attr.m_category));
        _name->setString(role.m_base.m_role_name);
        return;
    }
    showNpc();
}

void XNPCTaskLayer::refill(std::function<void(XNPCTaskContentItem&)> fill) {
    _list->reset();
    // Each page is a new item. It is filled before its size is read, since filling sets the height
    // the list needs. The fill function runs before refill returns, so callers may capture their
    // locals by reference.
    _item = XNPCTaskContentItem::create(this);
    fill(*_item);
    _list->setItemSize(_item->getContentSize());
    _list->addItem(_item);
}

const std::vector<std::string>* XNPCTaskLayer::dialogOf(int missionId, int step) const {
    const auto* mission = data::XMissionXml::Instance()->getData(missionId);
    if (!mission || mission->statuses.empty()) return nullptr;
    // The step is brought into the range of the statuses: with three of them, step 5 gives index 2
    // and step -1 gives index 0. The result points into the mission table, and null means an
    // unknown mission or one without statuses.
    const auto index = static_cast<std::size_t>(std::clamp(step, 0, static_cast<int>(mission->statuses.size()) - 1));
    return &mission->statuses[index].dialogs;
}

void XNPCTaskLayer::setMissionData(const data::XNpcBase& npc, std::map<int, proto::p_mission_info> missions,
                                   const std::vector<int>& actions) {
    _npc = XNpcSpeaker::of(npc);
    _actions = actions;
    _missions = std::move(missions);
    _line = 0;
    _shown = 0;
    _lines.clear();
    watchDistance(*this, _npc);
    if (_missions.empty()) return setActionData(npc, actions);
    // The map is sorted by mission id, so the first mission is the one with the lowest id. It is
    // the fallback for onButtonMisson when no mission is named.
    const auto& first = _missions.begin()->second;
    _status = first.m_status;
    _step = first.m_step;
    _first = _missions.begin()->first;

    // More than one mission, or one together with actions, needs a choice: the rows are listed,
    // the button is hidden and _shown stays 0. A single mission without actions skips the list and
    // opens on its first line.
    if (_missions.size() > 1 || !_actions.empty()) {
        _button->setVisible(false);
        std::vector<std::string> titles;
        std::vector<int> ids;
        for (const auto& [id, record] : _missions) {
            const auto* mission = data::XMissionXml::Instance()->getData(id);
            // Skipped before either list grows, so titles and ids keep matching by index.
            if (!mission) continue;
            titles.push_back(XMissionCache::missionKeyWord(mission->type, mission->big_group, record.m_times) +
                             mission->name + XMissionCache::missionStatus(record.m_status, mission->min_level));
            ids.push_back(id);
        }
        showNpc();
        refill([&](XNPCTaskContentItem& item) { item.setMissionAndActionData(_npc, titles, ids, _actions); });
        return;
    }
    _shown = _first;
    const auto* lines = dialogOf(_shown, _step);
    if (!lines) return;
    _lines = *lines;
    _button->setVisible(true);
    if (_lines.size() < 2) {
        const auto pictures = missionButtonPictures(false, _status);
        _button->setTexture(XButtonState::Normal, pictures.normal);
        _button->setTexture(XButtonState::Pressed, pictures.pressed);
        showNpc();
    } else {
        const auto pictures = missionButtonPictures(true, _status);
        _button->setTexture(XButtonState::Normal, pictures.normal);
        _button->setTexture(XButtonState::Pressed, pictures.pressed);
        speaker(_lines.front(), kFirstMarker);
    }
    refill([&](XNPCTaskContentItem& item) { item.setMissionInfo(_shown, _lines.empty() ? "" : _lines.front()); });
}

void XNPCTaskLayer::setActionData(const data::XNpcBase& npc, const std::vector<int>& actions) {
    _npc = XNpcSpeaker::of(npc);
    _actions = actions;
    watchDistance(*this, _npc);
    _button->setVisible(false);
    showNpc();
    refill([&](XNPCTaskContentItem& item) { item.setActionData(_npc, _actions); });
}

void XNPCTaskLayer::onButtonTask() {
    // A full bag stops each press of the button, also one that would just turn to the next line;
    // the line number then stays as it is.
    if (items::XBagCache::Instance()->isFull()) return toast(kBagIsFull);
    onButtonMisson(_shown, false);
}

void XNPCTaskLayer::onButtonMisson(int missionId, bool fromRow) {
    engine::Ptr<XNPCTaskLayer> hold(this);
    // A row tap or mission 0 builds a mission's page from its first line; otherwise the call is a
    // press on the page already shown and goes on from _line.
    const bool rebuild = missionId == 0 || fromRow;
    if (rebuild) {
        _shown = missionId == 0 ? _first : missionId;
        _button->setVisible(true);
        const auto found = _missions.find(_shown);
        // A mission without a record is shown with status 1 and from step 0.
        _status = found == _missions.end() ? 1 : found->second.m_status;
        _step = found == _missions.end() ? 0 : found->second.m_step;
        _line = 0;
        const auto* lines = dialogOf(_shown, _step);
        _lines = lines ? *lines : std::vector<std::string>{};
        const auto* mission = data::XMissionXml::Instance()->getData(_shown);
        const auto stepIndex = static_cast<std::size_t>(std::max(0, _step));
        if (!mission || mission->statuses.empty() ||
            !data::XNpcXml::Instance()->getNpcBase(
                mission->statuses[std::min(stepIndex, mission->statuses.size() - 1)].npc_id)) {
            return;
        }
        const auto pictures = missionButtonPictures(_lines.size() >= 2, _status);
        _button->setTexture(XButtonState::Normal, pictures.normal);
        _button->setTexture(XButtonState::Pressed, pictures.pressed);
        refill([&](XNPCTaskContentItem& item) { item.setMissionInfo(_shown, _lines.empty() ? "" : _lines.front()); });
        if (!_lines.empty()) speaker(_lines.front(), kNextMarker);
        return;
    }
    if (_line + 1 < static_cast<int>(_lines.size())) {
        ++_line;
        const auto& line = _lines[static_cast<std::size_t>(_line)];
        speaker(line, kNextMarker);
        const auto pictures = missionButtonPictures(_line + 1 < static_cast<int>(_lines.size()), _status);
        _button->setTexture(XButtonState::Normal, pictures.normal);
        _button->setTexture(XButtonState::Pressed, pictures.pressed);
        refill([&](XNPCTaskContentItem& item) { item.setMissionInfo(_shown, line); });
        return;
    }
    // The last line was on screen: the mission is taken or handed in.
    if (handInWaitsForCountry(_shown, _status, XRoleCache::Instance()->_role.m_base.m_faction_id,
                              data::XCountryXml::Instance()->open_taskid))
        return toast(kChooseCountryFirst);
    proto::m_mission_do_tos request;
    request.m_mission_id = _shown;
    // The request names the NPC of the current step, with the step limited to the last status and
    // a negative NPC id sent as 0. If the table lacks the mission, it goes out with the mission id
    // alone.
    if (const auto* mission = data::XMissionXml::Instance()->getData(_shown); mission && !mission->statuses.empty()) {
        const auto index = std::min(static_cast<std::size_t>(std::max(0, _step)), mission->statuses.size() - 1);
        request.m_npc_id = std::max(0, mission->statuses[index].npc_id);
        XMissionCache::getRewardChooseID(*mission, request.m_reward_choose);
    }
    send(std::move(request));
    // Cleared before closing: a further press would then arrive with mission 0 and rebuild the
    // first mission's page instead of sending the request again.
    _shown = 0;
    close();
}

void openNpcDialog(const data::XNpcBase& npc, const std::map<int, proto::p_mission_info>& missions,
                   const std::vector<int>& actions) {
    // Missions decide first: with at least one, the task panel takes the actions along as extra
    // rows. With neither missions nor actions the NPC just talks. In each branch the data is set
    // before the panel is shown.
    if (!missions.empty()) {
        auto* dialog = createScreen<XNPCTaskLayer>();
        dialog->setMissionData(npc, missions, actions);
        return dialog->show();
    }
    if (actions.empty()) {
        auto* talk = createScreen<XNPCTalkLayer>();
        talk->setTalkData(npc);
        return talk->show();
    }
    auto* dialog = createScreen<XNPCTaskLayer>();
    dialog->setActionData(npc, actions);
    dialog->show();
}
