/*
 * Holds the own role's record, applies server messages to it and starts the toasts, chat lines,
 * event calls and follow-up requests that a change calls for. SetRoleData fills the record at
 * login; later messages overwrite parts of it, with single attributes going through applyChange,
 * which hands balances to applyMoney and a new level to runLevelUp. Screen work leaves through an
 * XRoleCacheEvents object, or a shared default one when none is set. Head and money refreshes are
 * gathered over one message and sent after its last change. The same class keeps the tip flags and
 * works out whether a goods would overload the role.
 */
#include "features/character/role_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/maid_tables.h"
#include "data/table_context.h"
#include "features/family/family/family_cache.h"
#include "features/services/game_services.h"
#include "features/social/chat/chat_manager.h"
#include "foundation/message_dispatcher.h"
#include "foundation/saturating.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_tos.h"
#include "protocol/messages/login_system/m_system_reward_tili_panel_tos.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_tos.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_tos.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_role_attr.h"
#include "protocol/messages/shared_records/p_role_base.h"
#include "protocol/messages/shop/m_shop_draw_info_tos.h"

namespace {

// Attribute-change kinds with work or marks of their own.
constexpr int kKindMaxHp = 14;
constexpr int kKindMaxMp = 15;
constexpr int kKindLoadWeight = 16;
constexpr int kKindExp = 30;
constexpr int kKindNextLevelExp = 31;
constexpr int kKindLevel = 32;
constexpr int kKindHp = 33;
constexpr int kKindMp = 34;
// The four money kinds must stay consecutive and in this order, because applyMoney subtracts
// kKindGold to get a table index.
constexpr int kKindGold = 35;
constexpr int kKindGoldBind = 36;
constexpr int kKindSilver = 37;
constexpr int kKindSilverBind = 38;
constexpr int kKindEnergy = 39;
constexpr int kKindEnergyStamp = 40;
constexpr int kKindHpBagStore = 41;
constexpr int kKindHpBagStamp = 42;
constexpr int kKindDouqi = 43;
constexpr int kKindScore = 44;
constexpr int kKindMaxEnergy = 47;
constexpr int kKindFamilyDevote = 48;
constexpr int kKindDamage = 49;
constexpr int kKindGoldRelive = 50;
constexpr int kKindFaction = 51;
constexpr int kKindCountryChanges = 52;
constexpr int kKindLoopTasks = 53;
constexpr int kKindShenmiRefresh = 55;
constexpr int kKindShenmiState = 56;
constexpr int kKindBusyState = 57;
constexpr int kKindCountryCollect = 58;
constexpr int kKindCountryValue = 59;

// Texts.
constexpr int kTextGain = 11000980;
constexpr int kTextLoss = 11000981;
constexpr int kTextExp = 17000040;
constexpr int kTextGold = 11001011;
constexpr int kTextGoldBind = 11001010;
constexpr int kTextSilverGain = 11000984;
constexpr int kTextSilverLoss = 11000985;
constexpr int kTextSilver = 11000983;
constexpr int kTextSilverBind = 11000982;
constexpr int kTextEnergyFull = 11000386;
constexpr int kTextEnergyGain = 11000131;
constexpr int kTextMaidGrid = 11000694;
constexpr int kTextFamilyDevote = 11000732;
constexpr int kTextBusyStateBase = 11005333;

// The energy toast is held to the length of the text box it was always written into.
constexpr std::size_t kEnergyToastLength = 62;

// Kinds 1 to 13 are the fighting attributes of the base record in field order.
constexpr int proto::p_role_base::*kFightAttributes[] = {
    &proto::p_role_base::m_attack,
    &proto::p_role_base::m_defense,
    &proto::p_role_base::m_neigong_attack,
    &proto::p_role_base::m_neigong_defense,
    &proto::p_role_base::m_critical,
    &proto::p_role_base::m_hit,
    &proto::p_role_base::m_miss,
    &proto::p_role_base::m_ren_xing,
    &proto::p_role_base::m_move_speed,
    &proto::p_role_base::m_attack_speed,
    &proto::p_role_base::m_hp_recover_speed,
    &proto::p_role_base::m_mp_recover_speed,
    &proto::p_role_base::m_zi_zhi,
};

XRoleCacheEvents g_noEvents;

// Cuts a text to at most `length` bytes without splitting a UTF-8 character.
std::string cutText(std::string text, std::size_t length) {
    if (text.size() <= length) return text;
    // The byte at `end` is the first one dropped. While it is a continuation byte the cut would
    // fall inside a character, so `end` steps back to the lead byte. With three-byte characters
    // and a limit of 62, 21 characters (63 bytes) are cut at 60, leaving 20 whole ones.
    std::size_t end = length;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
    return text;
}

void chatLine(const std::string& line) {
    XChatManager::Instance()->addSystemMessage(line);
}

// Both conditions must hold, and reaching the exact level or mission id is enough.
bool gateReached(const data::FeatureGate& gate, int level, int mainMission) {
    return level >= gate.level && mainMission >= gate.taskid;
}

}  // namespace

