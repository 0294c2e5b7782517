#pragma once

#include <array>
#include <set>

#include "hud/widgets/shortcut_cache.h"
#include "ui/layer.h"

namespace engine {
class ProgressTimer;
}
namespace proto {
class m_shortcut_init_toc;
}

// The skill bar in the HUD's bottom-right corner: nine slots shown three at a time on a wheel of up to three groups,
// each with its cooldown sweep, and an HP-potion button with its own cooldown. A tap on a slot casts its skill.

/// One slot button of the bar.
class XShortcutItem : public XControl {
public:
    static XShortcutItem* create();
    bool init() override;
    void setup(const std::string& frame, const std::string& pressed, int slot);
    void setSetting(int kind, int id);
    void update(float dt) override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int kind() const { return _kind; }
    int id() const { return _id; }
    float sweep() const;
    bool grey() const { return _grey; }
    XTextNode* label() const { return _label; }

private:
    int _kind = ShortcutNone;
    int _id = 0;
    int _slot = 0;
    engine::ProgressTimer* _sweep = nullptr;
    engine::Sprite* _base = nullptr;
    engine::Sprite* _frame = nullptr;
    engine::Sprite* _highlight = nullptr;
    engine::Sprite* _icon = nullptr;
    XTextNode* _label = nullptr;
    bool _grey = false;
    float _lastPercent = 0;
    engine::Vec2 _start{-1, -1};
};

class XShortcutLayer : public XLayer {
public:
    /// The live bar; null outside the game scene.
    static inline XShortcutLayer* instance = nullptr;
    /// The item type on the HP button; 0 for none.
    static inline int _showHPTypeID = 0;

    static XShortcutLayer* create();
    XShortcutLayer();
    ~XShortcutLayer() override;
    bool init() override;

    void recv_shortcut_init(const proto::m_shortcut_init_toc& message);
    /// Recounts the placeable skills and shows the current group again.
    void refreshGroups();
    void setup(int group);
    void setupHpTypeID(int typeId);
    void onButtonHp();
    /// A monster of the skill tutorial came into sight: the next frames show the skill hint for a while, once for
    /// each such monster type while the bar lives (monsters come back again and again).
    void armSkillTutorial(int monsterType);
    void update(float dt) override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

    int groupCount() const { return _groupCount; }
    int currentGroup() const { return _group; }
    XShortcutItem* item(int slot) const { return _items[static_cast<std::size_t>(slot - 1)]; }
    XButton* hpButton() const { return _hp; }
    /// The part that the arena screens hide: the HP button.
    engine::Node* subPanel() const;
    bool skillTutorialPending() const { return _tutorialPending; }

private:
    std::array<XShortcutItem*, kShortcutSlots> _items{};
    std::array<engine::Sprite*, 3> _markers{};
    int _groupCount = 1;
    int _group = 1;
    bool _latch = false;
    XButton* _hp = nullptr;
    engine::Sprite* _hpIcon = nullptr;
    engine::ProgressTimer* _hpSweep = nullptr;
    engine::Sprite* _hint = nullptr;
    bool _tutorialPending = false;
    int _tutorialMonster = 0;
    float _tutorialClock = 0;
    std::set<int> _hintedMonsters;
};
