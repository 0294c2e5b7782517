/*
 * Lets the player edit the auto-battle settings in a working copy and commits it to SystemConfig
 * on Save. Opening the panel runs init, which builds the widgets and then calls reset to load the
 * copy and paint it. Checks, menus and the skill picker change the copy and repaint what they
 * changed, while the percentage stays in its edit box until Save reads it. A tapped skill cell
 * opens the picker, whose choice comes back through a callback into the same copy. One setting is
 * touched earlier: reset clears the stored potion id when that potion is no longer held.
 */
#include "hud/panels/hooking_panel.h"

#include "app/core/system_config.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/bag_cache.h"
#include "hud/panels/help_panel.h"
#include "hud/panels/hooking_rules.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/main_menu.h"
#include "platform/engine/event_dispatcher.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "ui/drop_down_menu.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/toast.h"

namespace {
constexpr TextId kNoPotion{11002061};
constexpr TextId kSaved{11002062};
constexpr int kQualityNames = 12000080;
constexpr int kHookingHelp = 34;
constexpr const char* kCheckOff = "data/setting/check1.png";
constexpr const char* kCheckOn = "data/setting/check2.png";
constexpr const char* kRadioOff = "data/setting/check3.png";
constexpr const char* kRadioOn = "data/setting/check4.png";
const XButtonPictures kMenuButton{"data/setting/menu1.png", "data/setting/menu2.png"};
// Also the limit on what the picker can offer: its setup stops once the cells are used up, and
// later skills are not shown.
constexpr int kPickerCells = 9;

// Takes the colour as 0xRRGGBB: 0xFF8000 gives red 255, green 128 and blue 0. Bits above the
// lowest 24 are masked away.
engine::Color3B colourOf(int rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16 & 0xFF), static_cast<std::uint8_t>(rgb >> 8 & 0xFF),
            static_cast<std::uint8_t>(rgb & 0xFF)};
}

std::string qualityName(int quality) {
    return textOf(textIdAt(kQualityNames, quality));
}

void caption(XButton* button, const std::string& text, engine::Color3B colour, float size) {
    button->setString(text, XFontManager::SystemFont(), size, XTextFontType::System, colour, {0, 0});
}

// The tag holds the quality or item type id the entry stands for, but the callbacks set by the
// callers capture that value themselves and do not read the tag.
XDropDownButton* menuEntry(const std::string& text, engine::Color3B colour, int tag) {
    auto* entry = XDropDownButton::create();
    entry->setup("data/setting/menu3.png", "data/setting/menu4.png", "");
    entry->setString(text, XFontManager::TTFFont(), 20, XTextFontType::TTF, colour, {0, 0});
    entry->setTag(tag);
    return entry;
}
}  // namespace

// --- XHookingItem -------------------------------------------------------------------------------------------------

XHookingItem* XHookingItem::create() {
    return engine::makeInit<XHookingItem>();
}

bool XHookingItem::init() {
    XControl::init();
    auto* frame = engine::Sprite::create("data/setting/hook/frame.png");
    frame->setAnchorPoint({0, 0});
    // The frame is raised by 22 to leave room for the name below it. The content size grows by the
    // same 22, so the name strip belongs to the cell's area too; the two numbers must change
    // together.
    frame->setPosition({0, 22});
    addChild(frame);
    const auto size = frame->getContentSize();
    setContentSize({size.width, size.height + 22});
    _icon = engine::Sprite::create();
    _badge = engine::Sprite::create();
    _type = engine::Sprite::create("data/setting/hook/type.png");
    // All three share one position and one z-order, so they stack in the order they are added:
    // icon, badge, type plate. The labels follow at z-order 2, above them.
    for (auto* sprite : {_icon, _badge, _type}) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition({5, 25});
        addChild(sprite, 1);
    }
    _attr = XTextNode::create("", XFontManager::TTFFont(), 20);
    _attr->setTextColor({0, 255, 0, 255});
    _attr->setPosition({14, 31});
    addChild(_attr, 2);
    _name = XTextNode::create("", XFontManager::TTFFont(), 20);
    _name->setTextColor({0, 255, 0, 255});
    _name->setAnchorPoint({0.5f, 0});
    _name->setPosition({50, 0});
    addChild(_name, 2);
    // Starts the cell as an empty one, with only the frame visible, until its owner gives it a
    // skill.
    setup(0, 0, 0);
    return true;
}

