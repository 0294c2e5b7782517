// The dungeon screens filled with sample data: the victory and defeat pop-ups (a role past the cultivation and skill
// gates), the fight strip of a story dungeon and of an adventure dungeon with the drop bag below them holding seven
// drops (one waiting), and the adventure opening pop-up; the hub on its adventure page with a dungeon's detail, the
// underground palace, and the story chapter map of a role who has passed four strongholds, with a stronghold's
// dialog, a sweep result and the sweep-token dialog.

#include "data/adventure_tables.h"
#include "data/dungeon_detail_tables.h"
#include "data/dungeon_tables.h"
#include "data/escort_vip_tables.h"
#include "data/game_config.h"
#include "data/table_context.h"
#include "features/activities/dungeons/adventure_list.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/activities/dungeons/drop_bag.h"
#include "features/activities/dungeons/dungeon_host.h"
#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/dungeons/dungeon_hud.h"
#include "features/activities/dungeons/result_popups.h"
#include "features/activities/dungeons/story_map.h"
#include "features/activities/dungeons/story_sheets.h"
#include "features/activities/dungeons/story_sweep.h"
#include "features/activities/dungeons/stronghold_detail.h"
#include "features/activities/dungeons/under_palace.h"
#include "features/character/role_cache.h"
#include "features/items/sample_bag.h"
#include "features/missions/mission_cache.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "game/navigation.h"
#include "hud/panels/hud_sheets.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_get_chapter_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_sao_dang_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_enter_toc.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/p_role_jh_gq_info.h"
#include "protocol/messages/growth/m_jin_zhen_fb_enter_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_panel_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_enter_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_panel_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_add_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_pick_goods_toc.h"
#include "protocol/messages/map_fight/m_map_temp_bag_sell_goods_toc.h"
#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "ui/layer_manager.h"