// Adds each entry's m_weight once, with no count multiplied in; an empty list weighs 0.
int XRoleCacheEvents::equipsWeight(const std::vector<proto::p_goods>& goods) const {
    int weight = 0;
    for (const auto& item : goods) weight = sat::add(weight, item.m_weight);
    return weight;
}

// The cache is built on the first call and lives until the program ends, so callers share one
// object and must not delete it.
XRoleCache* XRoleCache::Instance() {
    static XRoleCache cache;
    return &cache;
}

XRoleCache::XRoleCache() {
    reset();
}

XRoleCache::~XRoleCache() = default;

// Only the pointer is kept, without ownership: the object must stay alive until another call
// replaces it. Passing null brings the default object back.
void XRoleCache::setEvents(XRoleCacheEvents* events) {
    _events = events;
}

// Gives a usable object in either case, so the callers in this class need no null test.
XRoleCacheEvents& XRoleCache::events() const {
    return _events ? *_events : g_noEvents;
}

// Sets the tip flags alone; the recharge icon is the one that starts switched on. The role record
// is replaced by SetRoleData instead.
void XRoleCache::reset() {
    _tipRechargeIcon = true;
    _tipRechargeReward = _tipVipReward = _tipDraw = _tipLevelGift = _tipSignIn = _tipStamina = _tipOnlineReward = false;
    _tipFamilyApply = _tipPhoneInviteReward = _tipPhoneBindReward = _tipPhoneReceiveReward = false;
    _tipWorldBoss = _tipArena = _tipMaid = _tipFriendMaid = _tipMeditation = _tipEscortBlink = _tipEscortOpen = false;
    _tipChat.fill(false);
    _tipShare = _tipShareReward = false;
}

void XRoleCache::SetRoleData(const proto::m_login_role_toc& message) {
    _role = message.m_role;
    // Sent after the record is stored, so a handler that reads the cache sees the new role. The
    // argument is true below the tutorial level and false from that level on.
    events().roleLoaded(_role.m_attr.m_level < data::XGameConfigXml::Instance()->openUI.tutorial_level);
}

// Stores the new totals quietly. The toast and the requests that go with a new level start from
// the level kind in applyChange.
void XRoleCache::recv_role2_levelup(const proto::m_role2_levelup_toc& message) {
    _role.m_attr.m_level = message.m_level;
    _role.m_base.m_max_hp = message.m_max_hp;
    _role.m_base.m_max_mp = message.m_max_mp;
    _role.m_attr.m_exp = message.m_exp;
    _role.m_attr.m_next_level_exp = message.m_next_level_exp;
}

void XRoleCache::recv_role2_base_reload(const proto::m_role2_base_reload_toc& message) {
    // Replaces the whole base record, fighting attributes, HP and MP included, while m_attr with
    // its level, experience and money stays as it was.
    _role.m_base = message.m_base;
}

