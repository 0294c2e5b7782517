#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// The client's tunable settings from "xmllib/game_config.xml": service addresses, default volumes and scale, the
// feature gates, link and animation timings, prices and costs, effect descriptors, time windows and a few small
// maps. Read again at every entry into the login scene, each load replacing the last; every user reads the fields
// directly. A setting that the file lacks is 0, false or empty.

namespace data {

/// One gate of a feature: the role level, and the main mission with the state it must have reached.
struct FeatureGate {
    int level = 0;
    int taskid = 0;
    int state = 0;
};

/// An effect drawn on a unit.
struct GCRoleEffect {
    std::string plist;
    int delay = 0;
    float scale = 0.0f;
    int offset_y = 0;
    int loop_time = 0;
    int frame_time = 0;
    bool is_rotation = false;
    bool behind_sprite = false;
    int tag = 0;
};

/// A full-screen effect: any of a particle system, a frame animation and a picture.
struct GCUiEffect {
    std::string particle;
    std::string ani;
    std::string png;
    float scale = 0.0f;
};

/// A timer the HUD schedules once the game scene has loaded.
struct GCDTimer {
    std::string begin_time;
    std::string end_time;
    std::string tips;
    std::string event;
    std::string key;
};

/// A daily window of the escort double reward (times of day HH:MM:SS).
struct GCEffectDTimer {
    std::string begin_time;
    std::string end_time;
};

/// A weekly window of an adventure dungeon.
struct GCEffectWTimer {
    int weekday = 0;   // 1 Monday to 7 Sunday
    std::string time;  // HH:MM:SS
    std::string open_dur_time;
    int bind = 0;
    int opentype = 0;
};

/// A repeating window of an adventure dungeon: open, then closed, from the start of the first cycle.
struct GCEffectLTimer {
    std::string begin_time;  // YYYY-MM-DD HH:MM:SS
    std::string open_dur_time;
    std::string close_dur_time;
    bool weekend_open = false;
    int bind = 0;
    int opentype = 0;
};

/// The answer of a window query.
struct GCWindowState {
    bool open = false;
    bool next_cycle = false;  // the seconds count to the first window of the next day or week
    int seconds = 0;          // open: until it closes; else until the next one opens
    int opentype = 0;
    bool operator==(const GCWindowState&) const = default;
};

class XGameConfigXml {
public:
    static XGameConfigXml* Instance();
    void loadXml();

    GCWindowState GetYaBiaoDoubleTime() const;
    GCWindowState GetJHQYEffectTime_week(int id) const;
    GCWindowState GetJHQYEffectTime_loop(int id) const;
    bool IsLowExpTime() const;

    // Service addresses.
    struct {
        std::string name;
    } game;
    struct {
        std::string url;
    } friendinvite;
    struct {
        std::string register_url, login_url, erlangcheck_url, orderid_url, alipay_url, wxpay_url, feedback_url,
            voice_url;
    } mirewood;

    // Client behaviour and defaults.
    struct {
        int delay = 0;
        std::vector<int> ignore_map_types;
    } rate;
    struct {
        int music = 0, effect = 0;
    } sound;
    struct {
        int scale_min = 0, scale_max = 0, scroll_value = 0;
        int scale_pct = 0;  // pad_scale_pct on a tablet, phone_scale_pct otherwise
    } device;
    bool fashionFileExist = false;
    int marqueeSpeed = 0;
    struct {
        int font_size = 0, show_time = 0, delay_time = 0;
    } bubble;
    int targetDistance = 0;
    struct {
        int monsterid1 = 0, monsterid2 = 0, monsterid3 = 0;
    } skillTutorial;
    struct {
        int heartbeat = 0, disconnect = 0, anomaly = 0;
        std::vector<int> wifi;
    } network;
    struct {
        int roll_speed = 0, delay_time = 0, percent = 0;
    } startStore;
    struct {
        int moveTime = 0;
        std::vector<int> name_pos, bust_pos, content_pos, content_size;
        int content_speed = 0, content_fontsize = 0;
    } story;
    struct {
        int role_frame_time = 0, skill_delay = 0, combo_skill_delay = 0;
        int npc_frame_time = 0, monster_frame_time = 0, trap_frame_time = 0, collect_frame_time = 0,
            biaoche_frame_time = 0;
    } xsprite;
    struct {
        std::string worldColor, nearColor, systemColor, familyColor, teamColor, factionColor;
        int worldcd = 0;
    } chat;
    std::string phoneBindDesc;
    std::string keyTipsText;
    struct {
        std::string icon_event;
        std::vector<std::string> maid_talks;
    } jhll;
    struct {
        std::string desc;
        int open_level = 0;
        std::vector<int> open_cost;
    } looptask;
    struct {
        std::vector<int> tips_map_id;
        int droplevellimit = 0;
    } digong;

