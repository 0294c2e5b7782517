/*
 * Shows the skill table as a list of rows beside a page for the chosen one, both filled from the
 * held family record. Choosing a row hands its id and learned level to the page, whose button
 * sends just the id to the server. Pressing it changes nothing on screen: the level moves when the
 * reply arrives, is written into the held record, and the list is rebuilt from that record. Rows
 * are therefore throwaway views, and a rebuild has to carry the chosen id and the scroll position
 * across by itself.
 */
#include "features/family/family/family_skills.h"

#include "data/pk_family_tables.h"
#include "features/family/family/family_rules.h"
#include "features/family/family/family_widgets.h"
#include "features/services/game_services.h"
#include "protocol/messages/family_country/m_family_skill_level_up_toc.h"
#include "protocol/messages/family_country/m_family_skill_level_up_tos.h"
#include "protocol/messages/family_country/p_family_skill_info.h"
#include "ui/rich_edit.h"

namespace family {

namespace {

constexpr TextId kLevel{11002001};
constexpr TextId kNotLearned{11002000};
constexpr TextId kHeldByFamily{11005061};
constexpr TextId kNoFunds{11005062};
constexpr TextId kRequirement{11005015};
constexpr engine::Size kRowSize{257, 113};

std::string iconOf(int icon) {
    return "data/family/skill/ico/" + std::to_string(icon) + ".png";
}

// Without a held record the level is 0, which ranks below any learned level.
int familyLevel() {
    const auto* record = heldFamily();
    return record ? record->m_summary.m_level : 0;
}

std::int64_t familyFunds() {
    const auto* record = heldFamily();
    return record ? record->m_summary.m_funds : 0;
}

// The pointer leads into the held record itself, so writing through it changes the record. Use it
// at once: adding to the skill list may move the entries. Null means that there is no record or
// that the skill is not learned.
proto::p_family_skill_info* learned(int skillId) {
    auto* record = heldFamily();
    if (!record) return nullptr;
    for (auto& skill : record->m_self_info.m_skills) {
        if (skill.m_skill_id == skillId) return &skill;
    }
    return nullptr;
}

}  // namespace

// --- A skill row ---------------------------------------------------------------------------------------------

XFamilySkillItem* XFamilySkillItem::create() {
    return createScreen<XFamilySkillItem>();
}

bool XFamilySkillItem::init() {
    if (!XLayer::init()) return false;
    setContentSize(kRowSize);
    addPicture("data/family/skill/29.png", {0, 0});
    addPicture("data/skill/frame1.png", {5, 6}, 2);
    _icon = addPicture(iconOf(1), {10, 11}, 1);
    _name = addLabel("", centre(182, 80), {.size = 22, .color = kYellow, .anchor = {0.5f, 0.5f}});
    _levelLabel = addLabel("", centre(182, 34), {.size = 24, .anchor = {0.5f, 0.5f}});
    return true;
}

// Expects a fresh row, as InitSkillInfo supplies: the two markers are only added here, never taken
// off.
void XFamilySkillItem::setSkillInfo(int skillId) {
    _skillId = skillId;
    if (const auto* own = learned(skillId)) {
        _level = own->m_level;
        _levelLabel->setTextColor(engine::Color4B(engine::Color3B::WHITE));
        _levelLabel->setString(formatText(kLevel, _level));
        _icon->setColor(engine::Color3B::WHITE);
        // A learned level 5 in a family of level 3 gets this marker, in a family of level 5 it
        // does not. The funds marker is tested separately, so both can lie on one row.
        if (familyLevel() < _level) _down = addPicture("data/family/skill/down.png", {0, 0}, 4);
        if (familyFunds() < 1) _void = addPicture("data/family/skill/wuxiao.png", {0, 0}, 4);
    } else {
        // A skill missing from the record counts as level 0, and the table is then asked for its
        // level 0 entry to get the name and icon.
        _level = 0;
        _levelLabel->setTextColor(engine::Color4B(kRed));
        _levelLabel->setString(textOf(kNotLearned));
        _icon->setColor({50, 50, 50});
    }
    // Without a table entry the row keeps the icon set in init and an empty name.
    if (const auto* row = data::XFamilySkillXml::Instance()->getData(skillId, _level)) {
        _icon->setTexture(iconOf(row->icon));
        _name->setString(row->name);
    }
}

void XFamilySkillItem::setSelect(bool on) {
    _selected = on;
    // The highlight is created the first time the row is chosen and afterwards only shown or
    // hidden.
    if (!_select && on) _select = addPicture("data/family/skill/30.png", {0, 0}, 1);
    if (_select) _select->setVisible(on);
}

// --- The chosen skill ----------------------------------------------------------------------------------------

XFamilySkillInfoPage* XFamilySkillInfoPage::create() {
    return createScreen<XFamilySkillInfoPage>();
}

XFamilySkillInfoPage::XFamilySkillInfoPage() {
    listen(&XFamilySkillInfoPage::recv_m_family_skill_level_up_toc);
}

bool XFamilySkillInfoPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({644, 520});
    addPicture("data/family/skill/32.png", {20, 390});
    addPicture("data/family/skill/26.png", {40, 470});
    addPicture("data/family/skill/33.png", {20, 240});
    addPicture("data/family/skill/27.png", {40, 308});
    addPicture("data/family/skill/31.png", {20, 75});
    addPicture("data/family/skill/28.png", {40, 180});
    _name = addRichEdit({{40, 402}, {560, 60}}, 20, 0xFFDE00);
    _effect = addRichEdit({{322, 308}, {300, 32}}, 20, 0xFFFFFF);
    _warning = addLabel("", {200, 335}, {.size = 18});
    _requirement = addLabel("", {320, 200}, {.size = 20});
    addLabel(TextId{11005014}, {230, 160}, {.size = 20});
    addPicture("data/family/main/familyscore.png", centre(332, 172));
    _cost = addLabel("", {350, 160}, {.size = 20});
    _learn = addButton({"data/family/skill/35.png", "data/family/skill/36.png", "data/family/skill/37.png"}, {236, 15},
                       &XFamilySkillInfoPage::onButtonLearn);
    return true;
}