// Paints the cell for a skill; id 0 hides everything but the frame. The slot is stored before that
// check, so an empty cell still knows which slot a tap on it refers to.
void XHookingItem::setup(int skillId, int slot, int badge) {
    _skillId = skillId;
    _slot = slot;
    const bool shown = skillId != 0;
    for (engine::Node* node :
         {static_cast<engine::Node*>(_icon), static_cast<engine::Node*>(_badge), static_cast<engine::Node*>(_type),
          static_cast<engine::Node*>(_attr), static_cast<engine::Node*>(_name)}) {
        node->setVisible(shown);
    }
    if (!shown) return;
    _icon->setTexture("data/uiframe/skillicon/" + std::to_string(skillId) + ".png");
    if (badge != 0) {
        _badge->setTexture("data/setting/hook/frame" + std::to_string(badge) + ".png");
    }
    // The loop above made the badge visible along with the rest, so a badge of 0 has to hide it
    // again.
    _badge->setVisible(badge != 0);
    // A skill the table lacks keeps the plate and labels it showed before.
    if (const auto* data = data::XSkillTreeXml::Instance()->skillTreeData(skillId, 1)) {
        // The cell is not told the skill's level, so attribute and name come from the level 1 row.
        _attr->setString(data->skill_attr);
        _name->setString(data->name);
    } else {
        _type->setVisible(false);
        _attr->setVisible(false);
    }
}

// Claims a touch only when the cell and its ancestors are visible and the point passes both the
// content and the clipping test, so a cell scrolled out of view does not react. The start point
// kept here is what ccxTouchEnded measures against.
bool XHookingItem::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    if (!isPointInContentArea(touch->getLocation()) || !isClippingParentContainsPoint(touch->getLocation())) {
        return false;
    }
    _down = touch->getLocation();
    return true;
}

// Counts as a click only if the finger lifts within 20 units of its start on both axes, so a drag
// is not taken for a choice. From (100, 50), an end at (120, 50) clicks and one at (121, 50) does
// not.
void XHookingItem::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    const auto at = touch->getLocation();
    if (std::abs(at.x - _down.x) > 20 || std::abs(at.y - _down.y) > 20) {
        _down = {-1, -1};
        return;
    }
    // The handler may close the panel that owns this cell, as the picker does, so the cell keeps
    // itself alive until the call returns.
    engine::Ptr<XHookingItem> hold(this);
    if (onClick) onClick(this);
}

// --- XEquipHookSkill ----------------------------------------------------------------------------------------------

bool XEquipHookSkill::init() {
    XPanel::init();
    addBackground("data/setting/hook/equiphookskill.png");
    // The cells stand 88 apart from x 10, so the ninth is at 714. Cells that setup leaves unused
    // stay empty but can still be tapped, and then pass on skill 0.
    for (int i = 0; i < kPickerCells; ++i) {
        auto* cell = XHookingItem::create();
        cell->setScale(0.75f);
        cell->setPosition({10.0f + 88.0f * static_cast<float>(i), 6});
        cell->onClick = [this](XHookingItem* item) { onHookingItem(item); };
        addChild(cell, 1);
        _cells.push_back(cell);
    }
    return true;
}

// Fills the cells from the learned skills in the order of the cache. A skill's badge is its
// 1-based place in `current`: with {0, 7}, skill 7 gets badge 2, and a skill not in the list gets
// none.
void XEquipHookSkill::setup(int slot, const std::vector<int>& current, std::function<void(int, int)> onChoose) {
    _slot = slot;
    _onChoose = std::move(onChoose);
    const auto* held = XSkillCache::Instance()->skills();
    // Slot and callback are already stored, so without a skill list the picker can still be shown,
    // with its cells left as they are.
    if (!held) return;
    // Counts accepted skills, not positions in the list, so a skill that is filtered out leaves no
    // gap between the cells.
    std::size_t kept = 0;
    for (const auto& skill : held->m_skills) {
        if (kept >= _cells.size()) break;
        const auto* data = data::XSkillTreeXml::Instance()->skillTreeData(skill.m_skill_id, skill.m_level);
        // The row of the learned level decides here, not the level 1 row that the cell uses for
        // its labels.
        if (!data || data->show_in_panel != 1 || data->attack_type != 1) continue;
        int badge = 0;
        for (std::size_t i = 0; i < current.size(); ++i) {
            if (current[i] == skill.m_skill_id) badge = static_cast<int>(i) + 1;
        }
        // The slot given to the cell is its place in the picker. The settings slot being filled is
        // `_slot`, and onHookingItem passes on that one.
        _cells[kept]->setup(skill.m_skill_id, static_cast<int>(kept), badge);
        ++kept;
    }
}

