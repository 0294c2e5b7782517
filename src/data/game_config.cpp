/*
 * Loads the game's general configuration from one XML document into a single shared object and
 * answers a few questions about it. loadXml resets the object and then passes the document's root
 * to a row of reader functions, which each fill their own group of fields. The readers do not use
 * each other's results, but they do rely on the reset, since several maps only accept keys they do
 * not yet hold. After loading, the range lookups and the wash price work on the stored values
 * alone.
 */
#include "data/game_config.h"

#include <algorithm>

#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

// Shared by the gates of readOpenUi, so a further condition for opening a function needs a field
// in FeatureGate and a line here.
FeatureGate readGate(const XmlRow& row) {
    return {.level = row.integer("level"), .taskid = row.integer("taskid"), .state = row.integer("state")};
}

GCRoleEffect readRoleEffect(const XmlRow& row) {
    // The names have to stay in the field order of GCRoleEffect, or the initialiser no longer
    // compiles.
    return {.plist = row.text("plist"),
            .delay = row.integer("delay"),
            .scale = row.real("scale"),
            .offset_y = row.integer("offset_y"),
            .loop_time = row.integer("loop_time"),
            .frame_time = row.integer("frame_time"),
            .is_rotation = row.flag("is_rotation"),
            .behind_sprite = row.flag("behind_sprite"),
            .tag = row.integer("tag")};
}

GCUiEffect readUiEffect(const XmlRow& row) {
    return {
        .particle = row.text("particle"), .ani = row.text("ani"), .png = row.text("png"), .scale = row.real("scale")};
}

// Ints stored as floats: the file holds whole numbers for them.
float intAsFloat(const XmlRow& row, const char* name) {
    // A float holds whole numbers exactly up to 16,777,216; beyond that, neighbouring values can
    // merge.
    return static_cast<float>(row.integer(name));
}

}  // namespace

// The object is built on the first call and stays at the same address. loadXml assigns over it in
// place, so this pointer remains valid after a reload, but references to entries inside its lists
// and maps do not.
XGameConfigXml* XGameConfigXml::Instance() {
    static XGameConfigXml config;
    return &config;
}

int XGameConfigXml::at(const std::vector<int>& list, int position) {
    return valueAt(list, position);
}

// The price climbs with the number of locked lines: the first adds lock_price once, the second
// twice, the third three times. With a base price of 100, a lock price of 20 and three locked
// lines, the sum is 3 * 4 / 2 = 6 and the price 100 + 20 * 6 = 220. Without locks only the base
// price is left.
int XGameConfigXml::WashPrice::price(int locked) const {
    // Adding 1.0 makes the whole product a double, so it cannot overflow an int, and the division
    // by 2.0 loses nothing.
    const double lines = static_cast<double>(locked) * (locked + 1.0) / 2.0;
    return truncateToInt(base_price + lock_price * lines);
}

