#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hud/widgets/role_head_rules.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "ui/layer.h"

namespace engine {
class Label;
class ProgressTimer;
}  // namespace engine
namespace proto {
class m_role2_pkmodemodify_toc;
}

// The role head in the HUD's top-left corner: the player's head with its experience ring, level, name, HP, MP and
// energy bars, battle power, buffs, the PK-mode and country buttons, the network mark and the red dot of waiting
// rewards; to its right the head, level, name, HP and buffs of the current target. Touching the head opens the main
// menu. The HUD calls `reset` when the role changes and `UpdateWidget` every frame.
class XRoleheadLayer : public XLayer {
public:
    static constexpr int kTag = 12080;
    /// The live widget; null outside the game scene.
    static inline XRoleheadLayer* instance = nullptr;

    static XRoleheadLayer* create();
    XRoleheadLayer();
    ~XRoleheadLayer() override;
    bool init() override;

    void reset();
    void UpdateWidget(float dt);
    void updateTips();
    void showTips() { updateTips(); }
    void setCountryBlink(bool on, bool chat);
    void SetTargetVisible(bool visible);
    void SetPetVisible(bool) {}
    void recv_role2_pkmodemodify(const proto::m_role2_pkmodemodify_toc& reply);
    void onButtonRole();
    void onButtonCountry();
    /// The menu of actions on the target, when it is another role and the friend gate is open.
    void onButtonTarget();

    /// Set before `reset` when the next battle-power change should play its big effect.
    bool _scoreEffect = false;
    /// Plays the big battle-power effect from the old value to the new one; the HUD gives it the top layer's.
    std::function<void(int oldValue, int newValue)> _playScoreEffect;
    const XExpRing& ring() const { return _ring; }
    /// The touch area over the target's head.
    XButton* targetTouch() const { return _targetTouch; }
    /// A bar and the figure drawn on it.
    struct Bar {
        engine::ProgressTimer* bar;
        XTextNode* figure;
    };
    /// The own HP, MP and energy bars and the target's HP bar, for the checks of the layout.
    std::vector<Bar> bars() const {
        return {{_hp, _hpText}, {_mp, _mpText}, {_energy, _energyText}, {_targetHp, _targetHpText}};
    }
    XButton* pkModeButton() const { return _pkMode; }
    engine::Node* countryButton() const;
    engine::Node* powerGlow() const { return _powerGlow; }
    engine::Node* powerFigure() const { return _score; }
    /// The battle power that the head shows, or is counting to.
    int shownScore() const { return _shownScore; }

private:
    void buildOwn();
    void buildTarget();
    void addPowerGlow();
    void prossAction(float dt);
    /// Counts the battle power on the head to the new value, after the big effect when it is armed.
    void showScore(int score);
    void showBar(engine::ProgressTimer* bar, XTextNode* text, std::int64_t value, std::int64_t max);
    void showTarget(const struct XHudTarget& target);
    void fitTargetBeforeIcons();

    // The target shown now, for its menu.
    int _targetKind = 0;
    int _targetRoleId = 0;
    int _targetHeadId = 0;
    int _targetCareer = 0;
    std::string _targetNameShown;

    XExpRing _ring;
    int _targetLevel = 0;
    double _targetExp = 0;
    double _neededExp = 0;
    bool _firstReset = true;
    bool _chatBlink = false;
    int _shownScore = 0;
    int _scoreFrom = 0;
    float _scoreElapsed = 0;

    engine::ProgressTimer* _expRing = nullptr;
    engine::Sprite* _head = nullptr;
    engine::Sprite* _dot = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _name = nullptr;
    engine::Node* _buffs = nullptr;
    engine::ProgressTimer* _hp = nullptr;
    XTextNode* _hpText = nullptr;
    engine::ProgressTimer* _mp = nullptr;
    XTextNode* _mpText = nullptr;
    engine::ProgressTimer* _energy = nullptr;
    XTextNode* _energyText = nullptr;
    engine::Sprite* _wifi = nullptr;
    engine::Label* _score = nullptr;
    engine::Sprite* _powerGlow = nullptr;
    XAniButton* _country = nullptr;
    XButton* _pkMode = nullptr;

    engine::Node* _target = nullptr;
    engine::Sprite* _targetFrame = nullptr;
    engine::Sprite* _targetTrack = nullptr;
    bool _targetFitted = false;
    float _targetNameRoom = 0;
    XButton* _targetTouch = nullptr;
    engine::Sprite* _targetHead = nullptr;
    XTextNode* _targetLevelText = nullptr;
    XTextNode* _targetName = nullptr;
    engine::ProgressTimer* _targetHp = nullptr;
    XTextNode* _targetHpText = nullptr;
};
