/*
 * Shows the role's skills as a list on the left and the chosen skill's values, next-level needs
 * and buttons on the right. XSkill owns the choice and rebuilds its XSkillItem rows from the skill
 * table and XSkillCache; XSkillInfo is redrawn through setup with a skill id, a level and the view
 * wanted. Level 0 stands for a skill not yet learned throughout. Taps on learn and equip change
 * nothing here directly: the learn reply and kEquipSkillEvent come back to both XSkill and
 * XSkillInfo, which then refresh themselves.
 */
#include "features/character/skills/skill_panel.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/character_world.h"
#include "features/character/role_cache.h"
#include "features/character/skills/equip_skill.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/details_popups.h"
#include "features/items/item_cells.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_tos.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/rich_edit.h"

namespace character {

namespace {

constexpr TextId kNotLearned{11002000};
constexpr TextId kLearnedLevel{11002001};
constexpr TextId kThisLevel{11002050};
constexpr TextId kNextLevel{11002051};
constexpr TextId kLevelCaption{11002055};
constexpr TextId kCooldownCaption{11002053};
constexpr TextId kSeconds{14000003};
constexpr TextId kDistanceCaption{11002054};
constexpr TextId kSteps{11000086};
constexpr TextId kMpCaption{11002049};
constexpr TextId kRoleLevelCaption{11002057};
constexpr TextId kItemCountCaption{11002058};
constexpr TextId kItemCaption{11002059};
constexpr TextId kSilverCaption{11002060};
constexpr TextId kNone{11002061};
// A plain int, unlike its neighbours, because textIdAt combines it with a bar slot: 0 for a skill
// on no slot, otherwise 1 to 9.
constexpr int kEquipText = 11000470;
constexpr int kHelpPage = 16;
constexpr int kFormMaterial = 4;
constexpr engine::Rect kListArea{27, 35, 256, 490};
constexpr float kTypePlateText = 56;  // the kind's room on its plate, 64 wide
constexpr engine::Size kRowSize{256, 114};
// Limits both the skill's name and the caption of an unlearned skill in a list row.
constexpr float kNameWidth = 140;
const engine::Color3B kRed{255, 0, 0};
const engine::Color4B kRed4{255, 0, 0, 255};
const engine::Color4B kYellow4{255, 255, 0, 255};

int school() {
    return XRoleCache::Instance()->_role.m_attr.m_category;
}

int learnedLevel(int skillId) {
    const auto* learned = XSkillCache::Instance()->skillInfo(skillId);
    return learned ? learned->m_level : 0;
}

// Null when the table has no row for that level, for instance past the highest one, so callers
// check before reading.
const data::XSkillTreeData* row(int id, int level) {
    return data::XSkillTreeXml::Instance()->skillTreeData(id, level);
}

/// The bar slot the skill is on; 0 when none.
int shortcutSlot(int skillId) {
    // The first match wins if the skill stands on several slots.
    for (const auto& entry : characterWorld().shortcuts()) {
        if (entry.m_skill_id == skillId) return entry.m_slot;
    }
    return 0;
}

void paint(XTextNode* label, const std::string& text, const engine::Color4B& colour) {
    label->setString(text);
    label->setTextColor(colour);
}

}  // namespace

// --- XSkill --------------------------------------------------------------------------------------------------------

XSkill* XSkill::create() {
    return createScreen<XSkill>();
}

XSkill::XSkill() {
    setTag(kTag);
    listen(kEquipSkillEvent, [this](void*) { reset(); });
    // reset reads the level from XSkillCache and not from the reply, so the cache has to take the
    // reply in first for the rows to show the new level.
    subscriptions().on<proto::m_skill_category_learn_toc>([this](const auto&) { reset(); });
}

bool XSkill::init() {
    if (!XPanel::init()) return false;
    addBackground("data/commonui/screenfull.png");
    addMaskLayer(kMaskColor);
    addCloseButton(PANEL_POS_CLOSE, kCloseNormal, kClosePressed, "");
    addTitle(PANEL_POS_TITLE, "data/skill/title.png");
    addFrame("data/commonui/frame5.png");
    _list = addList(kListArea, kRowSize, 1, {0, 12});
    _list->setScrollBarVisible(false);
    _list->setTarget([this](engine::Node* content, int index) { onListItemSelect(content, index); });
    _info = XSkillInfo::create();
    _info->setPosition({292, 23});
    addChild(_info, 3);
    // Comes last because reset fills _list and calls setup on _info, so both must exist by then.
    reset();
    return true;
}

// Rebuilds the whole list, so pointers to earlier rows must not be kept across it; the choice
// survives as the id in _chosen. The detail side always returns to the view of the present level,
// since setup gets false for showNext.
void XSkill::reset() {
    const auto position = _list->getContainerPos();
    _list->reset();
    for (const int id : data::XSkillTreeXml::Instance()->categorySkills(school())) {
        // The row of level 1 decides whether a skill is listed, so skills that the role has not
        // learned appear too.
        const auto* first = row(id, 1);
        if (first == nullptr || first->show_in_panel != 1) continue;
        auto* item = XSkillItem::create();
        item->setup(id);
        _list->addItem(item);
    }
    XSkillItem* chosen = nullptr;
    for (int i = 0; i < _list->size(); ++i) {
        auto* item = dynamic_cast<XSkillItem*>(_list->getItem(i));
        if (item && item->skillId() == _chosen) chosen = item;
    }
    // The old scroll position is restored only while the chosen skill is still listed. Otherwise
    // the first row is chosen and the list stays where its own reset put it.
    if (chosen) {
        _list->setContainerPos(position);
    } else if (_list->size() > 0) {
        chosen = dynamic_cast<XSkillItem*>(_list->getItem(0));
    }
    // With no rows there is nothing to choose, and the detail side keeps what it showed.
    if (chosen == nullptr) return;
    chosen->choose(true);
    _chosen = chosen->skillId();
    _info->setup(chosen->skillId(), chosen->shownLevel(), false);
}

void XSkill::onListItemSelect(engine::Node* content, int /*index*/) {
    auto* chosen = dynamic_cast<XSkillItem*>(content);
    if (chosen == nullptr) return;
    // An open slot popup was created for the skill chosen before and would still place that one,
    // so it goes before the choice changes.
    LayerManager::Instance()->closePanel(XEquipSkill::kTag);
    // The rows don't know of each other, so all are cleared before the tapped one is marked.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* item = dynamic_cast<XSkillItem*>(_list->getItem(i))) item->choose(false);
    }
    chosen->choose(true);
    _chosen = chosen->skillId();
    _info->setup(chosen->skillId(), chosen->shownLevel(), false);
}

