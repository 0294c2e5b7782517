/*
 * Draws the ring of shortcut slots and the healing potion button, and turns touches on them into
 * attacks or potion use. The layer shows one group of three slots at a time, filled from the
 * cached server layout; learned skills decide how many groups there are, and a turning swipe
 * changes the group. Each slot runs its own frame update, which reads cooldown, mana and item
 * counts from the caches, and its tap relies on the sweep that this update last set. The layer's
 * update moves the potion's sweep and times the skill hint.
 */
#include "hud/widgets/shortcut_bar.h"

#include <cmath>

#include "data/game_config.h"
#include "data/item_table.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/character/skills/skill_cache.h"
#include "features/items/bag_cache.h"
#include "game/navigation.h"
#include "hud/panels/hooking_panel.h"
#include "hud/panels/hud_sheets.h"
#include "hud/panels/hud_world.h"
#include "hud/widgets/skill_tips.h"
#include "platform/engine/action.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "ui/animation_builders.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/toast.h"

namespace {
constexpr TextId kCooling{11000782};
constexpr TextId kNoMana{11000780};
constexpr TextId kHpFull{12000045};
constexpr TextId kArenaNoPotion{12000046};
// Percentages are floats, so a cooldown counts as over below this tiny value instead of at exactly
// 0.
constexpr float kStillCooling = 0.000002f;
constexpr int kArenaMapKind = 9;
constexpr int kDeadState = 1;
constexpr int kPotionEffect = 1;
constexpr int kPlaceableKind = 1;
constexpr int kDungeonCooldown = 8999;
// While the hint's clock is below this, `update` treats the frame as the hint's first one.
constexpr float kFirstFrame = 0.001f;
constexpr float kSkillHintSeconds = 5;

// Shared by every group, since one group is shown at a time: slot 5 takes index (5 - 1) % 3 = 1,
// the place of slots 2 and 8.
constexpr engine::Vec2 kSlotPlaces[] = {{60, 5}, {95, 124}, {210, 172}};
/// The frames of the three groups of slots: 1 to 3, 4 to 6, 7 to 9.
struct XRingFrames {
    const char* normal;
    const char* pressed;
};
constexpr std::array<XRingFrames, 3> kRingFrames{{{"data/skill/frame1_1.png", "data/skill/frame1_2.png"},
                                                  {"data/skill/frame2_1.png", "data/skill/frame2_2.png"},
                                                  {"data/skill/frame3_1.png", "data/skill/frame3_2.png"}}};
constexpr engine::Vec2 kMarkerPlaces[] = {{185, 95}, {203, 135}, {233, 153}};

engine::ProgressTimer* sweepOver(engine::Node* parent, engine::Vec2 at, float start) {
    auto* sweep = engine::ProgressTimer::create(engine::Sprite::create("data/skill/mask.png"));
    sweep->setType(engine::ProgressTimer::Type::Radial);
    sweep->setReverseDirection(true);
    sweep->setAnchorPoint({0, 0});
    sweep->setPosition(at);
    sweep->setPercentage(start);
    parent->addChild(sweep, 3);
    return sweep;
}

void setGrey(engine::Sprite* sprite, bool grey) {
    auto* cache = engine::ShaderCache::getInstance();
    auto* program = cache->getProgram(grey ? XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY
                                           : engine::ShaderCache::kPositionTextureColor);
    // Without the program the sprite keeps the shader it had.
    if (program) sprite->setShaderProgram(program);
}

// Share of the cooldown still to run: 3 left of 12 gives 25. An unknown skill or a cooldown of 0
// or less gives 0, which also avoids dividing by zero.
float skillCooldownPercent(int id) {
    auto* skill = XSkillCache::Instance()->getSkill(id);
    if (!skill || skill->cooldown <= 0) return 0;
    return static_cast<float>(skill->remaining) / static_cast<float>(skill->cooldown) * 100.0f;
}
}  // namespace

// --- XShortcutItem ------------------------------------------------------------------------------------------------

XShortcutItem* XShortcutItem::create() {
    return engine::makeInit<XShortcutItem>();
}