namespace {

using mirewood_test::registerScreen;

// Registers the dungeon screens, each built from the same sample role and closed through closeAll.
// sampleRole loads the tables and installs the table context, so it comes first in every build;
// the server times used later are read through that context. Screens that show progress or drops
// get them as server messages, either stored in XFBData before a layer opens or dispatched to a
// layer already open. The fight strips also need a dungeon host, which lends them the gallery's
// scene. closeAll takes the panels down and then withdraws the host and the context.
items_sample::SampleHost g_host;

/// The strips go onto the gallery's scene in place of the HUD.
class SceneHost : public activities::DungeonHost {
public:
    // Adds a strip to the lent scene at z order 5. Without a scene it returns false and leaves the
    // layer alone, so a screen with strips has to set the scene before entering a fight.
    bool addToHud(engine::Node* layer) override {
        if (scene == nullptr) return false;
        scene->addChild(layer, 5);
        return true;
    }
    // Borrowed from the gallery for the time of one screen and reset to null in closeAll, so that
    // no pointer to an old scene is kept.
    engine::Scene* scene = nullptr;
};
SceneHost g_dungeons;

/// The main mission that the tables' gates read.
class SampleTables : public data::TableContext {
public:
    // The same id as the mission put into the mission cache by sampleRole; the two must change
    // together, or the tables and the cache would disagree about the player's progress.
    int mainMissionId() const override { return 1010; }
};
SampleTables g_tables;

// Sets up the role, the tables and the main mission that the dungeon screens share. It is called
// at the start of each build, because closeAll takes the table context away again.
void sampleRole() {
    items_sample::fillSampleBag(g_host);
    loadHudSheets();
    data::XDungeonXml::Instance()->loadXml();
    data::XJHQYXml::Instance()->loadXml();
    data::XJHQYXml::Instance()->loadXml();
    data::XDungeonChapterXml::Instance()->loadXml();
    data::XDungeonStrongholdXml::Instance()->loadXml();
    data::XDungeonPosXml::Instance()->loadXml();
    data::XDungeonStarXml::Instance()->loadXml();
    data::XVipXml::Instance()->loadXml();
    // Installed by address, so the context has to be an object that outlives the screen, here a
    // global.
    data::setTableContext(&g_tables);
    auto& role = XRoleCache::Instance()->_role;
    role.m_attr.m_level = 40;
    role.m_attr.m_cur_energy = 86;
    role.m_attr.m_max_energy = 120;
    role.m_base.m_faction_id = 2;
    // Held by an intrusive_ptr, which counts references inside the message, so the cache can go on
    // sharing it after this function returns.
    boost::intrusive_ptr<proto::m_mission_list_toc> list(new proto::m_mission_list_toc());
    proto::p_mission_info main;
    main.m_id = 1010;
    main.m_type = 1;
    main.m_status = 2;
    // The list is replaced as a whole, so the main mission is the one mission the role has.
    list->m_missions = {main};
    XMissionCache::Instance()->setMissionList(list);
}

/// Four strongholds passed (the fourth with two stars), the expert dungeon of the first too, a sweep cool-down of
/// 42 minutes.
void sampleProgress() {
    // The message is filled first and handed to XFBData in one piece at the end. It is stored
    // there but not dispatched, so a layer that is already open hears of it through
    // dispatchProgress.
    boost::intrusive_ptr<proto::m_jh_fb_panel_toc> panel(new proto::m_jh_fb_panel_toc());
    // Adds one passed dungeon; seconds is the time the pass took and used the entries spent. The
    // clear count is 2 for all of them.
    auto pass = [&](int id, int seconds, int used) {
        proto::p_role_jh_gq_info entry;
        entry.m_dungeon_id = id;
        entry.m_pass_time = seconds;
        entry.m_enter_num = used;
        entry.m_is_pass = true;
        entry.m_clear_num = 2;
        panel->m_dungeons.push_back(entry);
    };
    for (int id : {1001, 1002, 1003}) pass(id, 40, 1);
    // The slower one: 100 seconds against 40 for the first three, and two entries used instead of
    // one.
    pass(1004, 100, 2);
    pass(2001, 50, 1);
    // An end time and not a duration: the server's present time plus 42 * 60 = 2520 seconds. The
    // context from sampleRole must be in place for serverTime to be asked.
    panel->m_sao_dang_time = static_cast<int>(data::tableContext().serverTime() + 42 * 60);
    panel->m_brush_count = 1;
    // The chapter is chosen before the progress arrives, so that the data is taken in with chapter
    // 1 already current.
    XFBData::Instance()->_chosenChapter = 1;
    XFBData::Instance()->recv_jh_fb_panel(panel);
}

// Sends the stored progress through the dispatcher, which tells open layers of it. It needs
// sampleProgress to have run, since it passes on the message that XFBData holds.
void dispatchProgress() {
    auto* panel = XFBData::Instance()->progress();
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_jh_fb_panel_toc::kName, panel);
}

// The panels go first, while the host and the table context are still there for anything they do
// on closing. Both are then cleared, so nothing of this screen stays installed for the next one.
void closeAll(mirewood_test::Driver&) {
    LayerManager::Instance()->closeAllPanel();
    activities::setDungeonHost(nullptr);
    data::setTableContext(nullptr);
    g_dungeons.scene = nullptr;
}

// Builds one message with seven drops of different types. The counter starts at 100 and is raised
// before use, so the drop ids run from 101 to 107 and are all distinct.
proto::m_map_temp_bag_add_goods_toc sevenDrops() {
    proto::m_map_temp_bag_add_goods_toc add;
    const int types[] = {10011301, 10020001, 30020001, 40010002, 40010001, 20010001, 10030001};
    int id = 100;
    for (int type : types) {
        proto::p_map_dropthing drop;
        drop.m_drop_id = ++id;
        drop.m_type_id = type;
        drop.m_num = 1;
        // True for one type alone, so the bag shows a single bound item among unbound ones.
        drop.m_bind = type == 40010002;
        add.m_dropthings.push_back(drop);
    }
    return add;
}