bool XSkill::ccxTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A touch on a hidden panel or outside its content area is declined and leaves the slot popup
    // open; one inside closes the popup and is taken.
    if (!isVisible() || !isAncestorsVisible(this) || !isPointInContentArea(touch->getLocation())) return false;
    LayerManager::Instance()->closePanel(XEquipSkill::kTag);
    return true;
}

void XSkill::close() {
    // The popup is a panel of its own in LayerManager, so it is closed by tag here and does not
    // outlast the panel it belongs to.
    LayerManager::Instance()->closePanel(XEquipSkill::kTag);
    XPanel::close();
}

// --- XSkillItem ----------------------------------------------------------------------------------------------------

XSkillItem* XSkillItem::create() {
    return createScreen<XSkillItem>();
}

bool XSkillItem::init() {
    XSelectLayer::init();
    // Both states use the same picture: the choice is shown by the separate _select sprite.
    setTexture("data/skill/skillitem.png", "data/skill/skillitem.png");
    setContentSize(_normal->getContentSize());
    const auto place = [this](engine::Node* node, engine::Vec2 at, int z, engine::Vec2 anchor = {0, 0}) {
        node->setAnchorPoint(anchor);
        node->setPosition(at);
        addChild(node, z);
    };
    _select = engine::Sprite::create("data/skill/select.png");
    place(_select, {0, 0}, 1);
    _select->setVisible(false);
    _icon = engine::Sprite::create();
    place(_icon, {10, 10}, 2);
    place(engine::Sprite::create("data/skill/frame1.png"), {5, 5}, 3);
    auto* plate = engine::Sprite::create("data/skill/type.png");
    place(plate, {5, 5}, 4);
    _type = XTextNode::create("", XFontManager::TTFFont(), 20);
    _type->setTextColor({0, 255, 0, 255});
    // The kind stands in the middle of its plate, so that its letters keep on it.
    const auto plateSize = plate->getContentSize();
    place(_type, {5 + plateSize.width / 2, 5 + plateSize.height / 2}, 5, {0.5f, 0.5f});
    _equipped = engine::Sprite::create("data/skill/yzb.png");
    place(_equipped, {75, 25}, 5);
    _equipped->setVisible(false);
    _arrow = engine::Sprite::create("data/skill/levelup.png");
    place(_arrow, {70, 10}, 5);
    _arrow->setVisible(false);
    _name = XTextNode::create("", XFontManager::TTFFont(), 30);
    _name->setTextColor({255, 255, 0, 255});
    place(_name, {180, 84}, 5, {0.5f, 0.5f});
    _levelLabel = XTextNode::create("", XFontManager::TTFFont(), 30);
    place(_levelLabel, {180, 30}, 5, {0.5f, 0.5f});
    return true;
}