bool XShortcutItem::init() {
    XControl::init();
    // A touch on a slot starts unswallowed, so that a swipe beginning there can also reach the
    // layer, which turns the groups.
    _listener->setSwallowTouches(false);
    setContentSize({105, 105});
    auto place = [this](engine::Sprite* sprite, engine::Vec2 at, int z) {
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(at);
        sprite->setScale(0.8f);
        addChild(sprite, z);
    };
    _base = engine::Sprite::create();
    _frame = engine::Sprite::create();
    _highlight = engine::Sprite::create();
    _icon = engine::Sprite::create();
    // Drawing order from back to front: base -1, icon 0, frame 1, highlight 2, cooldown sweep 3,
    // label 4, and the ready flash at 5.
    place(_base, {36, 39}, -1);
    place(_icon, {17, 18}, 0);
    place(_frame, {0, 0}, 1);
    place(_highlight, {0, 0}, 2);
    _highlight->setVisible(false);
    _sweep = sweepOver(this, {20, 19}, 0);
    _sweep->setScale(0.8f);
    _label = XTextNode::create("", XFontManager::TTFFont(), 20);
    _label->setTextColor({0, 255, 0, 255});
    _label->setAnchorPoint({0.5f, 0.5f});
    _label->setPosition({25, 19});
    addChild(_label, 4);
    return true;
}

void XShortcutItem::setup(const std::string& frame, const std::string& pressed, int slot) {
    _slot = slot;
    _base->setTexture("data/skill/di" + std::to_string(slot) + ".png");
    _frame->setTexture(frame);
    _highlight->setTexture(pressed);
}

// Binds the slot to a skill or an item, or empties it. The pictures given by `setup` belong to the
// slot and stay; the icon, label and sweep belong to the binding.
void XShortcutItem::setSetting(int kind, int id) {
    if (kind == ShortcutNone) {
        _kind = ShortcutNone;
        _id = 0;
        // Cleared here because `update` returns at once for id 0 and would leave the old sweep
        // standing.
        _sweep->setPercentage(0);
        // An empty slot draws no icon.
        _icon->setVisible(false);
        _label->setString("");
        return;
    }
    _kind = kind;
    _id = id;
    _icon->setVisible(true);
    if (kind == ShortcutSkill) {
        const auto* learned = XSkillCache::Instance()->skillInfo(id);
        // The skill's data depends on the learned level, so a skill that is not learned has no
        // data to show.
        const auto* data = learned ? data::XSkillTreeXml::Instance()->skillTreeData(id, learned->m_level) : nullptr;
        if (!data) return;
        _icon->setTexture("data/uiframe/quickset/" + std::to_string(id) + ".png");
        _label->setString(data->name);
        // A long name is set smaller until it keeps to the slot's width, so that the screen's edge cuts none of it.
        constexpr float kNameWidth = 90;
        // The label is reused, so the full size comes back first; otherwise a short name would
        // keep the size of an earlier long one.
        _label->setFontSize(20);
        _label->shrinkToWidth(kNameWidth, 12);
    } else if (kind == ShortcutItem) {
        const auto* item = data::XItemXml::Instance()->getData(id);
        if (!item) return;
        _icon->setSpriteFrame("data_uiframe_item_" + item->ico + ".png");
        // An earlier skill name may have shrunk the label, so the count restores the size too.
        _label->setFontSize(20);
        _label->setString(formatText("%d", items::XBagCache::Instance()->GetGoodsAmountByTypeId(id)));
    }
}

float XShortcutItem::sweep() const {
    return _sweep->getPercentage();
}

// Works out this frame's cooldown percentage, compares it with the last frame's to catch the
// moment a skill becomes ready, then stores and draws it.
void XShortcutItem::update(float) {
    if (_id < 1) return;
    float percent = 0;
    if (_kind == ShortcutSkill) {
        percent = skillCooldownPercent(_id);
        const auto* learned = XSkillCache::Instance()->skillInfo(_id);
        const auto* data = learned ? data::XSkillTreeXml::Instance()->skillTreeData(_id, learned->m_level) : nullptr;
        // Mana equal to the cost is enough: a skill costing 50 turns grey at 49. Missing skill
        // data never counts as starved.
        const bool starved = data && XRoleCache::Instance()->_role.m_base.m_mp < data->consume_mp;
        bool restored = false;
        if (starved != _grey) {
            // Switched only on a change, never every frame.
            setGrey(_icon, starved);
            // Must be read before `_grey` is overwritten, or the return of mana could not be told
            // from having had it all along.
            restored = _grey && !starved;
            _grey = starved;
        }
        // True for one frame only: going from 1.5 to 0 passes, but on the next frame the last
        // value is 0 as well and the comparison fails.
        const bool justReady = percent < kStillCooling && _lastPercent > percent;
        // A cooldown that ends while mana is short plays no flash; the flash comes when the mana
        // returns, through `restored`.
        if ((justReady || restored) && isVisible() && !_grey) {
            if (auto* animate = XCreateAnimateByPlists("aurared", 0.2f)) {
                auto* flash = engine::Sprite::create();
                flash->setAnchorPoint({0, 0});
                flash->setPosition({-4, -3});
                flash->runAction(engine::RepeatForever::create(animate));
                // The animation repeats forever, so this second action is what ends it, removing
                // the sprite after 2 seconds.
                flash->runAction(
                    engine::Sequence::create({engine::DelayTime::create(2), engine::RemoveSelf::create()}));
                addChild(flash, 5);
            }
        }
    } else if (_kind == ShortcutItem) {
        percent = items::XBagCache::Instance()->GetCoolTimePerByTypeid(_id);
        // Read again each frame, so that using or gaining items shows without a new `setSetting`.
        _label->setString(formatText("%d", items::XBagCache::Instance()->GetGoodsAmountByTypeId(_id)));
    }
    // Stored only after the comparison above, which needs the previous frame's value.
    _lastPercent = percent;
    _sweep->setPercentage(percent);
}