[[maybe_unused]] const bool victory = registerScreen({
    .name = "dungeon_victory",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // The first argument tells victory from defeat. A victory passes 0 as its reason,
            // while the defeat screen passes kFailTooWeak.
            activities::showDungeonResult(true, 0, false);
        },
    .close = closeAll,
    .settleFrames = 4,
});

[[maybe_unused]] const bool defeat = registerScreen({
    .name = "dungeon_defeat",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            activities::showDungeonResult(false, activities::kFailTooWeak, false);
        },
    .close = closeAll,
    .settleFrames = 4,
});

[[maybe_unused]] const bool strips = registerScreen({
    .name = "dungeon_fight_strips",
    .build =
        [](mirewood_test::Driver&, engine::Scene& scene) {
            sampleRole();
            // The scene is set before the host is installed and before any strip enters, because
            // addToHud refuses a layer while it is null.
            g_dungeons.scene = &scene;
            activities::setDungeonHost(&g_dungeons);
            auto& fb = *XFBData::Instance();
            // The story dungeon is entered in XFBData before its strip is made, so that the strip
            // has a current dungeon to describe.
            fb.enterDungoen(1003, 6, 1, false, 12, "Reed Marsh");
            fb._eventCount = 2;
            // The time is an end point on the server's clock, 185 seconds ahead, so the strip has
            // 3 minutes 5 seconds to count down.
            activities::XJHLLFightLayer::EnterFB(static_cast<std::uint64_t>(data::tableContext().serverTime() + 185));
            // Called by hand so that the time is filled in at once and not at the next tick.
            activities::XJHLLFightLayer::instance->UpdateTime();
            activities::XJHQYFightLayer::EnterFB(static_cast<std::uint64_t>(data::tableContext().serverTime() + 600),
                                                 101);
            // Moves the second strip 110 units up from its own place, so that the two strips,
            // which belong to different kinds of dungeon, do not lie on each other.
            activities::XJHQYFightLayer::instance->setPositionY(activities::XJHQYFightLayer::instance->getPositionY() +
                                                                110);
            activities::XJHQYFightLayer::instance->scheduleTime();
            // The drop layer has to exist before the message below is dispatched, or nothing would
            // be there to receive the drops.
            activities::XFightDropDownLayer::EnterFB();
            auto add = sevenDrops();
            // The dispatcher gets the address of a local message, so the drops are dealt with
            // while this builder is still running.
            CMessageDispatcher::Instance()->dispatchMsg(proto::m_map_temp_bag_add_goods_toc::kName, &add);
        },
    .close = closeAll,
    .settleFrames = 90,
});

[[maybe_unused]] const bool openTips = registerScreen({
    .name = "dungeon_adventure_open_tips",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            activities::showAdventureOpenTips(2);
        },
    .close = closeAll,
});

[[maybe_unused]] const bool hub = registerScreen({
    .name = "dungeon_hub_adventures",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // The arena's dot stands at its tab's corner.
            XRoleCache::Instance()->_tipArena = true;
            // Opened after the tip flag is set, so that the dot is there when the tabs are first
            // drawn.
            nav::openDungeonHub(1);
        },
    .close =
        [](mirewood_test::Driver& driver) {
            // closeAll does not touch this flag, so it is reset here; otherwise the dot would show
            // up on other screens that read the role cache.
            XRoleCache::Instance()->_tipArena = false;
            closeAll(driver);
        },
    .settleFrames = 4,
});

[[maybe_unused]] const bool adventureDetail = registerScreen({
    .name = "dungeon_adventure_detail",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            auto* info = activities::XJHQYInfoLayer::create();
            // The table entry for id 201 is dereferenced directly, so the id has to be one that
            // the table loaded by sampleRole contains.
            info->setup(*data::XJHQYXml::Instance()->getJHQYData(201));
            info->show();
            proto::m_nan_gua_fb_panel_toc panel;
            panel.m_enter_num = 1;
            // Sent after the detail is shown, as the server's answer would be, with one entry
            // already used.
            CMessageDispatcher::Instance()->dispatchMsg(proto::m_nan_gua_fb_panel_toc::kName, &panel);
        },
    .close = closeAll,
});