void XSkillItem::setup(int skillId) {
    _skillId = skillId;
    const int learned = learnedLevel(skillId);
    // An unlearned skill borrows the row of level 1 for its name, kind and icon. Without a row the
    // item keeps its id but stays blank.
    const auto* r = row(skillId, learned > 0 ? learned : 1);
    if (r == nullptr) return;
    _type->setString(r->skill_attr);
    _type->shrinkToWidth(kTypePlateText, 12);
    // A long name takes a smaller size, so that it keeps right of the icon.
    float size = 30;
    while (size > 20 && XTextNode::measure(r->name, size) > kNameWidth) size -= 1;
    _name->setFontSize(size);
    _name->setString(r->name);
    _icon->setTexture("data/uiframe/skillicon/" + std::to_string(skillId) + ".png");
    if (learned > 0) {
        _level = learned;
        paint(_levelLabel, formatText(kLearnedLevel, learned), {255, 255, 255, 255});
        _icon->setColor(engine::Color3B::WHITE);
        // The badge needs both a place on the bar and attack_type 1; a skill of another attack
        // type doesn't get it even when it has a slot.
        _equipped->setVisible(shortcutSlot(skillId) > 0 && r->attack_type == 1);
    } else {
        _level = 0;
        float levelSize = 30;
        while (levelSize > 20 && XTextNode::measure(textOf(kNotLearned), levelSize) > kNameWidth) levelSize -= 1;
        _levelLabel->setFontSize(levelSize);
        paint(_levelLabel, textOf(kNotLearned), kRed4);
        _icon->setColor({50, 50, 50});
        _equipped->setVisible(false);
    }
    // Runs after both branches because it needs _level: an unlearned skill is judged with the row
    // of level 1 and level 0.
    _arrow->setVisible(data::XSkillTreeXml::Instance()->SkillCanLevelUp(r, _level));
}

// --- XSkillInfo ----------------------------------------------------------------------------------------------------

XSkillInfo* XSkillInfo::create() {
    return createScreen<XSkillInfo>();
}

XSkillInfo::XSkillInfo() {
    // The event's data is a pointer to the slot, valid during the dispatch, so the int is read
    // here and passed on by value.
    listen(kEquipSkillEvent, [this](void* data) {
        if (data) event_equip_skill(*static_cast<int*>(data));
    });
    listen(&XSkillInfo::recv_skill_category_learn);
}