// Hands over the choice first and closes afterwards. Closing may drop the last reference to the
// picker, so it holds itself until the end.
void XEquipHookSkill::onHookingItem(XHookingItem* item) {
    engine::Ptr<XEquipHookSkill> hold(this);
    if (_onChoose) _onChoose(item->skillId(), _slot);
    close();
}

// --- XHooking -----------------------------------------------------------------------------------------------------

XHooking* XHooking::create() {
    return createScreen<XHooking>();
}

// The click only runs `toggle`. Each toggle changes the working copy and then sets the marks to
// match, so the copy, not the widget, decides what is shown.
XCheckBox* XHooking::addCheck(engine::Vec2 at, const char* off, const char* on, std::function<void()> toggle) {
    auto* check = XCheckBox::create();
    check->setup(at, off, on, off);
    check->setTarget([toggle = std::move(toggle)](engine::Node*) { toggle(); });
    addChild(check, 1);
    return check;
}

bool XHooking::init() {
    XPanel::init();
    dressFullScreen("data/commonui/screenfull.png");
    addFrame("data/setting/hook/hooking.png");
    addMaskLayer(kMaskColor);
    buildChecks();
    _equipQuality = addButton(kMenuButton, {215, 465}, &XHooking::onButtonEquip);
    _generalQuality = addButton(kMenuButton, {715, 465}, &XHooking::onButtonGeneral);
    _potion = addButton(kMenuButton, {660, 310}, &XHooking::onButtonBlood);
    _percent = XEditBox::create({50, 27}, "data/setting/hook/edit.png");
    // Save applies the same range again through hookHpPercent, except that an empty box gives 0
    // there.
    _percent->setNumberMode(true, 1, 100);
    _percent->setAnchorPoint({0, 0});
    _percent->setPosition({250, 311});
    addChild(_percent, 1);
    // The cells are stored in slot order, so one index means the same slot in `_slots`, in
    // `_working.skills` and on screen.
    for (int i = 0; i < kHookSkillSlots; ++i) {
        auto* cell = XHookingItem::create();
        cell->setScale(0.75f);
        cell->setPosition({205.0f + 95.0f * static_cast<float>(i), 128});
        cell->onClick = [this](XHookingItem* item) { onHookingItem(item); };
        addChild(cell, 1);
        _slots.push_back(cell);
    }
    addButton({"data/setting/hook/save1.png", "data/setting/hook/save2.png"}, {250, 30}, &XHooking::onButtonSave);
    addButton({"data/setting/hook/start1.png", "data/setting/hook/start2.png"}, {530, 30}, &XHooking::onButtonHook);
    addButton({"data/commonui/help1.png", "data/commonui/help2.png"}, {800, 30}, &XHooking::onButtonHelp);
    // Has to come last: it writes through the pointers to the checks, buttons, edit box and cells
    // made above.
    reset();
    return true;
}

// The lambdas capture `this` and read the check pointers when clicked. Capturing a pointer by
// value would copy it before addCheck has returned and assigned it.
void XHooking::buildChecks() {
    _pickEquip = addCheck({84, 455}, kCheckOff, kCheckOn, [this] {
        _working.pickEquip = !_working.pickEquip;
        _pickEquip->setSelected(_working.pickEquip);
    });
    _pickGeneral = addCheck({590, 455}, kCheckOff, kCheckOn, [this] {
        _working.pickGeneral = !_working.pickGeneral;
        _pickGeneral->setSelected(_working.pickGeneral);
    });
    // The two radio marks share one flag, so each handler sets it outright instead of flipping it,
    // and a second tap on the marked one changes nothing.
    _inScreen = addCheck({340, 367}, kRadioOff, kRadioOn, [this] {
        _working.inScreen = true;
        _inScreen->setSelected(true);
        _inMap->setSelected(false);
    });
    _inMap = addCheck({558, 367}, kRadioOff, kRadioOn, [this] {
        _working.inScreen = false;
        _inScreen->setSelected(false);
        _inMap->setSelected(true);
    });
    _useHp = addCheck({75, 300}, kCheckOff, kCheckOn, [this] {
        _working.useHp = !_working.useHp;
        _useHp->setSelected(_working.useHp);
    });
    _autoSkill = addCheck({75, 238}, kCheckOff, kCheckOn, [this] {
        _working.autoSkill = !_working.autoSkill;
        _autoSkill->setSelected(_working.autoSkill);
    });
}