namespace {

template <class Value>
Value inRange(const std::map<std::vector<int>, Value>& bands, int value) {
    // The map orders its ranges by lower bound, then by upper bound, and the first one that fits
    // wins. With ranges 0 to 50 and 50 to 100 the value 50 therefore belongs to the first.
    for (const auto& [range, found] : bands) {
        // Both bounds are inclusive. Only the first two numbers of a key count as the range.
        if (valueAt(range, 0) <= value && value <= valueAt(range, 1)) return found;
    }
    // A value outside all ranges, or an empty map, gives a default Value: an empty text or an
    // empty list for the two callers below.
    return {};
}

// The addresses of the services and the device's sound, scale and scroll.
void readServices(XGameConfigXml& c, const XmlRow& root) {
    c.game.name = root.child("game").text("name");
    c.friendinvite.url = root.child("friendinvite").text("url");
    const auto service = root.child("mirewood");
    c.mirewood.register_url = service.child("register").text("url");
    c.mirewood.login_url = service.child("login").text("url");
    c.mirewood.erlangcheck_url = service.child("erlangcheck").text("url");
    c.mirewood.orderid_url = service.child("orderid").text("url");
    c.mirewood.alipay_url = service.child("alipay").text("url");
    c.mirewood.wxpay_url = service.child("wxpay").text("url");
    c.mirewood.feedback_url = service.child("feedback").text("url");
    c.mirewood.voice_url = service.child("voice").text("url");

    const auto rateRow = root.child("rate");
    c.rate.delay = rateRow.integer("delay");
    c.rate.ignore_map_types = rateRow.integers("ignore_map_types");
    // Both sound values come from the android element inside sound.
    const auto android = root.child("sound").child("android");
    c.sound.music = android.integer("music");
    c.sound.effect = android.integer("effect");
    const auto deviceRow = root.child("device");
    c.device.scale_min = deviceRow.integer("scale_min");
    c.device.scale_max = deviceRow.integer("scale_max");
    c.device.scroll_value = deviceRow.integer("scroll_value");
    // The choice between tablet and phone is made once, while loading. Only the chosen percentage
    // is kept, so users of scale_pct need not ask for the device type again.
    c.device.scale_pct = deviceRow.integer(tableContext().isTablet() ? "pad_scale_pct" : "phone_scale_pct");
}

// The levels and missions that open each function.
void readOpenUi(XGameConfigXml& c, const XmlRow& root) {
    const auto open = root.child("OpenUI");
    c.openUI.tutorial_level = open.integer("tutorial_level");
    c.openUI.birth_missionID = open.integer("birth_missionID");
    // Pairs each element name with the address of the field it fills, so the loop below writes
    // straight into the configuration. The names are those of the file and mix upper and lower
    // case. The field signed_ carries an underscore because signed is a C++ keyword. A new gate
    // needs a field and a line here.
    const std::pair<const char*, FeatureGate*> gates[] = {
        {"signed", &c.openUI.signed_},
        {"levelgift", &c.openUI.levelgift},
        {"motel", &c.openUI.motel},
        {"bank", &c.openUI.bank},
        {"onlinereward", &c.openUI.onlinereward},
        {"tomorrowreward", &c.openUI.tomorrowreward},
        {"Shop", &c.openUI.Shop},
        {"shenmiShop", &c.openUI.shenmiShop},
        {"equipboost", &c.openUI.equipboost},
        {"levelup", &c.openUI.levelup},
        {"qualityup", &c.openUI.qualityup},
        {"wash", &c.openUI.wash},
        {"roleboost", &c.openUI.roleboost},
        {"xinfa", &c.openUI.xinfa},
        {"jingmai", &c.openUI.jingmai},
        {"xiulian", &c.openUI.xiulian},
        {"Skill", &c.openUI.Skill},
        {"dungeon", &c.openUI.dungeon},
        {"jhqy", &c.openUI.jhqy},
        {"hslj", &c.openUI.hslj},
        {"fyzq", &c.openUI.fyzq},
        {"digong", &c.openUI.digong},
        {"jhll", &c.openUI.jhll},
        {"Mail", &c.openUI.Mail},
        {"pkmode", &c.openUI.pkmode},
        {"Friend", &c.openUI.Friend},
        {"Maid", &c.openUI.Maid},
        {"Rank", &c.openUI.Rank},
        {"Group", &c.openUI.Group},
        {"Piece", &c.openUI.Piece},
        {"yabiao", &c.openUI.yabiao},
        {"Stall", &c.openUI.Stall},
        {"ViewStall", &c.openUI.ViewStall},
        {"Fashion", &c.openUI.Fashion},
        {"Title", &c.openUI.Title},
    };
    for (const auto& [name, gate] : gates) *gate = readGate(open.child(name));
    // These two gates sit one level deeper than those in the list, so they are read on their own.
    // The Shop element is thus used twice, as a gate itself and as the parent of SBCQ.
    c.openUI.SBCQ = readGate(open.child("Shop").child("SBCQ"));
    c.openUI.TaskBlink = readGate(open.child("Task").child("TaskBlink"));
    // The Maid element is also one of the gates above; maxtimes is an additional value on it.
    c.maidMaxtimes = open.child("Maid").integer("maxtimes");

    // Read from the root, not from OpenUI like the rest of this function.
    c.fashionFileExist = root.child("FashionFileExist").flag("flag");
}

// The story's layout, the shops, bubbles, role boost, family and loop missions.
void readStoryAndActivities(XGameConfigXml& c, const XmlRow& root) {
    const auto storyRow = root.child("Story");
    c.story.moveTime = storyRow.integer("moveTime");
    // The positions of the name and the bust are lists on child elements of their own, while the
    // content element holds its position, size, speed and font size together.
    c.story.name_pos = storyRow.child("name").integers("pos");
    c.story.bust_pos = storyRow.child("bust").integers("pos");
    const auto content = storyRow.child("content");
    c.story.content_pos = content.integers("pos");
    c.story.content_size = content.integers("size");
    c.story.content_speed = content.integer("speed");
    c.story.content_fontsize = content.integer("fontsize");

    const auto shop = root.child("shopShenmi");
    c.shopShenmi.refreshtime = shop.integers("refreshtime");
    c.shopShenmi.basemoney = shop.integer("basemoney");
    c.shopShenmi.addmoney = shop.integer("addmoney");
    c.shopShenmi.maxmoney = shop.integer("maxmoney");
    c.shopShenmi.adddesc1 = shop.text("adddesc1");
    c.shopShenmi.adddesc2 = shop.text("adddesc2");

    const auto bubbleRow = root.child("bubble");
    c.bubble.font_size = bubbleRow.integer("font_size");
    c.bubble.show_time = bubbleRow.integer("show_time");
    c.bubble.delay_time = bubbleRow.integer("delay_time");

    const auto boost = root.child("roleboost");
    c.roleboost.sit_time_max = boost.integer("sit_time_max");
    // Kept as a list of texts separated at commas, not converted to numbers or times here.
    c.roleboost.low_exp_time = boost.texts("low_exp_time", ',');

    const auto familyRow = root.child("family");
    c.family.create_cost = familyRow.integer("create_cost");
    c.family.fullfunc_level = familyRow.integer("fullfunc_level");
    c.family.activity_wzsj_doubletime_start = familyRow.integer("activity_wzsj_doubletime_start");
    c.family.activity_wzsj_doubletime_end = familyRow.integer("activity_wzsj_doubletime_end");
    c.family.faminly_invite_outmap = familyRow.text("faminly_invite_outmap");
    c.family.faminly_invite_inmap = familyRow.text("faminly_invite_inmap");

    const auto loop = root.child("looptask");
    c.looptask.desc = loop.text("desc");
    c.looptask.open_level = loop.integer("open_level");
    c.looptask.open_cost = loop.integers("open_cost");
}

// The effects shown on the role and on the screens.
void readEffects(XGameConfigXml& c, const XmlRow& root) {
    const auto roleEffect = root.child("RoleEffect");
    // Only the tag is configured for the equipment effect. Its plist, scale, offset and frame time
    // depend on the worn set and come with XEquipSkinData.
    c.equipSkinTag = roleEffect.child("EquipSkin").integer("tag");
    c.autoBlood = readRoleEffect(roleEffect.child("AutoBlood"));
    c.hpDrug = readRoleEffect(roleEffect.child("HpDrug"));
    c.levelupRole = readRoleEffect(roleEffect.child("Levelup"));
    c.expRole = readRoleEffect(roleEffect.child("Exp"));

    const auto ui = root.child("UiEffect");
    // The same scheme as the gates: an element name beside the field to fill, with readUiEffect
    // doing the reading for all of them.
    const std::pair<const char*, GCUiEffect*> uiEffects[] = {
        {"Learnskill", &c.uiEffect.Learnskill},
        {"piece", &c.uiEffect.piece},
        {"Levelup", &c.uiEffect.Levelup},
        {"Dead", &c.uiEffect.Dead},
        {"Missioncomplete", &c.uiEffect.Missioncomplete},
        {"Createfamily", &c.uiEffect.Createfamily},
        {"Washsuc", &c.uiEffect.Washsuc},
        {"Levelupsuc", &c.uiEffect.Levelupsuc},
        {"Qualityupsuc", &c.uiEffect.Qualityupsuc},
        {"Qualityfailed", &c.uiEffect.Qualityfailed},
        {"EquipsExpFly", &c.uiEffect.EquipsExpFly},
    };
    for (const auto& [name, effect] : uiEffects) *effect = readUiEffect(ui.child(name));
}

// The time windows of the timed events.
void readTimers(XGameConfigXml& c, const XmlRow& root) {
    // The four lists of this function grow by push_back, so each is cleared first. After the reset
    // in loadXml they are empty anyway; the clear lets the function also run on a filled object
    // without doubling its entries.
    c.timers.clear();
    for (const auto& row : rowsFrom(root.child("TimerEvent"), "DTimer")) {
        // Filled by position with five texts: begin, end, tips, event, key. Two swapped texts
        // would still compile, so the order has to be checked against the struct.
        c.timers.push_back(
            {row.text("begin_time"), row.text("end_time"), row.text("tips"), row.text("event"), row.text("key")});
    }
    c.yaBiaoTimers.clear();
    for (const auto& row : rowsFrom(root.child("YaBiao"), "EffectDTimer")) {
        c.yaBiaoTimers.push_back({row.text("begin_time"), row.text("end_time")});
    }
    c.weekTimers.clear();
    for (const auto& row : rowsFrom(root.child("JHQY_W"), "EffectWTimer")) {
        // The start combines weekday and time with an underscore. For "3_20:00" the parts are "3"
        // and "20:00", which gives weekday 3 and time "20:00". Parts after the second are ignored.
        const auto begin = splitTexts(row.text("begin_time"), '_');
        // The first part holds no underscore any more, so splitIntegers serves only to turn it
        // into one number. Without a first part the weekday is 0, and without a second one the
        // time stays empty.
        c.weekTimers.push_back({.weekday = begin.empty() ? 0 : valueAt(splitIntegers(begin[0], '_'), 0),
                                .time = begin.size() > 1 ? begin[1] : std::string{},
                                .open_dur_time = row.text("open_dur_time"),
                                .bind = row.integer("bind"),
                                .opentype = row.integer("opentype")});
    }
    c.loopTimers.clear();
    for (const auto& row : rowsFrom(root.child("JHQY_L"), "EffectLTimer")) {
        // Unlike the weekly windows, begin_time is stored unsplit here, and weekend_open takes the
        // place of a weekday.
        c.loopTimers.push_back({.begin_time = row.text("begin_time"),
                                .open_dur_time = row.text("open_dur_time"),
                                .close_dur_time = row.text("close_dur_time"),
                                .weekend_open = row.flag("weekend_open"),
                                .bind = row.integer("bind"),
                                .opentype = row.integer("opentype")});
    }
}

// The units' frame times, drops, revival, stamina, bank, targets and chat colours.
void readWorld(XGameConfigXml& c, const XmlRow& root) {
    const auto sprite = root.child("xsprite");
    const auto role = sprite.child("role");
    // The role alone has skill delays beside its frame time; the other kinds of unit below have
    // just a frame time each.
    c.xsprite.role_frame_time = role.integer("frame_time");
    c.xsprite.skill_delay = role.integer("skill_delay");
    c.xsprite.combo_skill_delay = role.integer("combo_skill_delay");
    c.xsprite.npc_frame_time = sprite.child("npc").integer("frame_time");
    c.xsprite.monster_frame_time = sprite.child("monster").integer("frame_time");
    c.xsprite.trap_frame_time = sprite.child("trap").integer("frame_time");
    c.xsprite.collect_frame_time = sprite.child("collect").integer("frame_time");
    c.xsprite.biaoche_frame_time = sprite.child("biaoche").integer("frame_time");

    const auto silver = root.child("SilverDrop");
    c.silverDrop.runtime = silver.real("runtime");
    c.silverDrop.shop_goods_id = silver.integers("shop_goods_id");
    const auto shenbing = root.child("ShenBing");
    c.shenBing.lotteryone = shenbing.integer("lotteryone");
    c.shenBing.lotteryten = shenbing.integer("lotteryten");
    c.phoneBindDesc = root.child("phoneBind").text("desc");

    const auto reliveRow = root.child("Relive");
    c.relive.normal_relive_time = reliveRow.integer("normal_relive_time");
    c.relive.normal_relive_gold = reliveRow.integer("normal_relive_gold");
    c.relive.yabiao_relive_time = reliveRow.integer("yabiao_relive_time");
    c.relive.fb_relive_time = reliveRow.integer("fb_relive_time");
    c.relive.fyzq_relive_gold = reliveRow.integer("fyzq_relive_gold");

    const auto tili = root.child("TiLi");
    c.tiLi.activateTime1 = tili.integers("activateTime1");
    c.tiLi.activateTime2 = tili.integers("activateTime2");
    const auto bankRow = root.child("Bank");
    c.bank.gold = bankRow.integer("gold");
    c.bank.silver = bankRow.integer("silver");
    // The target fields are floats although the file gives whole numbers, hence the conversion;
    // gold and silver stay ints.
    c.bank.glodvip = intAsFloat(bankRow, "glodvip");
    c.bank.viplevel = intAsFloat(bankRow, "viplevel");

    c.targetDistance = root.child("TargetDistance").integer("distance");
    const auto tutorial = root.child("SkillTutorial");
    c.skillTutorial.monsterid1 = tutorial.integer("monsterid1");
    c.skillTutorial.monsterid2 = tutorial.integer("monsterid2");
    c.skillTutorial.monsterid3 = tutorial.integer("monsterid3");
    c.marqueeSpeed = root.child("XMarquee").integer("speed");
    const auto chatRow = root.child("Chat");
    c.chat.worldColor = chatRow.text("worldColor");
    c.chat.nearColor = chatRow.text("nearColor");
    c.chat.systemColor = chatRow.text("systemColor");
    c.chat.familyColor = chatRow.text("familyColor");
    c.chat.teamColor = chatRow.text("teamColor");
    c.chat.factionColor = chatRow.text("factionColor");
    c.chat.worldcd = chatRow.integer("worldcd");
}

// Level gifts, suits, wash colours, boost experience, score rewards and the prices of the washes.
void readRewardsAndPrices(XGameConfigXml& c, const XmlRow& root) {
    // Within one load the first of a key stays.
    for (const auto& row : rowsFrom(root.child("LevelGift"), "gift")) {
        // The maps in this function are not cleared, in contrast to its lists. They count on the
        // reset in loadXml: on a filled map try_emplace would keep the old values and ignore the
        // new ones.
        c.levelGifts.try_emplace(row.integer("level"), row.text("png"));
    }
    for (const auto& row : rowsFrom(root.child("Suit"), "suit")) {
        // The list qj is the key itself, and suitDescByRatio reads its first two numbers as the
        // lower and upper bound. Two suits with the same qj collapse into the first.
        c.suitDescs.try_emplace(row.integers("qj"), row.text("des"));
    }
    for (const auto& row : rowsFrom(root.child("wash_interval"), "wash")) {
        // Keyed by a range in the same way; GetColorByRate searches this map.
        c.washColors.try_emplace(row.integers("qj"), row.integers("color"));
    }
    c.jinzhenLv = root.child("jinzhenLv").integers("lv");
    const auto boss = root.child("FYZQ");
    c.fyzq.reward_kill = boss.integer("reward_kill");
    c.fyzq.reward_lucky = boss.integer("reward_lucky");
    for (const auto& row : rowsFrom(root.child("EquipBoost"), "item")) {
        c.equipBoostExp.try_emplace(row.integer("type_id"), row.integer("exp"));
    }
    c.scoreRewardValues.clear();
    for (const auto& row : rowsFrom(root.child("ScoreReward"), "item")) {
        // The list takes the value of every row in file order, the map below only the first reward
        // of a level. Two rows for level 5 leave two values but one reward, so positions in the
        // list need not match entries in the map.
        c.scoreRewardValues.push_back(row.integer("value"));
        // A reward is read as four numbers and then copied into a vector, the type the map stores.
        const auto reward = row.values<4>("reward");
        c.scoreRewards.try_emplace(row.integer("level"), std::vector<int>(reward.begin(), reward.end()));
    }

    const auto story_dungeon = root.child("jhll");
    c.jhll.icon_event = story_dungeon.child("icon").text("event");
    c.jhll.maid_talks.clear();
    // The talks keep the order of the maid rows, which are children of the same element as the
    // icon.
    for (const auto& row : rowsFrom(story_dungeon, "maid")) c.jhll.maid_talks.push_back(row.text("talk"));

    const auto start = root.child("StartStore");
    c.startStore.roll_speed = start.integer("roll_speed");
    c.startStore.delay_time = start.integer("delay_time");
    c.startStore.percent = start.integer("percent");
    const auto equipWashRow = root.child("EquipsWash");
    // By position, base price first and lock price second. Both are plain numbers, so swapping
    // them would compile and change what a wash costs.
    c.equipsWash = {equipWashRow.integer("base_price"), equipWashRow.integer("lock_price")};
    const auto maidWashRow = root.child("MaidWash");
    c.maidWash = {maidWashRow.integer("base_price"), maidWashRow.integer("lock_price")};
    const auto time = root.child("GameTime");
    c.gameTime.twostar = time.integer("twostar");
    c.gameTime.threestar = time.integer("threestar");
    c.dungonSdTaskid = root.child("DungonSd").integer("taskid");

    const auto edit = root.child("EditDescrip");
    for (const char* name : {"worldboss1", "worldboss2"}) {
        const auto boss_row = edit.child(name);
        // An absent element is passed over; otherwise an entry would be stored for a boss the file
        // does not describe.
        if (!boss_row.exists()) continue;
        std::vector<std::string> texts;
        for (const auto& item : rowsFrom(boss_row, "item")) texts.push_back(item.text("content"));
        // The key is the id given in the file, not the element name. If both elements carry the
        // same id, the texts of worldboss1 stay because it is read first.
        c.editDescrip.try_emplace(boss_row.integer("id"), std::move(texts));
    }
}

// The link's timings and the smaller limits of the screens.
void readLimits(XGameConfigXml& c, const XmlRow& root) {
    const auto net = root.child("network");
    c.network.heartbeat = net.integer("heartbeat");
    c.network.disconnect = net.integer("disconnect");
    c.network.anomaly = net.integer("anomaly");
    c.network.wifi = net.integers("wifi");
    // Read as a real number, unlike the other levels in this configuration that go through
    // integer().
    c.suitChangeMinLv = root.child("XSuitChangeMinLv").real("level");
    c.maidGrowCostRate = root.child("XMaidGrowCostRate").integer("rate");
    c.keyTipsText = root.child("XKeyTips").text("text");
    const auto stall = root.child("XStallLimit");
    c.stallLimit.percent = stall.integer("percent");
    c.stallLimit.min = stall.integer("min");
    c.stallLimit.max = stall.integer("max");
    const auto palace = root.child("digong");
    c.digong.tips_map_id = palace.integers("tips_map_id");
    c.digong.droplevellimit = palace.integer("droplevellimit");
    c.mailOnekeyVip = root.child("XMailOnekey").integer("vip");
    c.maidOnekeyVip = root.child("XMaidOnekey").integer("vip");
}

}  // namespace

// Returns a copy of the colour numbers, so the result outlives a reload. A rate that no range
// covers gives an empty list, which callers have to expect before they index it.
std::vector<int> XGameConfigXml::GetColorByRate(int rate) const {
    return inRange(washColors, rate);
}

// The same search over the suit ranges; a ratio outside them gives an empty text.
std::string XGameConfigXml::suitDescByRatio(int ratio) const {
    return inRange(suitDescs, ratio);
}

void XGameConfigXml::loadXml() {
    // The reset and the readers run inside the callback, with the document's root at hand. As long
    // as the callback is not called, the earlier configuration stays untouched.
    readDocument("game_config.xml", [this](const XmlRow& root) {
        // A load replaces what an earlier one read: what this file lacks is empty again.
        *this = XGameConfigXml{};
        // The reset has to come before the first reader. Among themselves the readers could change
        // places, because each writes different fields and takes its input from the root alone.
        readServices(*this, root);
        readOpenUi(*this, root);
        readStoryAndActivities(*this, root);
        readEffects(*this, root);
        readTimers(*this, root);
        readWorld(*this, root);
        readRewardsAndPrices(*this, root);
        readLimits(*this, root);
    });
}

}  // namespace data