bool XShortcutItem::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    const auto box = getGlobalBoundingBox();
    const engine::Vec2 centre{box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
    // Half the average side, so the touch area is a circle: a box of 105 by 105 gives 52.5, and
    // touches in the corners are refused.
    const float radius = (box.size.width + box.size.height) / 4;
    const auto at = touch->getLocation();
    if (std::hypot(at.x - centre.x, at.y - centre.y) > radius) return false;
    if (!isClippingParentContainsPoint(at)) return false;
    _start = at;
    _highlight->setVisible(true);
    return true;
}

void XShortcutItem::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    _highlight->setVisible(false);
    const auto at = touch->getLocation();
    // More than 20 units along either axis makes the touch a drag, and the slot does nothing, so a
    // swipe that changes the group casts no skill.
    if (std::abs(at.x - _start.x) > 20 || std::abs(at.y - _start.y) > 20) {
        _start = {-1, -1};
        _listener->setSwallowTouches(false);
        return;
    }
    _listener->setSwallowTouches(true);
    auto& world = XHudWorld::current();
    // Tests the sweep on screen, not the cache, so the answer agrees with what the player sees.
    if (sweep() > kStillCooling) {
        toast(kCooling);
        return world.attackWith(0);
    }
    // An empty slot also ends here: its sweep is 0, so it gets past the cooling test.
    if (_kind != ShortcutSkill) return;
    const auto* learned = XSkillCache::Instance()->skillInfo(_id);
    if (!learned) return;
    const auto* data = data::XSkillTreeXml::Instance()->skillTreeData(_id, learned->m_level);
    // Missing skill data does not hold the attack back; only a known cost above the current mana
    // does.
    if (data && data->consume_mp > XRoleCache::Instance()->_role.m_base.m_mp) {
        toast(kNoMana);
        return world.attackWith(0);
    }
    world.attackWith(_id);
}

// --- XShortcutLayer ----------------------------------------------------------------------------------------------

XShortcutLayer* XShortcutLayer::create() {
    return createScreen<XShortcutLayer>();
}

XShortcutLayer::XShortcutLayer() {
    instance = this;
    listen(&XShortcutLayer::recv_shortcut_init);
    // Takes no data from the event; the groups are rebuilt from the caches, as they are after the
    // layout message.
    listen("event_equip_skill", [this](void*) { refreshGroups(); });
}

XShortcutLayer::~XShortcutLayer() {
    // A newer layer may already have registered itself, and its pointer must survive the end of
    // this one.
    if (instance == this) instance = nullptr;
    if (XHooking::setupHpPotion) XHooking::setupHpPotion = nullptr;
}

bool XShortcutLayer::init() {
    XControl::init();  // NOLINT(bugprone-parent-virtual-call): takes no touches of its own layer
    loadHudSheets();
    setContentSize({307, 307});
    for (int slot = 1; slot <= kShortcutSlots; ++slot) {
        // Three slots share a pair of frames: slot 7 gives (7 - 1) / 3 = 2, the third pair.
        const auto& frames = kRingFrames[static_cast<std::size_t>((slot - 1) / 3)];
        auto* item = XShortcutItem::create();
        item->setup(frames.normal, frames.pressed, slot);
        item->setPosition(kSlotPlaces[(slot - 1) % 3]);
        // Slots stay hidden until `setup` has a layout or a group to show.
        item->setVisible(false);
        addChild(item, 1);
        _items[static_cast<std::size_t>(slot - 1)] = item;
    }
    for (std::size_t i = 0; i < _markers.size(); ++i) {
        _markers[i] = addPicture("data/skill/posgroup1.png", kMarkerPlaces[i], 2);
        _markers[i]->setVisible(false);
    }
    _hint = addPicture("data/skill/slidertips.png", {190, 0}, 2);
    _hint->setVisible(false);
    _hp = addButton({"data/skill/hp1.png", "data/skill/hp2.png"}, {220, 10}, &XShortcutLayer::onButtonHp);
    _hpIcon = engine::Sprite::create();
    _hpIcon->setAnchorPoint({0, 0});
    _hpIcon->setPosition({2, 12});
    _hpIcon->setScale(0.78f);
    _hp->addChild(_hpIcon, 1);
    _hpSweep = sweepOver(_hp, {0, 0}, 100);
    // Captures no layer and goes through `instance`, so a call with no live layer does nothing.
    XHooking::setupHpPotion = [](int typeId) {
        if (instance) instance->setupHpTypeID(typeId);
    };
    // Picks the first potion by the same rules as later changes, hiding the button when none is
    // held.
    setupHpTypeID(_showHPTypeID);
    scheduleUpdate();
    return true;
}

