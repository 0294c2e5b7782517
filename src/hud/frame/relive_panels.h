#pragma once

#include <string>

#include "hud/frame/relive_open.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_fight_info_toc.h"
#include "protocol/messages/role/m_role2_relive_toc.h"
#include "ui/panel.h"

// The panels that open when the own role dies: the ordinary one (revive on the spot for gold, or at home, with a
// countdown that revives at home by itself), the world boss's (the same with the fight's progress and no home
// option) and the escort's (a countdown only). The first two close on the revive reply; after an ordinary revive the
// player who made the kill goes on the black list.

namespace proto {
class m_role2_relive_toc;
class m_world_boss_fb_fight_info_toc;
}  // namespace proto

class XRichEdit;
class XTextNode;
class XLabel;

/// What a revive request asks for.
enum XReliveKind : int { XRelive_Spot = 1, XRelive_Home = 3, XRelive_WorldBossEnd = 6 };

class XReliveLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 10018;
    XReliveLayer();
    bool init() override;
    void setKiller(int killerId, int killerKind, const std::string& killerName);
    void send_role2_relive(int kind);
    void updateInfo(float dt);
    void onButtonClickReviveLocal();
    virtual void onButtonClickReviveHome();
    void send_friend_black();
    virtual void recv_role2_relive(const proto::m_role2_relive_toc& reply);

    int secondsLeft() const { return _seconds; }
    bool ticking() const { return _ticking; }
    const std::string& killerText() const { return _killerText; }

protected:
    /// The countdown's start and the kind it revives with at 0.
    virtual int countdownStart() const;
    virtual int countdownKind() const { return XRelive_Home; }
    virtual int spotCost() const;
    virtual bool bossPanel() const { return false; }
    void buildCommon(float killerHeight, float killerY);
    void stopCountdown();

    int _seconds = 0;
    bool _ticking = false;
    int _killerId = 0;
    int _killerKind = 0;
    std::string _killerName;
    std::string _killerText;
    XRichEdit* _killerLine = nullptr;
    XTextNode* _countdown = nullptr;
};

class XFYZQReliveLayer : public XReliveLayer {
public:
    static constexpr PanelTag kTag = 10019;
    XFYZQReliveLayer();
    bool init() override;
    void onButtonClickReviveHome() override {}
    void recv_role2_relive(const proto::m_role2_relive_toc& reply) override;
    void recv_world_boss_fb_fight_info(const proto::m_world_boss_fb_fight_info_toc& info);

protected:
    int countdownStart() const override;
    int countdownKind() const override { return XRelive_WorldBossEnd; }
    int spotCost() const override;
    bool bossPanel() const override { return true; }

private:
    XRichEdit* _progress = nullptr;
};

class XYaBiaoReliveLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 10020;
    XYaBiaoReliveLayer();
    bool init() override;
    void updateInfo(float dt);
    int secondsLeft() const { return _seconds; }

private:
    int _seconds = 0;
    XLabel* _label = nullptr;
};
