#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/growth/p_role_vip.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_role.h"

// The client's model of the player's own role: the record sent at role login, the VIP record, a few values that
// other screens park here, the HUD's red-dot flags and the goods chosen for equipment boosting. The server keeps it
// current with the level-up, base-reload, attribute-change and VIP messages. Main thread only.

namespace proto {
class m_login_role_toc;
class m_role2_levelup_toc;
class m_role2_base_reload_toc;
class m_role2_attr_change_toc;
class p_role_attr_change;
class m_system_reward_online_reward_panel_toc;
}  // namespace proto

/// The unit whose damage number an attribute change shows.
enum class XDamageTarget { OwnCharacter, OtherRole, Monster };

/// Which money an attribute change stored, for the bag's copy of it.
enum class XMoneyKind { Gold, GoldBind, Silver, SilverBind };

/// What the own-role cache asks of the world and the HUD. The game fills it at launch; every call that finds
/// nothing to act on (no own character, no role-head widget) does nothing.
class XRoleCacheEvents {
public:
    virtual ~XRoleCacheEvents() = default;

    /// After a role login: the tutorial state becomes 3 when `skipTutorial`, and its current tip goes in any case.
    virtual void roleLoaded(bool /*skipTutorial*/) {}
    /// A damage number at the unit's map position, 85 above it (fight type 2 for a role, 1 for a monster), when
    /// the unit is on the map.
    virtual void showDamage(XDamageTarget /*target*/, int /*unitId*/, int /*amount*/) {}
    virtual bool hasOwnCharacter() const { return false; }
    /// MyCharacter::addExpEffect.
    virtual void addExpEffect(int /*gain*/) {}
    /// MyCharacter::addHpEffect, before the new HP is stored.
    virtual void addHpEffect(int /*delta*/) {}
    /// MyCharacter::delHpEffect and XRole::updateSmallHpPct, after it is stored.
    virtual void hpStored(int /*hp*/, int /*maxHp*/) {}
    /// The HUD and world part of the level-up sequence: the daily-activity windows, the HUD's widgets, the full-screen
    /// and own-character effects, the task tip, the PK-mode panel and the new-function notice, in that order.
    virtual void levelUpShown(int /*level*/) {}
    /// Refreshes the role-head widget when it exists; `scoreChanged` first arms its combat-power effect.
    virtual void refreshRoleHead(bool /*scoreChanged*/) {}
    /// XRoleheadLayer::showTips and XIconLinksLayer::updateIAPTips.
    virtual void refreshVipTips() {}
    /// The bag's copy of a money value (XBagCache::setGold and its kin).
    virtual void moneyStored(XMoneyKind /*kind*/, int /*value*/) {}
    /// An amount of silver as the game writes it (XGame::formatSilver).
    virtual std::string formatSilver(long long amount) const { return std::to_string(amount); }
    /// The bag's copy of the goods with that id.
    virtual std::optional<proto::p_goods> bagGoods(int /*goodsId*/) const { return std::nullopt; }
    /// The summed weight of the goods (XBagCache::GetEquipsWeight).
    virtual int equipsWeight(const std::vector<proto::p_goods>& goods) const;
};

class XRoleCache {
public:
    static XRoleCache* Instance();

    XRoleCache(const XRoleCache&) = delete;
    XRoleCache& operator=(const XRoleCache&) = delete;

    /// Installs the world's and the HUD's side; nullptr leaves none.
    void setEvents(XRoleCacheEvents* events);

    /// Sets `_tipRechargeIcon` and clears every other tip flag.
    void reset();
    /// The role record of the role-login reply.
    void SetRoleData(const proto::m_login_role_toc& message);
    void recv_role2_levelup(const proto::m_role2_levelup_toc& message);
    void recv_role2_base_reload(const proto::m_role2_base_reload_toc& message);
    void recv_role2_attr_change(const proto::m_role2_attr_change_toc& message);
    /// Recomputes `_tipVipReward` from `_vip` and the VIP table.
    void updataVipTips();
    /// Redraws the role head's red dots from the flags (XRoleheadLayer::showTips).
    void refreshTips() const;
    /// True when wearing the goods would make its equipment group heavier than `m_load_weight`.
    bool IsRoleTooWeight(const proto::p_goods& goods, bool wornGroup) const;

    proto::p_role _role;
    proto::p_role_vip _vip;
    int _pkModeBeforeEscort = 0;
    int _shenmiRefreshCount = 0;
    int _shenmiState = 0;
    std::string _stallName;
    /// The 35th field of the own map record: above 0, the role may travel only to open-country and guild maps.
    int _travelLock = 0;
    boost::intrusive_ptr<proto::m_system_reward_online_reward_panel_toc> _onlineRewardPanel;

    bool _tipRechargeIcon = true;
    bool _tipRechargeReward = false;
    bool _tipVipReward = false;
    bool _tipDraw = false;
    bool _tipLevelGift = false;
    bool _tipSignIn = false;
    bool _tipStamina = false;
    bool _tipOnlineReward = false;
    bool _tipFamilyApply = false;
    bool _tipPhoneInviteReward = false;
    bool _tipPhoneBindReward = false;
    bool _tipPhoneReceiveReward = false;
    bool _tipWorldBoss = false;
    bool _tipArena = false;
    bool _tipMaid = false;
    bool _tipFriendMaid = false;
    bool _tipMeditation = false;
    bool _tipEscortBlink = false;
    bool _tipEscortOpen = false;
    /// One unseen-lines flag per chat channel 0 to 5.
    std::array<bool, 6> _tipChat{};
    bool _tipShare = false;
    bool _tipShareReward = false;

    proto::p_goods _boostGoods;

private:
    XRoleCache();
    ~XRoleCache();

    void applyChange(const proto::p_role_attr_change& change, bool& headRefresh, bool& scoreChanged,
                     bool& moneyChanged);
    void applyMoney(int kind, int value);
    void runLevelUp(int level);
    XRoleCacheEvents& events() const;

    XRoleCacheEvents* _events = nullptr;
};