// Creates each widget once and keeps pointers to those that change; the later sections only set
// texts, textures and visibility. The upper half holds the values of the level shown, the lower
// half what is needed to reach a level.
bool XSkillInfo::init() {
    XLayer::init();
    setContentSize({634, 520});
    const XLabelStyle caption{.size = 24};
    const XLabelStyle value{.size = 24, .color = engine::Color3B::YELLOW};
    addPicture("data/skill/lanmu.png", {28, 455});
    addLabel(kThisLevel, {68, 460}, caption);
    addPicture("data/skill/line.png", {28, 445});
    addPicture("data/skill/frame1.png", {53, 340}, 2);
    // The icon here only fills the place until upperSection sets that of the chosen skill.
    _icon = addPicture("data/uiframe/skillicon/1101.png", {58, 346}, 1);
    addLabel(kLevelCaption, {188, 413}, caption);
    _levelValue = addLabel("", {298, 413}, value);
    addLabel(kCooldownCaption, {412, 413}, caption);
    _cooldown = addLabel("", {522, 413}, value);
    addLabel(kDistanceCaption, {188, 370}, caption);
    _distance = addLabel("", {298, 370}, value);
    addLabel(kMpCaption, {412, 370}, caption);
    _mp = addLabel("", {522, 370}, value);
    _desc = addRichEdit({190, 255, 400, 100}, 20, 0xFFFFFF);

    addPicture("data/skill/lanmu.png", {28, 225});
    addLabel(kNextLevel, {68, 230}, caption);
    addLabel(kRoleLevelCaption, {188, 190}, caption);
    _needLevel = addLabel("", {298, 190}, value);
    addLabel(kItemCountCaption, {412, 190}, caption);
    _needCount = addLabel("", {522, 190}, value);
    addLabel(kItemCaption, {188, 150}, caption);
    _itemName = addLabel("", {298, 152}, {.size = 20, .color = engine::Color3B::YELLOW});
    addLabel(kSilverCaption, {412, 150}, caption);
    _needSilver = addLabel("", {522, 150}, value);
    _ratePicture = addPicture("data/skill/rate.png", {188, 105});
    _rate = addLabel("", {340, 108}, {.size = 28, .color = kRed});

    // Frame, mark and cell share one spot at z 1, 2 and 3. The cell covers the other two when an
    // item is needed; with the cell hidden, the mark shows in its frame.
    _itemFrame = addPicture("data/skill/frame2.png", centre(100, 160), 1);
    _mark = addPicture("data/skill/autolearn.png", centre(100, 160), 2);
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({50, 105});
    _cell->setTarget([this](items::XBagItem* touched) {
        onBagItemSelect(touched);
        return true;
    });
    addChild(_cell, 3);
    // The owned count ends at x 65 and the needed count starts at x 70, so 3 and /5 read as one
    // text, 3/5, however many digits the first has. Both lie at z 4, above the cell.
    _owned = addLabel("", {65, 120}, {.size = 16, .anchor = {1, 0}});
    _owned->setLocalZOrder(4);
    _needed = addLabel("", {70, 120}, {.size = 16});
    _needed->setLocalZOrder(4);

    _learn = addButton({"data/skill/lingwu1.png", "data/skill/lingwu2.png", "data/skill/lingwu3.png"}, {368, 16},
                       &XSkillInfo::onButtonLearn);
    _equip =
        addTextButton({"data/commonui/btncommon1.png", "data/commonui/btncommon2.png", "data/commonui/btncommon3.png"},
                      {97, 16}, TextId{kEquipText}, [this] { onButtonEquipSkill(); }, {.size = 30});
    addButton({"data/commonui/help1.png", "data/commonui/help2.png", ""}, centre(606, 102), &XSkillInfo::onButtonHelp);
    _next = addButton({"data/skill/next1.png", "data/skill/next2.png", ""}, {560, 445}, &XSkillInfo::onButtonNext);
    return true;
}

void XSkillInfo::setLearnPictures(const XButtonPictures& pictures) {
    _learn->setTexture(XButtonState::Normal, pictures.normal);
    _learn->setTexture(XButtonState::Pressed, pictures.pressed);
    _learn->setTexture(XButtonState::Disabled, pictures.disabled);
}

void XSkillInfo::upperSection(const data::XSkillTreeData& r, int level) {
    _icon->setTexture("data/uiframe/skillicon/" + std::to_string(r.id) + ".png");
    _distance->setString(formatText(kSteps, r.distance));
    _levelValue->setString(formatText("%d", level));
    // The table's cooldown is in milliseconds and the division drops the rest: 1500 shows as 1
    // second, 800 as 0.
    _cooldown->setString(formatText(kSeconds, r.cooldown / 1000));
    _mp->setString(formatText("%d", r.consume_mp));
    _desc->setString(r.desc, 0, true);
}