// Loads the settings into the working copy and repaints the widgets, which drops edits not yet
// saved. hookSlots brings the skills to kHookSkillSlots entries, which the loop at the end relies
// on for its index.
void XHooking::reset() {
    auto* config = SystemConfig::Instance();
    _working = {.pickEquip = config->autoPickEquip,
                .equipQuality = config->autoPickEquipQuality,
                .pickGeneral = config->autoPickGeneral,
                .generalQuality = config->autoPickGeneralQuality,
                .inScreen = config->hookInScreen,
                .useHp = config->autoUseHp,
                .hpPercent = config->autoUseHpPercent,
                .hpType = config->autoUseHpTypeId,
                .autoSkill = config->autoSkill,
                .skills = hookSlots(config->hookSkills)};
    _pickEquip->setSelected(_working.pickEquip);
    _pickGeneral->setSelected(_working.pickGeneral);
    _inScreen->setSelected(_working.inScreen);
    _inMap->setSelected(!_working.inScreen);
    _useHp->setSelected(_working.useHp);
    _autoSkill->setSelected(_working.autoSkill);
    showQuality(_equipQuality, _working.equipQuality);
    showQuality(_generalQuality, _working.generalQuality);
    _percent->setText(formatText("%d", _working.hpPercent));
    // A potion no longer held is forgotten, here and in the settings (without sending).
    auto* bag = items::XBagCache::Instance();
    const auto* item = data::XItemXml::Instance()->getData(_working.hpType);
    if (!item || bag->GetBagGoodNumByTypeId(_working.hpType) <= 0) {
        _working.hpType = 0;
        config->autoUseHpTypeId = 0;
    }
    // Without a choice the smallest potion held is offered, so that saving with auto-HP on drinks something.
    if (_working.hpType == 0) {
        const int smallest = defaultHpPotion(data::XItemXml::Instance()->hpItems,
                                             [bag](int typeId) { return bag->GetBagGoodNumByTypeId(typeId); });
        // The offer goes into the working copy alone, so the settings keep 0 until Save. With no
        // potion held `smallest` is 0, and hpType stays 0.
        if (data::XItemXml::Instance()->getData(smallest)) _working.hpType = smallest;
    }
    showPotion();
    // No badge is passed, as the cell's position already tells the slot.
    for (int i = 0; i < kHookSkillSlots; ++i)
        _slots[static_cast<std::size_t>(i)]->setup(_working.skills[static_cast<std::size_t>(i)], i, 0);
}

// A quality of 0 or less means none is chosen and leaves the caption empty, though a colour is
// still looked up for it.
void XHooking::showQuality(XButton* button, int quality) {
    caption(button, quality > 0 ? qualityName(quality) : std::string(),
            colourOf(items::XBagCache::qualityColor(quality)), 20);
}

// Shows the kNoPotion text when no potion is chosen or the item table lacks it. The count is read
// from the bag at each call and does not change between calls.
void XHooking::showPotion() {
    const auto* item = data::XItemXml::Instance()->getData(_working.hpType);
    if (_working.hpType == 0 || !item) return caption(_potion, textOf(kNoPotion), engine::Color3B::WHITE, 18);
    caption(_potion,
            formatText("%s X%d", item->name, items::XBagCache::Instance()->GetBagGoodNumByTypeId(_working.hpType)),
            colourOf(items::XBagCache::qualityColor(item->quality)), 18);
}

// Serves both quality buttons: `equip` selects the field that is written and the button that is
// repainted.
void XHooking::openQualityMenu(engine::Vec2 at, bool equip) {
    auto* menu = XDropDownMenu::create();
    for (int quality = 1; quality <= 6; ++quality) {
        auto* entry = menuEntry(qualityName(quality), colourOf(items::XBagCache::qualityColor(quality)), quality);
        // Runs after this function has returned, so `equip` and `quality` are captured by value;
        // references to them would dangle.
        entry->_callback = [this, equip, quality](engine::Node*) {
            (equip ? _working.equipQuality : _working.generalQuality) = quality;
            showQuality(equip ? _equipQuality : _generalQuality, quality);
            return true;
        };
        menu->addMenuItem(entry);
    }
    menu->_showPos = at;
    menu->_touchClose = true;
    menu->show();
}

void XHooking::onButtonEquip() {
    openQualityMenu({215, 304}, true);
}

void XHooking::onButtonGeneral() {
    openQualityMenu({715, 304}, false);
}