// Works out the level that takes effect and fills the page from that level's table entry. The
// learned level is first capped at the family's level, then set to 0 when funds are below 1.
// Learned 5 with family level 3 and funds 10 shows level 3 and the yellow warning; with funds 0 it
// shows level 0 and the red one.
void XFamilySkillInfoPage::setSkillInfo(int skillId, int level) {
    _skillId = skillId;
    _level = level;
    _warning->setString("");
    int shown = level;
    if (familyLevel() < shown) {
        shown = familyLevel();
        _warning->setTextColor(engine::Color4B(kYellow));
        _warning->setString(formatText(kHeldByFamily, shown));
    }
    // Tested after the family level, so that its warning replaces the yellow one when both apply.
    if (familyFunds() < 1) {
        shown = 0;
        _warning->setTextColor(engine::Color4B(kRed));
        _warning->setString(textOf(kNoFunds));
    }
    const auto* row = data::XFamilySkillXml::Instance()->getData(skillId, shown);
    if (!row) return;
    _shownLevel = shown;
    _name->setString(row->name);
    _effect->setString(row->effect);
    _requirement->setString(formatText(kRequirement, row->needbuildlevel));
    _cost->setString(formatText("%d", row->levelupcost));
    // A next id of 0 marks the last step, with nothing further to learn. The entry is that of the
    // shown level, which can be lower than the learned one.
    enable(_learn, row->nextid != 0);
}

void XFamilySkillInfoPage::onButtonLearn() {
    proto::m_family_skill_level_up_tos request;
    request.m_skill_id = _skillId;
    features::sendMessage(request);
}

// --- The panel -----------------------------------------------------------------------------------------------

XFamilySkillLayer* XFamilySkillLayer::create() {
    return createScreen<XFamilySkillLayer>();
}

XFamilySkillLayer::XFamilySkillLayer() {
    setTag(kTagSkills);
    listen(&XFamilySkillLayer::recv_m_family_skill_level_up_toc);
}

bool XFamilySkillLayer::init() {
    if (!XPanel::init()) return false;
    dressFullScreen("data/commonui/screenfull.png", "data/family/skill/25.png");
    addFrame("data/commonui/frame5.png");
    addMaskLayer(kMaskColor);
    _list = addList({{27, 35}, {257, 490}}, kRowSize, 1, {0, 12});
    _list->setScrollBarVisible(false);
    // The cast gives null for a node of another type, and onListItemSelect ignores null.
    _list->setTarget([this](engine::Node* row, int) { onListItemSelect(dynamic_cast<XFamilySkillItem*>(row)); });
    _info = XFamilySkillInfoPage::create();
    _info->setPosition({292, 23});
    addChild(_info, 5);
    // Has to come last: it fills the list and selects a row, which writes to the info page, so
    // both must exist.
    InitSkillInfo();
    return true;
}

// Rebuilds every row from the record. The scroll position and the chosen id are read before the
// reset, because the old rows are dropped by it, and the selection is cleared so that no dropped
// row is touched when a new one is chosen.
void XFamilySkillLayer::InitSkillInfo() {
    const auto scroll = _list->getContainerPos();
    const int remembered = _selected ? _selected->skillId() : 0;
    _selected = nullptr;
    _list->reset();
    bool first = true;
    for (const int id : data::XFamilySkillXml::Instance()->getSkillList()) {
        auto* row = XFamilySkillItem::create();
        row->setSkillInfo(id);
        _list->addItem(row);
        // On the first build nothing is remembered and the first row is chosen. Later the row with
        // the remembered id is chosen, wherever it now stands.
        if (id == remembered || (remembered == 0 && first)) onListItemSelect(row);
        first = false;
    }
    // The position read above is worth restoring only once the list has been filled before.
    if (_firstBuild) {
        _firstBuild = false;
    } else {
        _list->setContainerPos(scroll);
    }
}

void XFamilySkillLayer::onListItemSelect(XFamilySkillItem* row) {
    if (!row) return;
    // The old row is cleared before the new one is marked, so choosing the same row again leaves
    // it marked.
    if (_selected) _selected->setSelect(false);
    row->setSelect(true);
    _selected = row;
    _info->setSkillInfo(row->skillId(), row->level());
}

// Raises the level of a known skill or adds a newly learned one to the record. The record must be
// changed before the rebuild, since the rows read their levels from it.
void XFamilySkillLayer::recv_m_family_skill_level_up_toc(const proto::m_family_skill_level_up_toc& reply) {
    if (auto* own = learned(reply.m_skill_id)) {
        own->m_level = reply.m_level;
    } else if (auto* record = heldFamily()) {
        proto::p_family_skill_info added;
        added.m_skill_id = reply.m_skill_id;
        added.m_level = reply.m_level;
        record->m_self_info.m_skills.push_back(added);
    }
    InitSkillInfo();
}

}  // namespace family