// Draws the buttons first, then the upper section, then the needs, because needSection overrides
// what buttonsSection set on the learn button. At level 3 of 5 the upper section shows row 3 and
// the needs come from row 4; with showNext they are rows 4 and 5. At level 4 of 5 with showNext,
// row 5 is the highest and masteredSection takes the place of the needs.
void XSkillInfo::setup(int skillId, int level, bool showNext) {
    _skillId = skillId;
    _level = level;
    _showNext = showNext;
    const int shown = buttonsSection(skillId, level, showNext);
    if (shown == 0) return;
    const auto* upper = row(skillId, shown);
    if (upper == nullptr) return;
    upperSection(*upper, upper->level);

    // The test for level 0 matters for a skill with a single level: unlearned, it is shown at
    // level 1, which equals max_level, but its needs still have to appear.
    if (level != 0 && shown == upper->max_level) return masteredSection();
    // An unlearned skill shows row 1 in both halves: what it will do above and what learning it
    // takes below.
    const auto* need = level != 0 ? row(skillId, shown + 1) : row(skillId, 1);
    if (need == nullptr) return;
    needSection(*need);
}

/// The learn, next and equip buttons for the level shown; the level whose row the upper section shows, 0 when the
/// skill has no row at its level.
int XSkillInfo::buttonsSection(int skillId, int level, bool showNext) {
    int shown = level;
    if (level != 0) {
        setLearnPictures({"data/skill/tisheng1.png", "data/skill/tisheng2.png", "data/skill/tisheng3.png"});
        if (showNext) {
            _next->setTexture(XButtonState::Normal, "data/skill/return1.png");
            _next->setTexture(XButtonState::Pressed, "data/skill/return2.png");
            _next->setVisible(true);
            _equip->setVisible(false);
            _learn->setVisible(false);
            // The level ahead is shown only in the view: _level keeps the learned one, so the
            // return button leads back to it.
            shown = level + 1;
        } else {
            const auto* current = row(skillId, level);
            if (current == nullptr) return 0;
            _next->setTexture(XButtonState::Normal, "data/skill/next1.png");
            _next->setTexture(XButtonState::Pressed, "data/skill/next2.png");
            // At the highest level there is no next row to look at, so the button goes.
            _next->setVisible(current->max_level != level);
            const int slot = shortcutSlot(skillId);
            _equip->setString(textOf(textIdAt(kEquipText, slot)));
            _equip->setVisible(true);
            _learn->setVisible(true);
            // This holds at the highest level, where masteredSection leaves the learn button
            // alone. Below it, needSection decides anew from the silver and the item.
            _learn->setEnable(level != current->max_level);
        }
    } else {
        // The learn button's visibility is not set in this branch: needSection shows it when an
        // item is needed and hides it when the skill is learned automatically.
        setLearnPictures({"data/skill/lingwu1.png", "data/skill/lingwu2.png", "data/skill/lingwu3.png"});
        _equip->setVisible(false);
        _next->setVisible(false);
        shown = 1;
    }
    return shown;
}

/// A skill at its highest level: nothing more is needed.
void XSkillInfo::masteredSection() {
    for (auto* label : {_needLevel, _needCount, _itemName, _needSilver}) paint(label, textOf(kNone), kRed4);
    // The nodes have different classes, so each is cast to engine::Node* to give the braced list a
    // single element type.
    for (engine::Node* node :
         {static_cast<engine::Node*>(_cell), static_cast<engine::Node*>(_owned), static_cast<engine::Node*>(_needed),
          static_cast<engine::Node*>(_ratePicture), static_cast<engine::Node*>(_rate)}) {
        node->setVisible(false);
    }
    _itemFrame->setVisible(true);
    _mark->setTexture("data/skill/manji.png");
    _mark->setVisible(true);
}

