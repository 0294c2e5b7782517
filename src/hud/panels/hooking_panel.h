#pragma once

#include <functional>
#include <vector>

#include "ui/panel.h"

class XCheckBox;
class XEditBox;

// One skill cell of the auto-battle settings and of its skill picker: frame, icon, badge, type plate and name.
class XHookingItem : public XControl {
public:
    static XHookingItem* create();
    bool init() override;
    void setup(int skillId, int slot, int badge);
    int skillId() const { return _skillId; }
    int slot() const { return _slot; }
    std::function<void(XHookingItem*)> onClick;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    int _skillId = 0;
    int _slot = 0;
    engine::Vec2 _down{-1, -1};
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _badge = nullptr;
    engine::Sprite* _type = nullptr;
    XTextNode* _attr = nullptr;
    XTextNode* _name = nullptr;
};

// The skill picker above the auto-battle settings: the first nine learned skills that auto-battle may cast.
class XEquipHookSkill : public XPanel {
public:
    static constexpr PanelTag kTag = 18003;
    XEquipHookSkill() { setTag(kTag); }
    bool init() override;
    void setup(int slot, const std::vector<int>& current, std::function<void(int, int)> onChoose);
    void onHookingItem(XHookingItem* item);

private:
    std::vector<XHookingItem*> _cells;
    int _slot = 0;
    std::function<void(int, int)> _onChoose;
};

// The auto-battle settings: which drops are picked up, how far monsters are sought, the HP potion rule and the six
// skills cast in order. It edits a working copy and writes it to the player settings only on Save; Start switches
// auto-battle on with what was saved before.
class XHooking : public XPanel {
public:
    static constexpr PanelTag kTag = 18002;

    static XHooking* create();
    XHooking() { setTag(kTag); }
    bool init() override;
    void reset();
    void close() override;
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void onButtonEquip();
    void onButtonGeneral();
    void onButtonBlood();
    void onHookingItem(XHookingItem* item);
    void onEquipHookSkill(int skillId, int slot);
    void onButtonSave();
    void onButtonHook();
    void onButtonHelp();

    /// The working copy.
    struct Working {
        bool pickEquip = false;
        int equipQuality = 0;
        bool pickGeneral = false;
        int generalQuality = 0;
        bool inScreen = true;
        bool useHp = false;
        int hpPercent = 0;
        int hpType = 0;
        bool autoSkill = false;
        std::vector<int> skills;
    };
    const Working& working() const { return _working; }

    /// Shows the chosen potion on the shortcut bar's HP button; the HUD sets it while its bar exists.
    static inline std::function<void(int)> setupHpPotion;

private:
    void buildChecks();
    void showQuality(XButton* button, int quality);
    void showPotion();
    void openQualityMenu(engine::Vec2 at, bool equip);
    XCheckBox* addCheck(engine::Vec2 at, const char* off, const char* on, std::function<void()> toggle);

    Working _working;
    XCheckBox* _pickEquip = nullptr;
    XCheckBox* _pickGeneral = nullptr;
    XCheckBox* _inScreen = nullptr;
    XCheckBox* _inMap = nullptr;
    XCheckBox* _useHp = nullptr;
    XCheckBox* _autoSkill = nullptr;
    XButton* _equipQuality = nullptr;
    XButton* _generalQuality = nullptr;
    XButton* _potion = nullptr;
    XEditBox* _percent = nullptr;
    std::vector<XHookingItem*> _slots;
};