[[maybe_unused]] const bool palace = registerScreen({
    .name = "dungeon_under_palace",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            nav::openUnderPalace();
        },
    .close = closeAll,
});

[[maybe_unused]] const bool storyMap = registerScreen({
    .name = "dungeon_story_map",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // Marks chapter 1 as already announced, so that its opening tip does not cover the
            // map.
            activities::XJHLLItem::_alreadyTipsChapter = {1};
            // The map is opened before the progress exists, then the progress is stored and
            // dispatched. This takes the same path as in play, where the panel answer reaches an
            // open map.
            nav::openStoryDungeonChapters();
            sampleProgress();
            dispatchProgress();
        },
    .close = closeAll,
    .settleFrames = 6,
});

[[maybe_unused]] const bool strongholdDialog = registerScreen({
    .name = "dungeon_stronghold",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // Here the progress is stored before the dialog opens and is not dispatched, so the
            // dialog reads it from XFBData as it is built.
            sampleProgress();
            nav::openStoryDungeonInfo(1);
        },
    .close = closeAll,
    .settleFrames = 4,
});

[[maybe_unused]] const bool sweepResult = registerScreen({
    .name = "dungeon_sweep_result",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            sampleProgress();
            auto* result = activities::XJHLLShaoDangLayer::create();
            // Pushed empty; the rewards come with the reply dispatched below.
            result->push();
            proto::m_jh_fb_sao_dang_toc reply;
            reply.m_dungeon_id = 1001;
            reply.m_silver = 1200;
            reply.m_exp = 650;
            reply.m_sweep_num = 1;
            // An end time two hours ahead, 2 * 3600 = 7200 seconds after the server's present
            // time.
            reply.m_sao_dang_time = static_cast<int>(data::tableContext().serverTime() + 7200);
            // Two kinds of goods, two pieces of each, so both the list and the amounts can be
            // seen.
            for (int type : {40010001, 20010001}) {
                proto::p_map_dropthing drop;
                drop.m_type_id = type;
                drop.m_num = 2;
                reply.m_drops.push_back(drop);
            }
            CMessageDispatcher::Instance()->dispatchMsg(proto::m_jh_fb_sao_dang_toc::kName, &reply);
        },
    .close = closeAll,
    .settleFrames = 4,
});

[[maybe_unused]] const bool tokenDialog = registerScreen({
    .name = "dungeon_sweep_token",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            auto* tips = activities::XJHLLShaoDangTips::create();
            // Tells the dialog which dungeon the tokens are for, 1001, before it is shown.
            tips->setItem(1001, false);
            tips->show();
        },
    .close = closeAll,
});

[[maybe_unused]] const bool storyTips = registerScreen({
    .name = "dungeon_story_open_tips",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // create can return null, in which case there is no pop-up to show and the screen
            // stays empty.
            if (auto* open = activities::XJHLLOpenTips::create()) open->show();
        },
    .close = closeAll,
});

[[maybe_unused]] const bool chapterTips = registerScreen({
    .name = "dungeon_chapter_tips",
    .build =
        [](mirewood_test::Driver&, engine::Scene&) {
            sampleRole();
            // Keeps the story sheets loaded while the tip is made, since setup asks for a picture
            // by its frame name. The release below stands outside the test, so hold and release
            // stay paired even when create returns null.
            activities::holdStorySheets();
            if (auto* chapter = activities::XJHLLChapterTips::create()) {
                chapter->setup("data_uiframe_dungeon_chapter2.png");
                chapter->show();
            }
            activities::releaseStorySheets();
        },
    .close = closeAll,
});

}  // namespace