// Offers the potions that the item table knows and the bag holds, in the key order of `hpItems`.
// With none held the menu gets no entries.
void XHooking::onButtonBlood() {
    auto* menu = XDropDownMenu::create();
    auto* bag = items::XBagCache::Instance();
    for (const auto& [sort, typeId] : data::XItemXml::Instance()->hpItems) {
        const auto* item = data::XItemXml::Instance()->getData(typeId);
        const int held = bag->GetBagGoodNumByTypeId(typeId);
        if (!item || held <= 0) continue;
        auto* entry = menuEntry(formatText("%s X%d", item->name, held),
                                colourOf(items::XBagCache::qualityColor(item->quality)), typeId);
        // The init-capture gives the lambda its own copy of the id, a form that also works where a
        // structured binding cannot be captured by name.
        entry->_callback = [this, typeId = typeId](engine::Node*) {
            _working.hpType = typeId;
            showPotion();
            return true;
        };
        menu->addMenuItem(entry);
    }
    menu->_showPos = {660, 310 - menu->getMenuButtonHeight()};
    menu->_touchClose = true;
    menu->show();
}

void XHooking::onHookingItem(XHookingItem* item) {
    auto* picker = createScreen<XEquipHookSkill>();
    if (!picker) return;
    // The picker stands on the dialog stack of its own and may outlive this panel: it keeps the panel alive, and a
    // choice made after the panel has closed goes nowhere.
    picker->setup(item->slot(), _working.skills, [self = engine::Ptr<XHooking>(this)](int skillId, int slot) {
        if (self->isRunning()) self->onEquipHookSkill(skillId, slot);
    });
    picker->_showPos = {78, 230};
    picker->show();
}

// Skill 0 comes from an empty picker cell and changes nothing, so a choice cannot clear a slot.
// Placing a skill may also empty the slot it held before, which is why all cells are repainted and
// not just the chosen one.
void XHooking::onEquipHookSkill(int skillId, int slot) {
    if (skillId == 0) return;
    placeHookSkill(_working.skills, slot, skillId);
    for (int i = 0; i < kHookSkillSlots; ++i)
        _slots[static_cast<std::size_t>(i)]->setup(_working.skills[static_cast<std::size_t>(i)], i, 0);
}

void XHooking::onButtonSave() {
    auto* config = SystemConfig::Instance();
    config->autoPickEquip = _working.pickEquip;
    config->autoPickEquipQuality = _working.equipQuality;
    config->autoPickGeneral = _working.pickGeneral;
    config->autoPickGeneralQuality = _working.generalQuality;
    config->hookInScreen = _working.inScreen;
    config->autoUseHp = _working.useHp;
    // Typing does not touch the working copy, so the box is read here, and the copy is brought up
    // to date with the value that is stored.
    _working.hpPercent = hookHpPercent(_percent->getText());
    config->autoUseHpPercent = _working.hpPercent;
    config->autoUseHpTypeId = _working.hpType;
    config->autoSkill = _working.autoSkill;
    config->hookSkills = _working.skills;
    // Calling an empty std::function throws, so the hook is tested first; it is empty while no
    // shortcut bar has set it.
    if (setupHpPotion) setupHpPotion(_working.hpType);
    // Comes after the last field is written, so that a single save carries the whole set.
    config->save();
    // The panel stays open; the player is told that the choice is kept.
    toast(kSaved);
}

void XHooking::onButtonHook() {
    // Closing the main menu or this panel may drop the last reference to it, so it holds itself
    // until the function ends.
    engine::Ptr<XHooking> hold(this);
    XHudWorld::current().setHook(true);
    LayerManager::Instance()->closePanel(XMainMenu::kTag);
    close();
}

void XHooking::onButtonHelp() {
    if (auto* help = XHelp::create()) {
        help->setup(kHookingHelp);
        help->show();
    }
}

// The menu entries capture a bare `this`, so an open drop-down menu has to go before the panel
// does. The picker is closed with it, as its choice would no longer have any effect.
void XHooking::close() {
    LayerManager::Instance()->closePanel(XEquipHookSkill::kTag);
    LayerManager::Instance()->closePanel(XDropDownMenu::kTag);
    XPanel::close();
}

// A touch that reaches this panel closes an open picker before it is handled as usual. While
// hidden, the panel declines the touch and leaves the picker alone.
bool XHooking::ccxTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!isVisible()) return false;
    LayerManager::Instance()->closePanel(XEquipHookSkill::kTag);
    return XPanel::ccxTouchBegan(touch, event);
}