void XShortcutLayer::recv_shortcut_init(const proto::m_shortcut_init_toc&) {
    refreshGroups();
}

// Counts the learned skills of the role's category that are of the placeable kind, derives the
// number of groups from that, and fills the current group again even if its number stays the same,
// because the slots' contents may have changed.
void XShortcutLayer::refreshGroups() {
    const auto& role = XRoleCache::Instance()->_role;
    auto* tree = data::XSkillTreeXml::Instance();
    int placeable = 0;
    for (int id : tree->categorySkills(role.m_attr.m_category)) {
        const auto* learned = XSkillCache::Instance()->skillInfo(id);
        if (!learned) continue;
        const auto* data = tree->skillTreeData(id, learned->m_level);
        if (data && data->kind == kPlaceableKind) ++placeable;
    }
    _groupCount = shortcutGroupCount(placeable);
    _hint->setVisible(_groupCount > 1);
    // The count can fall, for example with another category, and the group on show may no longer
    // exist.
    if (_group > _groupCount) _group = 1;
    setup(_group);
}

// Shows one group. `group` counts from 1 and must have slots in `_items`, because it is turned
// into indices without a check.
void XShortcutLayer::setup(int group) {
    _group = group;
    // All slots are emptied first, so one that the layout no longer names does not keep its old
    // skill. If the layout names a slot twice, the later entry wins.
    for (auto* item : _items) {
        item->setVisible(false);
        item->setSetting(ShortcutNone, 0);
    }
    if (const auto* layout = XShortcutCache::Instance()->layout()) {
        for (const auto& entry : layout->m_shortcuts) {
            // A slot outside 1..9 in the server's layout has no button.
            if (entry.m_slot < 1 || entry.m_slot > kShortcutSlots || !slotInGroup(entry.m_slot, group)) continue;
            auto* item = _items[static_cast<std::size_t>(entry.m_slot - 1)];
            item->setVisible(true);
            item->setSetting(entry.m_kind, entry.m_skill_id);
        }
    }
    // With several groups the whole group is shown, empty slots included: group 2 shows slots 4 to
    // 6. With a single group only the slots named by the layout appear.
    if (_groupCount > 1) {
        for (int slot = 3 * group - 2; slot <= 3 * group; ++slot)
            _items[static_cast<std::size_t>(slot - 1)]->setVisible(true);
    }
    for (int i = 0; i < 3; ++i) {
        auto* marker = _markers[static_cast<std::size_t>(i)];
        // Two groups light the first two markers and three light them all; a single group shows
        // none.
        marker->setVisible(_groupCount > 1 && i < _groupCount);
        marker->setTexture(i + 1 == group ? "data/skill/posgroup2.png" : "data/skill/posgroup1.png");
    }
}

// Chooses the potion on the button: the requested type if the bag holds it, otherwise the first
// one held when `hpItems` is walked from its last entry back. With none held the type becomes 0
// and the button hides.
void XShortcutLayer::setupHpTypeID(int typeId) {
    auto* bag = items::XBagCache::Instance();
    auto* items = data::XItemXml::Instance();
    int shown = 0;
    if (typeId != 0 && bag->GetGoodsAmountByTypeId(typeId) > 0) {
        shown = typeId;
    } else {
        for (auto it = items->hpItems.rbegin(); it != items->hpItems.rend(); ++it) {
            if (bag->GetGoodsAmountByTypeId(it->second) > 0) {
                shown = it->second;
                break;
            }
        }
    }
    _showHPTypeID = shown;
    const auto* item = items->getData(shown);
    const bool visible = shown != 0 && item;
    _hp->setVisible(visible);
    if (!visible) return;
    _hpIcon->setSpriteFrame("data_uiframe_item_" + item->ico + ".png");
    // The limit is inclusive: inside a dungeon a potion with `cd` 8999 is grey and one with 9000
    // is not. The shade is worked out only when this method runs.
    const bool slowInDungeon = XHudWorld::current().inDungeon() && item->cd <= kDungeonCooldown;
    setGrey(_hpIcon, slowInDungeon);
}

