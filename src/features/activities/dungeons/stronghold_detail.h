#pragma once

#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "ui/panel.h"

// The dialog of one stronghold of the story map: its easy and expert dungeons on two tabs, with the stamina cost,
// the attempts left, the stars, the enemies, the fixed and random drops, the clears left until the guaranteed drop,
// the attack mark and the sweep cool-down. Every rule that gates a fight or a sweep is tried here before anything
// is sent.

class XRichEdit;

namespace items {
class XBagItem4;
}

namespace proto {
class m_jh_fb_enter_toc;
class m_jh_fb_sao_dang_toc;
}  // namespace proto

namespace activities {

class XJHLLInfo : public XPanel {
public:
    static constexpr PanelTag kTag = 13102;
    static XJHLLInfo* create();
    XJHLLInfo();
    ~XJHLLInfo() override;
    bool init() override;
    void refresh() override;

    void setGoodsInfo(int stronghold, int unused);
    void onButtonEasy();
    void onButtonHard();
    void onButtonFight();
    void onButtonSaoDang();
    void OnButtonClickEquips();
    void send_jh_fb_enter(int dungeonId);
    void saoDang(int dungeonId);
    void recv_jh_fb_sao_dang(const proto::m_jh_fb_sao_dang_toc& reply);
    /// An enter request the server refused: Fight may be pressed again.
    void recv_jh_fb_enter(const proto::m_jh_fb_enter_toc& reply);
    void updataCD();

    int current() const { return _current; }
    int easy() const { return _easy; }
    int expert() const { return _expert; }
    int attempts() const { return _attempts; }
    int cooldown() const { return _cooldown; }
    bool fightPending() const { return _fightPending; }
    bool guaranteed() const { return _guaranteed; }
    XTabButton* expertTab() const { return _hardTab; }
    XButton* sweepButton() const { return _sweep; }
    int starsShown() const;
    std::string attemptsText() const;
    std::string cooldownText() const;
    bool cooldownShown() const;
    std::string dropsLeftText() const;

private:
    void showDungeon(int dungeonId, XTabButton* tab);
    /// The stamina test of a fight or sweep: true when enough, else the potion box or the stamina purchase.
    bool staminaEnough(int cost);
    /// The reset offer or the toast when no attempts are left; true when the request goes on.
    bool attemptsAllow();

    int _current = 0;
    int _easy = 0;
    int _expert = 0;
    int _attempts = 0;
    int _cooldown = 0;
    bool _guaranteed = false;
    bool _fightPending = false;

    XTextNode* _title = nullptr;
    engine::Ptr<XTabButtonGroup> _group;
    XTabButton* _easyTab = nullptr;
    XTabButton* _hardTab = nullptr;
    XButton* _sweep = nullptr;
    XTextNode* _stamina = nullptr;
    engine::Sprite* _stars[3] = {nullptr, nullptr, nullptr};
    XTextNode* _cost = nullptr;
    XTextNode* _count = nullptr;
    XRichEdit* _enemies = nullptr;
    XRichEdit* _attributes = nullptr;
    items::XBagItem4* _exp = nullptr;
    items::XBagItem4* _silver = nullptr;
    CCXList* _randomDrops = nullptr;
    engine::Sprite* _dropPicture = nullptr;
    XTextNode* _dropLabel = nullptr;
    XTextNode* _cooldownLabel = nullptr;
    engine::Sprite* _attack = nullptr;
};

}  // namespace activities