    // Costs, prices and limits.
    struct {
        int create_cost = 0, fullfunc_level = 0;
        int activity_wzsj_doubletime_start = 0, activity_wzsj_doubletime_end = 0;
        std::string faminly_invite_outmap, faminly_invite_inmap;
    } family;
    struct {
        int sit_time_max = 0;
        std::vector<std::string> low_exp_time;
    } roleboost;
    struct ShopShenmi {
        std::vector<int> refreshtime;
        int basemoney = 0, addmoney = 0, maxmoney = 0;
        std::string adddesc1, adddesc2;
        /// The price of a refresh after that many used ones: the first three are free.
        int refreshPrice(int used) const {
            if (used <= 2) return 0;
            const long long price = basemoney + (used - 3LL) * addmoney;
            return price < maxmoney ? static_cast<int>(price) : maxmoney;
        }
    } shopShenmi;
    struct {
        int lotteryone = 0, lotteryten = 0;
    } shenBing;
    struct {
        float runtime = 0.0f;
        std::vector<int> shop_goods_id;
    } silverDrop;
    struct {
        int gold = 0, silver = 0;
        float glodvip = 0.0f, viplevel = 0.0f;
    } bank;
    struct {
        std::vector<int> activateTime1, activateTime2;
    } tiLi;
    struct {
        int normal_relive_time = 0, normal_relive_gold = 0, yabiao_relive_time = 0, fb_relive_time = 0,
            fyzq_relive_gold = 0;
    } relive;
    struct WashPrice {
        int base_price = 0, lock_price = 0;
        /// base_price + lock_price x (1 + 2 + ... + locked).
        int price(int locked) const;
    };
    WashPrice equipsWash, maidWash;
    int maidGrowCostRate = 0;
    struct {
        int percent = 0, min = 0, max = 0;
    } stallLimit;
    float suitChangeMinLv = 0.0f;
    int mailOnekeyVip = 0;
    int maidOnekeyVip = 0;
    int maidMaxtimes = 0;
    struct {
        int twostar = 0, threestar = 0;
    } gameTime;
    struct {
        int reward_kill = 0, reward_lucky = 0;
    } fyzq;
    int dungonSdTaskid = 0;
    std::vector<int> jinzhenLv;

    // Small maps and lists.
    std::map<int, std::string> levelGifts;                    // level -> picture
    std::map<std::vector<int>, std::string> suitDescs;        // range -> text
    std::map<std::vector<int>, std::vector<int>> washColors;  // range -> colour
    /// The colour of the first wash band (low, high) that holds the rate; empty when none does.
    std::vector<int> GetColorByRate(int rate) const;
    /// The grade text of the first suit range that holds the ratio; empty when none does.
    std::string suitDescByRatio(int ratio) const;
    std::map<int, int> equipBoostExp;  // item type -> experience
    std::vector<int> scoreRewardValues;
    std::map<int, std::vector<int>> scoreRewards;  // level -> four reward ints
    std::map<int, std::vector<std::string>> editDescrip;

    // Effects.
    int equipSkinTag = 0;
    GCRoleEffect autoBlood, hpDrug, levelupRole, expRole;
    struct {
        GCUiEffect Learnskill, piece, Levelup, Dead, Missioncomplete, Createfamily, Washsuc, Levelupsuc, Qualityupsuc,
            Qualityfailed, EquipsExpFly;
    } uiEffect;
    std::vector<GCDTimer> timers;

    // Feature gates.
    struct {
        int tutorial_level = 0, birth_missionID = 0;
        FeatureGate signed_, levelgift, motel, bank, onlinereward, tomorrowreward, Shop, SBCQ, shenmiShop, equipboost,
            levelup, qualityup, wash, roleboost, xinfa, jingmai, xiulian, Skill, dungeon, jhqy, hslj, fyzq, digong,
            jhll, TaskBlink, Mail, pkmode, Friend, Maid, Rank, Group, Piece, yabiao, Stall, ViewStall, Fashion, Title;
    } openUI;

    // Time windows.
    std::vector<GCEffectDTimer> yaBiaoTimers;
    std::vector<GCEffectWTimer> weekTimers;
    std::vector<GCEffectLTimer> loopTimers;

    /// The int at a position of a list setting, 0 past its end.
    static int at(const std::vector<int>& list, int position);
};

}  // namespace data