engine::Node* XShortcutLayer::subPanel() const {
    return _hp;
}

void XShortcutLayer::onButtonHp() {
    const auto& base = XRoleCache::Instance()->_role.m_base;
    auto& world = XHudWorld::current();
    // A dead or locked role is refused silently; the two refusals below tell the player why.
    if (base.m_status == kDeadState || world.actionLocked()) return;
    if (base.m_hp >= base.m_max_hp) return toast(kHpFull);
    if (world.mapKind() == kArenaMapKind) return toast(kArenaNoPotion);
    items::XBagCache::Instance()->useHp(_showHPTypeID, false);
}

XSkillTipsLayer::XSkillTipsLayer() {
    // `XShortcutLayer::update` closes the panel by this tag and keeps no pointer to it.
    setTag(kTag);
}

bool XSkillTipsLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/skill/tips.png");
    _showPos = PANEL_POS_CENTER;
    return true;
}

void XShortcutLayer::armSkillTutorial(int monsterType) {
    // The insert fails for a monster type seen before, so each type arms the hint once in the life
    // of this layer.
    if (!_hintedMonsters.insert(monsterType).second) return;
    _tutorialPending = true;
    _tutorialMonster = monsterType;
}

void XShortcutLayer::update(float dt) {
    _hpSweep->setPercentage(items::XBagCache::Instance()->GetCoolTimePerByEffectType(kPotionEffect));
    if (!_tutorialPending || _tutorialMonster < 1) return;
    const auto& tutorial = data::XGameConfigXml::Instance()->skillTutorial;
    // The clock stands at 0 when a hint begins, so this block opens the panel once, before `dt` is
    // added. In a dungeon nothing is opened, but the clock still runs out.
    if (_tutorialClock < kFirstFrame && !XHudWorld::current().inDungeon()) {
        const bool hinted = _tutorialMonster == tutorial.monsterid1 || _tutorialMonster == tutorial.monsterid2 ||
                            _tutorialMonster == tutorial.monsterid3;
        nav::clearTutorialTips();
        if (hinted) {
            auto* tips = createScreen<XSkillTipsLayer>();
            tips->show();
        }
    }
    _tutorialClock += dt;
    if (_tutorialClock > kSkillHintSeconds) {
        LayerManager::Instance()->closePanel(XSkillTipsLayer::kTag);
        nav::clearTutorialTips();
        _tutorialPending = false;
        _tutorialMonster = 0;
        // Back to 0 so that the next armed monster gets its own first frame.
        _tutorialClock = 0;
    }
}

bool XShortcutLayer::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    const auto local = convertToNodeSpace(touch->getLocation());
    if (local.x < 0 || local.y < 0 || local.x > getContentSize().width || local.y > getContentSize().height)
        return false;
    // Each new touch may turn the group once.
    _latch = false;
    _listener->setSwallowTouches(false);
    return true;
}

void XShortcutLayer::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    if (_latch) return;
    // The slots lie on an arc around this point, just right of the layer's 307 width. Seen from
    // it, points inside the layer keep an angle between a quarter and a half turn, so `atan2` does
    // not jump there.
    const engine::Vec2 pivot{320, 0};
    const auto from = convertToNodeSpace(touch->getPreviousLocation());
    const auto to = convertToNodeSpace(touch->getLocation());
    // The turn since the previous touch event, not since the start: moving from (120, 0) to (120,
    // 10) gives about -0.05, past the limit of 0.02, and `nextGroup` receives true.
    const float angle = std::atan2(to.y - pivot.y, to.x - pivot.x) - std::atan2(from.y - pivot.y, from.x - pivot.x);
    if (angle > -0.02f && angle < 0.02f) {
        _listener->setSwallowTouches(false);
        return;
    }
    const int group = nextGroup(_group, _groupCount, angle < -0.02f);
    // Further movement of the same touch is ignored, otherwise one long swipe would run through
    // several groups.
    _latch = true;
    _listener->setSwallowTouches(true);
    setup(group);
}

void XShortcutLayer::ccxTouchEnded(engine::Touch*, engine::Event*) {
    _latch = false;
}