/// What the next level needs: the role level, the silver and the item or the automatic learning, and the rate.
void XSkillInfo::needSection(const data::XSkillTreeData& need) {
    const auto& role = XRoleCache::Instance()->_role.m_attr;
    const auto* bag = items::XBagCache::Instance();
    paint(_needLevel, formatText("%d", need.need_role_level), role.m_level < need.need_role_level ? kRed4 : kYellow4);
    paint(_needSilver, items::itemsHost().formatSilver(need.need_silver),
          bag->silver() < need.need_silver ? kRed4 : kYellow4);
    // An id of 0 means that the level takes no item: the automatic-learning mark fills the frame
    // and the learn button is hidden.
    if (need.need_cosume_id != 0) {
        const auto* item = data::XItemXml::Instance()->getData(need.need_cosume_id);
        if (item == nullptr) return;
        // With 5 needed and 3 owned, the cell reads 3/5 in red and the learn button is disabled;
        // with 5 owned the colour turns yellow, and the button then depends on the silver and
        // max_level.
        const int owned = bag->GetGoodsAmountByTypeId(need.need_cosume_id);
        const auto colour = owned < need.need_cosume_num ? kRed4 : kYellow4;
        _cell->setGoodsData(need.need_cosume_id, 0, item->quality, item->sub_quality, false, 0);
        paint(_owned, formatText("%d", owned), colour);
        paint(_needed, formatText("/%d", need.need_cosume_num), colour);
        paint(_needCount, formatText("%d", need.need_cosume_num), colour);
        paint(_itemName, item->name, colour);
        _itemFrame->setVisible(false);
        _mark->setVisible(false);
        for (engine::Node* node : {static_cast<engine::Node*>(_cell), static_cast<engine::Node*>(_owned),
                                   static_cast<engine::Node*>(_needed), static_cast<engine::Node*>(_ratePicture),
                                   static_cast<engine::Node*>(_rate)}) {
            node->setVisible(true);
        }
        // The role level only colours its value: the server judges it.
        _learn->setEnable(need.max_level != 1 && bag->silver() >= need.need_silver && owned >= need.need_cosume_num);
        // The next view only looks ahead: it keeps the learn button hidden.
        _learn->setVisible(!_showNext);
    } else {
        paint(_itemName, textOf(kNone), kYellow4);
        paint(_needCount, textOf(kNone), kYellow4);
        _itemFrame->setVisible(true);
        _mark->setTexture("data/skill/autolearn.png");
        _mark->setVisible(true);
        for (engine::Node* node : {static_cast<engine::Node*>(_cell), static_cast<engine::Node*>(_owned),
                                   static_cast<engine::Node*>(_needed)}) {
            node->setVisible(false);
        }
        _ratePicture->setVisible(true);
        _rate->setVisible(true);
        _learn->setVisible(false);
    }
    // The rate is stored in hundredths of a percent and cut to whole ones: 10000 shows as 100%,
    // 7550 as 75%. The doubled percent sign prints one.
    _rate->setString(formatText("%d%%", need.levelup_rate / 100));
}

// Only asks the server: no level, silver or item changes here, and the panel is redrawn when
// recv_skill_category_learn gets the reply.
void XSkillInfo::onButtonLearn() {
    proto::m_skill_category_learn_tos learn;
    learn.m_skill_id = _skillId;
    features::sendMessage(learn);
}

void XSkillInfo::onButtonNext() {
    // The view ahead hides the equip button, so a slot popup opened from it must not stay behind.
    LayerManager::Instance()->closePanel(XEquipSkill::kTag);
    setup(_skillId, _level, !_showNext);
}

void XSkillInfo::onButtonEquipSkill() {
    auto* popup = XEquipSkill::create(_skillId);
    if (popup == nullptr) return;
    // The position is set before show. The popup reports back through kEquipSkillEvent and not
    // through a return value, so nothing is read from it here.
    popup->_showPos = {295, 23};
    popup->show();
}

void XSkillInfo::onButtonHelp() {
    characterWorld().openHelp(kHelpPage);
}

void XSkillInfo::onBagItemSelect(items::XBagItem* cell) {
    // The popup describes the goods that needSection last put into the cell.
    auto* details = items::XGeneralDetails::create();
    details->setup(cell->goods().m_id, cell->goods().m_type_id, cell->goods().m_amount, kFormMaterial);
    details->show();
}

void XSkillInfo::recv_skill_category_learn(const proto::m_skill_category_learn_toc& reply) {
    // Id and level come from the reply itself, so this view is right whether or not XSkillCache
    // has taken the reply in yet. Passing false leaves the view ahead, if it was open.
    setup(reply.m_skill.m_skill_id, reply.m_skill.m_level, false);
}

void XSkillInfo::event_equip_skill(int slot) {
    // Only the caption depends on the slot, so the rest is not redrawn; the slot comes from the
    // event, without a look at shortcuts().
    _equip->setString(textOf(textIdAt(kEquipText, slot)));
}

}  // namespace character

namespace nav {

void openSkills() {
    // When the panel can't be created, nothing is pushed and the current screen stays.
    if (auto* skills = character::XSkill::create()) skills->push();
}

}  // namespace nav