void XRoleCache::recv_role2_attr_change(const proto::m_role2_attr_change_toc& message) {
    // The first damage record is shown whoever the message is for.
    const auto damage = std::find_if(message.m_changes.begin(), message.m_changes.end(),
                                     [](const auto& change) { return change.m_type == kKindDamage; });
    // The three parameters are the target class, the unit id and the amount; a shorter record is
    // passed over before it is indexed.
    if (damage != message.m_changes.end() && damage->m_params.size() >= 3) {
        const auto& params = damage->m_params;
        const int unitId = params[1];
        const int amount = params[2];
        // Class 1 is a role and class 2 a monster. {1, own id, 50} shows 50 on the own character,
        // {1, another id, 50} on another role, and {2, 7, 50} on monster 7. An amount of zero or
        // less shows nothing.
        if (amount > 0 && (params[0] == 1 || params[0] == 2)) {
            XDamageTarget target = XDamageTarget::Monster;
            if (params[0] == 1) {
                target = unitId == _role.m_attr.m_role_id ? XDamageTarget::OwnCharacter : XDamageTarget::OtherRole;
            }
            events().showDamage(target, unitId, amount);
        }
    }
    // Everything below writes to the own record, so a message about another role has to stop here.
    if (message.m_role_id != _role.m_base.m_role_id) return;

    // The flags collect what the whole list needs, so several changes lead to at most one head
    // refresh and one money event. Both go out after the loop, when the record holds its final
    // values.
    bool headRefresh = false;
    bool scoreChanged = false;
    bool moneyChanged = false;
    // Changes apply in message order: a repeated kind ends with its last value, and a later change
    // is judged against what earlier ones stored.
    for (const auto& change : message.m_changes) applyChange(change, headRefresh, scoreChanged, moneyChanged);
    if (headRefresh) events().refreshRoleHead(scoreChanged);
    if (moneyChanged) CMessageDispatcher::Instance()->dispatchMsg("event_money_change", nullptr);
}

void XRoleCache::applyChange(const proto::p_role_attr_change& change, bool& headRefresh, bool& scoreChanged,
                             bool& moneyChanged) {
    auto& base = _role.m_base;
    auto& attr = _role.m_attr;
    const int kind = change.m_type;
    // The integer form serves most kinds. Experience and next-level experience store
    // change.m_value itself, so they are not cut to the int range.
    const int value = features::truncateToInt(change.m_value);
    if (kind >= 1 && kind <= 13) {
        // Kind 1 picks index 0, the attack, and kind 13 picks index 12. The table must keep 13
        // entries in kind order, or a value lands in the wrong field.
        base.*kFightAttributes[kind - 1] = value;
        return;
    }
    switch (kind) {
        case kKindMaxHp:
            base.m_max_hp = value;
            break;
        case kKindMaxMp:
            base.m_max_mp = value;
            break;
        case kKindLoadWeight:
            base.m_load_weight = value;
            break;
        case kKindExp: {
            // The gain is taken against the old total, so it must be worked out before the store
            // below: 100 to 150 reports 50. A total that falls, or a role without its character
            // present, is stored without a chat line or effect.
            const double gain = change.m_value - attr.m_exp;
            if (gain > 0 && events().hasOwnCharacter()) {
                const auto amount = static_cast<std::int64_t>(gain);
                chatLine(features::formatTextId(kTextGain, features::gameServices().text(kTextExp), amount));
                events().addExpEffect(features::truncateToInt(gain));
            }
            attr.m_exp = change.m_value;
            headRefresh = true;
            break;
        }
        case kKindNextLevelExp:
            attr.m_next_level_exp = change.m_value;
            headRefresh = true;
            break;
        case kKindLevel:
            attr.m_level = value;
            // The level is stored first, so whatever runLevelUp calls already finds the new level
            // in the cache.
            runLevelUp(value);
            headRefresh = true;
            break;
        case kKindHp: {
            const bool own = events().hasOwnCharacter();
            // The effect needs the old HP, so it comes before the store: 80 to 65 passes -15.
            // hpStored comes after it and receives the new value with the maximum.
            if (own) events().addHpEffect(sat::sub(value, base.m_hp));
            base.m_hp = value;
            if (own) events().hpStored(base.m_hp, base.m_max_hp);
            headRefresh = true;
            break;
        }
        case kKindMp:
            base.m_mp = value;
            headRefresh = true;
            break;
        case kKindGold:
        case kKindGoldBind:
        case kKindSilver:
        case kKindSilverBind:
            applyMoney(kind, value);
            // Raised even when the balance came out unchanged, since applyMoney stores and reports
            // the value in that case too.
            moneyChanged = true;
            break;
        case kKindEnergy:
            // Only a rise is announced. With 40 stored and a maximum of 100, a value of 55 shows a
            // gain of 15 and a value of 100 shows the full text. The maximum is the stored one, so
            // a kKindMaxEnergy change counts here only if it came earlier in the message.
            if (value > attr.m_cur_energy) {
                if (value >= attr.m_max_energy) {
                    features::toastText(kTextEnergyFull);
                } else {
                    features::gameServices().toast(
                        cutText(features::formatTextId(kTextEnergyGain, sat::sub(value, attr.m_cur_energy)),
                                kEnergyToastLength));
                }
            }
            attr.m_cur_energy = value;
            headRefresh = true;
            break;
        case kKindEnergyStamp:
            attr.m_energy_recover_time_stamp = value;
            break;
        case kKindHpBagStore:
            attr.m_hp_bag_store = value;
            break;
        case kKindHpBagStamp:
            attr.m_hp_bag_recover_time_stamp = value;
            break;
        case kKindDouqi:
            attr.m_douqi = value;
            break;
        case kKindScore:
            base.m_score = value;
            headRefresh = true;
            scoreChanged = true;
            break;
        case kKindMaxEnergy:
            attr.m_max_energy = value;
            headRefresh = true;
            break;
        case kKindFamilyDevote: {
            auto* family = XFamilyCache::Instance()->record();
            // The devotion lives in the family cache, not in the role record; without a family
            // record there is nowhere to store it and the change is dropped.
            if (!family) break;
            // Widened to 64 bits so that the difference of two ints cannot overflow.
            const std::int64_t gain = std::int64_t{value} - family->m_self_info.m_devote;
            if (gain > 0) features::toastText(kTextFamilyDevote, gain);
            family->m_self_info.m_devote = value;
            moneyChanged = true;
            break;
        }
        case kKindGoldRelive:
            attr.m_gold_relive_count = value;
            break;
        case kKindFaction:
            base.m_faction_id = value;
            headRefresh = true;
            break;
        case kKindCountryChanges:
            base.m_country_change_count = value;
            break;
        case kKindLoopTasks:
            base.m_foreach_mission_count = value;
            break;
        case kKindShenmiRefresh:
            // Kept in a member of the cache rather than the role record, yet it raises the same
            // event as a balance change.
            _shenmiRefreshCount = value;
            moneyChanged = true;
            break;
        case kKindShenmiState:
            _shenmiState = value;
            break;
        case kKindBusyState:
            attr.m_busy_state = value;
            // The state picks one of the texts that follow the base id.
            if (value > 0 && value <= std::numeric_limits<int>::max() - kTextBusyStateBase) {
                // State 2 shows text 11005335. The test above keeps the sum within int and leaves
                // state 0 without a toast.
                features::toastText(kTextBusyStateBase + value);
            }
            break;
        case kKindCountryCollect:
            attr.m_country_collect = value;
            break;
        case kKindCountryValue:
            attr.m_country_value = value;
            break;
        default:
            break;  // 17 to 29, 45, 46, 49, 54 and anything unknown
    }
}

