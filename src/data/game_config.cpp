#include "data/game_config.h"

#include <algorithm>

#include "data/table_context.h"
#include "data/table_reader.h"

namespace data {

namespace {

FeatureGate readGate(const XmlRow& row) {
    return {.level = row.integer("level"), .taskid = row.integer("taskid"), .state = row.integer("state")};
}

GCRoleEffect readRoleEffect(const XmlRow& row) {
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
    return static_cast<float>(row.integer(name));
}

}  // namespace

XGameConfigXml* XGameConfigXml::Instance() {
    static XGameConfigXml config;
    return &config;
}

int XGameConfigXml::at(const std::vector<int>& list, int position) {
    return valueAt(list, position);
}

int XGameConfigXml::WashPrice::price(int locked) const {
    const double lines = static_cast<double>(locked) * (locked + 1.0) / 2.0;
    return truncateToInt(base_price + lock_price * lines);
}

namespace {

template <class Value>
Value inRange(const std::map<std::vector<int>, Value>& bands, int value) {
    for (const auto& [range, found] : bands) {
        if (valueAt(range, 0) <= value && value <= valueAt(range, 1)) return found;
    }
    return {};
}

}  // namespace

std::vector<int> XGameConfigXml::GetColorByRate(int rate) const {
    return inRange(washColors, rate);
}

std::string XGameConfigXml::suitDescByRatio(int ratio) const {
    return inRange(suitDescs, ratio);
}

void XGameConfigXml::loadXml() {
    readDocument("game_config.xml", [this](const XmlRow& root) {
        game.name = root.child("game").text("name");
        friendinvite.url = root.child("friendinvite").text("url");
        const auto service = root.child("mirewood");
        mirewood.register_url = service.child("register").text("url");
        mirewood.login_url = service.child("login").text("url");
        mirewood.erlangcheck_url = service.child("erlangcheck").text("url");
        mirewood.orderid_url = service.child("orderid").text("url");
        mirewood.alipay_url = service.child("alipay").text("url");
        mirewood.wxpay_url = service.child("wxpay").text("url");
        mirewood.feedback_url = service.child("feedback").text("url");

        const auto rateRow = root.child("rate");
        rate.delay = rateRow.integer("delay");
        rate.ignore_map_types = rateRow.integers("ignore_map_types");
        const auto android = root.child("sound").child("android");
        sound.music = android.integer("music");
        sound.effect = android.integer("effect");
        const auto deviceRow = root.child("device");
        device.scale_min = deviceRow.integer("scale_min");
        device.scale_max = deviceRow.integer("scale_max");
        device.scroll_value = deviceRow.integer("scroll_value");
        device.scale_pct = deviceRow.integer(tableContext().isTablet() ? "pad_scale_pct" : "phone_scale_pct");

        const auto open = root.child("OpenUI");
        openUI.tutorial_level = open.integer("tutorial_level");
        openUI.birth_missionID = open.integer("birth_missionID");
        const std::pair<const char*, FeatureGate*> gates[] = {
            {"signed", &openUI.signed_},
            {"levelgift", &openUI.levelgift},
            {"motel", &openUI.motel},
            {"bank", &openUI.bank},
            {"onlinereward", &openUI.onlinereward},
            {"tomorrowreward", &openUI.tomorrowreward},
            {"Shop", &openUI.Shop},
            {"shenmiShop", &openUI.shenmiShop},
            {"equipboost", &openUI.equipboost},
            {"levelup", &openUI.levelup},
            {"qualityup", &openUI.qualityup},
            {"wash", &openUI.wash},
            {"roleboost", &openUI.roleboost},
            {"xinfa", &openUI.xinfa},
            {"jingmai", &openUI.jingmai},
            {"xiulian", &openUI.xiulian},
            {"Skill", &openUI.Skill},
            {"dungeon", &openUI.dungeon},
            {"jhqy", &openUI.jhqy},
            {"hslj", &openUI.hslj},
            {"fyzq", &openUI.fyzq},
            {"digong", &openUI.digong},
            {"jhll", &openUI.jhll},
            {"Mail", &openUI.Mail},
            {"pkmode", &openUI.pkmode},
            {"Friend", &openUI.Friend},
            {"Maid", &openUI.Maid},
            {"Rank", &openUI.Rank},
            {"Group", &openUI.Group},
            {"Piece", &openUI.Piece},
            {"yabiao", &openUI.yabiao},
            {"Stall", &openUI.Stall},
            {"ViewStall", &openUI.ViewStall},
            {"Fashion", &openUI.Fashion},
            {"Title", &openUI.Title},
        };
        for (const auto& [name, gate] : gates) *gate = readGate(open.child(name));
        openUI.SBCQ = readGate(open.child("Shop").child("SBCQ"));
        openUI.TaskBlink = readGate(open.child("Task").child("TaskBlink"));
        maidMaxtimes = open.child("Maid").integer("maxtimes");

        fashionFileExist = root.child("FashionFileExist").flag("flag");

        const auto storyRow = root.child("Story");
        story.moveTime = storyRow.integer("moveTime");
        story.name_pos = storyRow.child("name").integers("pos");
        story.bust_pos = storyRow.child("bust").integers("pos");
        const auto content = storyRow.child("content");
        story.content_pos = content.integers("pos");
        story.content_size = content.integers("size");
        story.content_speed = content.integer("speed");
        story.content_fontsize = content.integer("fontsize");

        const auto shop = root.child("shopShenmi");
        shopShenmi.refreshtime = shop.integers("refreshtime");
        shopShenmi.basemoney = shop.integer("basemoney");
        shopShenmi.addmoney = shop.integer("addmoney");
        shopShenmi.maxmoney = shop.integer("maxmoney");
        shopShenmi.adddesc2 = shop.text("adddesc2");

        const auto bubbleRow = root.child("bubble");
        bubble.font_size = bubbleRow.integer("font_size");
        bubble.show_time = bubbleRow.integer("show_time");
        bubble.delay_time = bubbleRow.integer("delay_time");

        const auto boost = root.child("roleboost");
        roleboost.sit_time_max = boost.integer("sit_time_max");
        roleboost.low_exp_time = boost.texts("low_exp_time", ',');

        const auto familyRow = root.child("family");
        family.create_cost = familyRow.integer("create_cost");
        family.fullfunc_level = familyRow.integer("fullfunc_level");
        family.activity_wzsj_doubletime_start = familyRow.integer("activity_wzsj_doubletime_start");
        family.activity_wzsj_doubletime_end = familyRow.integer("activity_wzsj_doubletime_end");
        family.faminly_invite_outmap = familyRow.text("faminly_invite_outmap");
        family.faminly_invite_inmap = familyRow.text("faminly_invite_inmap");

        const auto loop = root.child("looptask");
        looptask.desc = loop.text("desc");
        looptask.open_level = loop.integer("open_level");
        looptask.open_cost = loop.integers("open_cost");

        const auto roleEffect = root.child("RoleEffect");
        equipSkinTag = roleEffect.child("EquipSkin").integer("tag");
        autoBlood = readRoleEffect(roleEffect.child("AutoBlood"));
        hpDrug = readRoleEffect(roleEffect.child("HpDrug"));
        levelupRole = readRoleEffect(roleEffect.child("Levelup"));
        expRole = readRoleEffect(roleEffect.child("Exp"));

        const auto ui = root.child("UiEffect");
        const std::pair<const char*, GCUiEffect*> uiEffects[] = {
            {"Learnskill", &uiEffect.Learnskill},
            {"piece", &uiEffect.piece},
            {"Levelup", &uiEffect.Levelup},
            {"Dead", &uiEffect.Dead},
            {"Missioncomplete", &uiEffect.Missioncomplete},
            {"Createfamily", &uiEffect.Createfamily},
            {"Washsuc", &uiEffect.Washsuc},
            {"Levelupsuc", &uiEffect.Levelupsuc},
            {"Qualityupsuc", &uiEffect.Qualityupsuc},
            {"Qualityfailed", &uiEffect.Qualityfailed},
            {"EquipsExpFly", &uiEffect.EquipsExpFly},
        };
        for (const auto& [name, effect] : uiEffects) *effect = readUiEffect(ui.child(name));

        timers.clear();
        for (const auto& row : rowsFrom(root.child("TimerEvent"), "DTimer")) {
            timers.push_back(
                {row.text("begin_time"), row.text("end_time"), row.text("tips"), row.text("event"), row.text("key")});
        }
        yaBiaoTimers.clear();
        for (const auto& row : rowsFrom(root.child("YaBiao"), "EffectDTimer")) {
            yaBiaoTimers.push_back({row.text("begin_time"), row.text("end_time")});
        }
        weekTimers.clear();
        for (const auto& row : rowsFrom(root.child("JHQY_W"), "EffectWTimer")) {
            const auto begin = splitTexts(row.text("begin_time"), '_');
            weekTimers.push_back({.weekday = begin.empty() ? 0 : valueAt(splitIntegers(begin[0], '_'), 0),
                                  .time = begin.size() > 1 ? begin[1] : std::string{},
                                  .open_dur_time = row.text("open_dur_time"),
                                  .bind = row.integer("bind"),
                                  .opentype = row.integer("opentype")});
        }
        loopTimers.clear();
        for (const auto& row : rowsFrom(root.child("JHQY_L"), "EffectLTimer")) {
            loopTimers.push_back({.begin_time = row.text("begin_time"),
                                  .open_dur_time = row.text("open_dur_time"),
                                  .close_dur_time = row.text("close_dur_time"),
                                  .weekend_open = row.flag("weekend_open"),
                                  .bind = row.integer("bind"),
                                  .opentype = row.integer("opentype")});
        }

        const auto sprite = root.child("xsprite");
        const auto role = sprite.child("role");
        xsprite.role_frame_time = role.integer("frame_time");
        xsprite.skill_delay = role.integer("skill_delay");
        xsprite.combo_skill_delay = role.integer("combo_skill_delay");
        xsprite.npc_frame_time = sprite.child("npc").integer("frame_time");
        xsprite.monster_frame_time = sprite.child("monster").integer("frame_time");
        xsprite.trap_frame_time = sprite.child("trap").integer("frame_time");
        xsprite.collect_frame_time = sprite.child("collect").integer("frame_time");
        xsprite.biaoche_frame_time = sprite.child("biaoche").integer("frame_time");

        const auto silver = root.child("SilverDrop");
        silverDrop.runtime = silver.real("runtime");
        silverDrop.shop_goods_id = silver.integers("shop_goods_id");
        const auto shenbing = root.child("ShenBing");
        shenBing.lotteryone = shenbing.integer("lotteryone");
        shenBing.lotteryten = shenbing.integer("lotteryten");
        phoneBindDesc = root.child("phoneBind").text("desc");

        const auto reliveRow = root.child("Relive");
        relive.normal_relive_time = reliveRow.integer("normal_relive_time");
        relive.normal_relive_gold = reliveRow.integer("normal_relive_gold");
        relive.yabiao_relive_time = reliveRow.integer("yabiao_relive_time");
        relive.fb_relive_time = reliveRow.integer("fb_relive_time");
        relive.fyzq_relive_gold = reliveRow.integer("fyzq_relive_gold");

        const auto tili = root.child("TiLi");
        tiLi.activateTime1 = tili.integers("activateTime1");
        tiLi.activateTime2 = tili.integers("activateTime2");
        const auto bankRow = root.child("Bank");
        bank.gold = bankRow.integer("gold");
        bank.silver = bankRow.integer("silver");
        bank.glodvip = intAsFloat(bankRow, "glodvip");
        bank.viplevel = intAsFloat(bankRow, "viplevel");

        targetDistance = root.child("TargetDistance").integer("distance");
        const auto tutorial = root.child("SkillTutorial");
        skillTutorial.monsterid1 = tutorial.integer("monsterid1");
        skillTutorial.monsterid2 = tutorial.integer("monsterid2");
        skillTutorial.monsterid3 = tutorial.integer("monsterid3");
        marqueeSpeed = root.child("XMarquee").integer("speed");
        const auto chatRow = root.child("Chat");
        chat.worldColor = chatRow.text("worldColor");
        chat.nearColor = chatRow.text("nearColor");
        chat.systemColor = chatRow.text("systemColor");
        chat.familyColor = chatRow.text("familyColor");
        chat.teamColor = chatRow.text("teamColor");
        chat.factionColor = chatRow.text("factionColor");
        chat.worldcd = chatRow.integer("worldcd");

        // Maps keep what an earlier load put in them; within one load the first of a key stays.
        for (const auto& row : rowsFrom(root.child("LevelGift"), "gift")) {
            levelGifts.try_emplace(row.integer("level"), row.text("png"));
        }
        for (const auto& row : rowsFrom(root.child("Suit"), "suit")) {
            suitDescs.try_emplace(row.integers("qj"), row.text("des"));
        }
        for (const auto& row : rowsFrom(root.child("wash_interval"), "wash")) {
            washColors.try_emplace(row.integers("qj"), row.integers("color"));
        }
        jinzhenLv = root.child("jinzhenLv").integers("lv");
        const auto boss = root.child("FYZQ");
        fyzq.reward_kill = boss.integer("reward_kill");
        fyzq.reward_lucky = boss.integer("reward_lucky");
        for (const auto& row : rowsFrom(root.child("EquipBoost"), "item")) {
            equipBoostExp.try_emplace(row.integer("type_id"), row.integer("exp"));
        }
        scoreRewardValues.clear();
        for (const auto& row : rowsFrom(root.child("ScoreReward"), "item")) {
            scoreRewardValues.push_back(row.integer("value"));
            const auto reward = row.values<4>("reward");
            scoreRewards.try_emplace(row.integer("level"), std::vector<int>(reward.begin(), reward.end()));
        }

        const auto story_dungeon = root.child("jhll");
        jhll.icon_event = story_dungeon.child("icon").text("event");
        jhll.maid_talks.clear();
        for (const auto& row : rowsFrom(story_dungeon, "maid")) jhll.maid_talks.push_back(row.text("talk"));

        const auto start = root.child("StartStore");
        startStore.roll_speed = start.integer("roll_speed");
        startStore.delay_time = start.integer("delay_time");
        startStore.percent = start.integer("percent");
        const auto equipWashRow = root.child("EquipsWash");
        equipsWash = {equipWashRow.integer("base_price"), equipWashRow.integer("lock_price")};
        const auto maidWashRow = root.child("MaidWash");
        maidWash = {maidWashRow.integer("base_price"), maidWashRow.integer("lock_price")};
        const auto time = root.child("GameTime");
        gameTime.twostar = time.integer("twostar");
        gameTime.threestar = time.integer("threestar");
        dungonSdTaskid = root.child("DungonSd").integer("taskid");

        const auto edit = root.child("EditDescrip");
        for (const char* name : {"worldboss1", "worldboss2"}) {
            const auto boss_row = edit.child(name);
            if (!boss_row.exists()) continue;
            std::vector<std::string> texts;
            for (const auto& item : rowsFrom(boss_row, "item")) texts.push_back(item.text("content"));
            editDescrip.try_emplace(boss_row.integer("id"), std::move(texts));
        }

        const auto net = root.child("network");
        network.heartbeat = net.integer("heartbeat");
        network.disconnect = net.integer("disconnect");
        network.anomaly = net.integer("anomaly");
        network.wifi = net.integers("wifi");
        suitChangeMinLv = root.child("XSuitChangeMinLv").real("level");
        maidGrowCostRate = root.child("XMaidGrowCostRate").integer("rate");
        keyTipsText = root.child("XKeyTips").text("text");
        const auto stall = root.child("XStallLimit");
        stallLimit.percent = stall.integer("percent");
        stallLimit.min = stall.integer("min");
        stallLimit.max = stall.integer("max");
        const auto palace = root.child("digong");
        digong.tips_map_id = palace.integers("tips_map_id");
        digong.droplevellimit = palace.integer("droplevellimit");
        mailOnekeyVip = root.child("XMailOnekey").integer("vip");
        maidOnekeyVip = root.child("XMaidOnekey").integer("vip");
    });
}

}  // namespace data