// Writes a chat line for the difference, then stores the balance. The kind must be one of the four
// money kinds, as it is used as an index without a check.
void XRoleCache::applyMoney(int kind, int value) {
    auto& attr = _role.m_attr;
    struct Money {
        int proto::p_role_attr::*field;
        int currencyText;
        int gainText;
        int lossText;
        XMoneyKind bagKind;
        bool silver;
    };
    // Entries follow the kinds from kKindGold upward: kind 37 minus 35 gives index 2, the silver
    // entry. A new currency needs its kind and its entry at matching places.
    static constexpr Money kMoneys[] = {
        {&proto::p_role_attr::m_gold, kTextGold, kTextGain, kTextLoss, XMoneyKind::Gold, false},
        {&proto::p_role_attr::m_gold_bind, kTextGoldBind, kTextGain, kTextLoss, XMoneyKind::GoldBind, false},
        {&proto::p_role_attr::m_silver, kTextSilver, kTextSilverGain, kTextSilverLoss, XMoneyKind::Silver, true},
        {&proto::p_role_attr::m_silver_bind, kTextSilverBind, kTextSilverGain, kTextSilverLoss, XMoneyKind::SilverBind,
         true},
    };
    const Money& money = kMoneys[kind - kKindGold];
    // Held in 64 bits so the subtraction below cannot overflow. An equal value writes no chat line
    // but still reaches the store and the event.
    const std::int64_t old = attr.*money.field;
    if (value != old) {
        // The amount has no sign because the text chosen next tells the direction: gold going from
        // 100 to 70 uses the loss text with 30.
        const std::int64_t amount = std::llabs(value - old);
        const int format = value > old ? money.gainText : money.lossText;
        const std::string currency = features::gameServices().text(money.currencyText);
        if (money.silver) {
            // Silver amounts go through the events object to be turned into text, while gold
            // amounts are printed as plain numbers.
            chatLine(features::formatTextId(format, currency, events().formatSilver(amount)));
        } else {
            chatLine(features::formatTextId(format, currency, amount));
        }
    }
    attr.*money.field = value;
    // Comes after the store, so a handler may read the new balance from the cache as well as from
    // the argument.
    events().moneyStored(money.bagKind, value);
}

void XRoleCache::runLevelUp(int level) {
    events().levelUpShown(level);

    // Looks for the grid whose level equals the new one exactly and stops at the first, so one
    // level change gives at most one toast. A grid without a record is skipped.
    for (int grid = 1; grid <= 5; ++grid) {
        const auto* record = data::XMaidGridXml::Instance()->getData(grid);
        if (record && record->level == level) {
            features::toastText(kTextMaidGrid, record->name);
            break;
        }
    }

    const auto& gates = data::XGameConfigXml::Instance()->openUI;
    const int mission = data::tableContext().mainMissionId();
    // Gates tested with gateReached stay open once passed, so their requests go out again on every
    // later level change.
    if (gateReached(gates.motel, level, mission)) features::sendMessage(proto::m_system_reward_tili_panel_tos{});
    if (gateReached(gates.levelgift, level, mission)) features::sendMessage(proto::m_level_gift_info_tos{});
    // This one compares for equality and ignores the mission: with a gate level of 20 the request
    // is sent on reaching 20 and not on reaching 21.
    if (level == gates.signed_.level) features::sendMessage(proto::m_qian_dao_info_tos{});
    if (gateReached(gates.SBCQ, level, mission)) features::sendMessage(proto::m_shop_draw_info_tos{});
    if (gateReached(gates.onlinereward, level, mission)) {
        features::sendMessage(proto::m_system_reward_online_reward_panel_tos{});
    }
}

void XRoleCache::refreshTips() const {
    events().refreshVipTips();
}

// Switches the tip on when some VIP level from the table, up to the own one, has not been rewarded
// yet. With own level 3 and levels 1 and 3 taken, level 2 turns it on.
void XRoleCache::updataVipTips() {
    _tipVipReward = false;
    const int own = _vip.m_vip_level;
    const auto& taken = _vip.m_rewarded_levels;
    for (const auto& [level, record] : data::XVipXml::Instance()->all()) {
        (void)record;
        if (level == 0) continue;
        // Leaving the loop here relies on the table giving its levels in ascending order;
        // otherwise a lower level further on would be missed.
        if (level > own) break;
        if (std::find(taken.begin(), taken.end(), level) == taken.end()) {
            _tipVipReward = true;
            break;
        }
    }
    // Sent whatever the result, so a tip that has just been cleared is redrawn too.
    events().refreshVipTips();
}

// Builds the set the role would wear with this goods and compares its weight with the limit,
// changing nothing in the record. The flag chooses the group now worn; otherwise the group is the
// one that already holds the goods.
bool XRoleCache::IsRoleTooWeight(const proto::p_goods& goods, bool wornGroup) const {
    const auto& attr = _role.m_attr;
    int group = 0;
    if (wornGroup) {
        group = attr.m_cur_equip_group_id;
    } else {
        const auto found = std::find_if(attr.m_equips.begin(), attr.m_equips.end(),
                                        [&](const auto& equip) { return equip.m_goods_id == goods.m_id; });
        // Goods found in no group leave the group at 0, so only equipment entries with group 0 are
        // gathered below.
        if (found != attr.m_equips.end()) group = found->m_group;
    }
    std::vector<proto::p_goods> worn;
    bool replaced = false;
    for (const auto& equip : attr.m_equips) {
        if (equip.m_group != group) continue;
        auto copy = events().bagGoods(equip.m_goods_id);
        // A piece the bag lookup does not return adds no weight.
        if (!copy) continue;
        if (copy->m_type == goods.m_type) {
            // The new goods takes the place of the worn piece of its type, so the old piece's
            // weight is not counted.
            worn.push_back(goods);
            replaced = true;
        } else {
            worn.push_back(*copy);
        }
    }
    // With no piece of its type in the group, the goods comes on top of everything worn.
    if (!replaced) worn.push_back(goods);
    // Pieces of 10 and 20, the second replaced by one of 25, weigh 35. A limit of 35 still allows
    // that and a limit of 34 does not.
    return events().equipsWeight(worn) > _role.m_base.m_load_weight;
}
