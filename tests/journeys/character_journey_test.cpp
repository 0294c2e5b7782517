// The character screens inside the assembled game, against the local server: a role of level 45 switches its
// equipment set, raises a skill and puts it on the bar's second slot, buys and wears a fashion and sees its bonus
// summed, wears and locks a title, uploads a photo from the album, and looks at another player's equipment and
// photo, which the server keeps for everyone.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/fashion/fashion_rules.h"
#include "features/character/fashion/fashion_screen.h"
#include "features/character/head_picture.h"
#include "features/character/role/change_head.h"
#include "features/character/role/other_role.h"
#include "features/character/role/role_attr_page.h"
#include "features/character/role/role_func.h"
#include "features/character/role/role_screen.h"
#include "features/character/role_cache.h"
#include "features/character/skills/equip_skill.h"
#include "features/character/skills/skill_cache.h"
#include "features/character/skills/skill_panel.h"
#include "features/character/titles/title_panel.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "foundation/byte_array.h"
#include "game/navigation.h"
#include "hud/frame/main_ui.h"
#include "hud/widgets/role_head.h"
#include "hud/widgets/shortcut_bar.h"
#include "hud/widgets/shortcut_cache.h"
#include "journeys/new_role.h"
#include "net/message_factory.h"
#include "platform/engine/files/file_utils.h"
#include "platform/host/sample_photo.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "server/store/database.h"
#include "server/wire_client.h"
#include "ui/layer_manager.h"
#include "ui/text_node.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace mirewood_test {
namespace {

using namespace character;

constexpr int kMoonRobe = 60010001;

/// The desktop's sample photo, a real JPEG.
std::string samplePhotoBytes() {
    const auto bytes = host::samplePhoto();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

template <class T>
T* panel(int tag) {
    return dynamic_cast<T*>(LayerManager::Instance()->getDialogByTag(tag));
}

/// Another player kept by the server: a spear of level 30 with the needle sword and silk coat on, and a photo.
int addOtherPlayer(server::World& world, const std::string& photo) {
    const int id = world.createRole("other0102", "\u82cf\u6653\u6708");
    world.updateRole(id, [&](server::Role& role) {
        role.numbers["category"] = 2;
        role.numbers["level"] = 30;
        role.numbers["head"] = 100500;
        auto store = server::ItemStore::load(role);
        for (const int type : {10012301, 10022301}) {
            const auto granted = store.grant(type, 1);
            proto::p_equip_info worn;
            worn.m_group = 1;
            worn.m_type = granted.front().m_type;
            worn.m_goods_id = granted.front().m_id;
            store.worn.push_back(worn);
            std::erase(store.cells, worn.m_goods_id);
        }
        store.save(role);
    });
    server::store::Transaction tx(world.database());
    tx.prepare("INSERT INTO character_photos(id, role_id, data) VALUES(100500, ?, ?)")
        .bind(1, id)
        .bindBlob(2, photo)
        .run();
    tx.commit();
    return id;
}

TEST(CharacterJourney, SetsSkillsFashionTitlesAndPhotosGoThroughTheServer) {
    JourneyFixture journey;
    auto& world = journey.server().world();
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 45;
        auto store = server::ItemStore::load(role);
        store.gold = 1000;
        store.silver = 5000;
        store.grant(70010001, 2);
        store.save(role);
    }));
    Driver& driver = journey.driver();
    auto* role = XRoleCache::Instance();
    const int ownId = role->_role.m_base.m_role_id;

    // The second equipment set, from the character screen.
    nav::openRoleScreen();
    auto* screen = panel<XRoleLayer>(XRoleLayer::kTag);
    ASSERT_NE(screen, nullptr);
    screen->OnButtonClickChangeEquip();
    ASSERT_TRUE(driver.waitFor([role] { return role->_role.m_attr.m_cur_equip_group_id == 2; }, kReplyFrames,
                               "the second set worn"));
    EXPECT_NE(driver.findPicture("data/role/suit2_1.png"), nullptr);
    EXPECT_EQ(server::ItemStore::load(*world.role(ownId)).group, 2);

    // A fashion bought with gold and worn: its bonus joins the sums.
    screen->onButtonFashion();
    XFashionLayer* fashion = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&fashion] {
            fashion = panel<XFashionLayer>(XFashionLayer::kTag);
            return fashion && fashion->selected() != nullptr;
        },
        kReplyFrames, "the fashion list"));
    ASSERT_EQ(fashion->mode(), kFashionBuy);
    fashion->onButtonBuy();
    ASSERT_TRUE(driver.waitFor([fashion] { return fashion->mode() == kFashionWear; }, kReplyFrames, "bought"));
    fashion->onButtonBuy();
    ASSERT_TRUE(driver.waitFor([fashion] { return fashion->mode() == kFashionTakeOff; }, kReplyFrames, "worn"));
    EXPECT_EQ(fashion->sums().at(5), 30);
    EXPECT_EQ(fashion->sumRow(0)->getString(), bonusLine(5, 30));
    EXPECT_EQ(items::XBagCache::Instance()->gold(), 700);
    fashion->close();
    screen->close();
    driver.step();

    // The school's area skill raised to level 2 (400 silver and a scroll), then put on the bar's second slot.
    const int whirlwind = role->_role.m_attr.m_category * 1000 + 102;
    nav::openSkills();
    auto* skills = panel<XSkill>(XSkill::kTag);
    ASSERT_NE(skills, nullptr);
    ASSERT_NE(XSkillCache::Instance()->skillInfo(whirlwind), nullptr);
    skills->info()->setup(whirlwind, XSkillCache::Instance()->skillInfo(whirlwind)->m_level, false);
    ASSERT_TRUE(skills->info()->learnButton()->isEnabled());
    skills->info()->onButtonLearn();
    ASSERT_TRUE(driver.waitFor([whirlwind] { return XSkillCache::Instance()->skillInfo(whirlwind)->m_level == 2; },
                               kReplyFrames, "raised"));
    EXPECT_EQ(XSkillCache::Instance()->getSkill(whirlwind)->level, 2);
    skills->info()->setup(whirlwind, 2, false);
    skills->info()->onButtonEquipSkill();
    auto* slots = panel<XEquipSkill>(XEquipSkill::kTag);
    ASSERT_NE(slots, nullptr);
    slots->onButtonBox(1);
    driver.step();
    const auto* bar = XShortcutCache::Instance()->layout();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(std::any_of(bar->m_shortcuts.begin(), bar->m_shortcuts.end(),
                            [whirlwind](const auto& e) { return e.m_skill_id == whirlwind && e.m_slot == 2; }));
    EXPECT_EQ(skills->info()->equipButton()->getLabel()->getString(), textOf(TextId{11000472}));
    skills->close();
    driver.step();

    // The village title worn and locked.
    nav::openTitles();
    XTitle* titles = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&titles] {
            titles = panel<XTitle>(XTitle::kTag);
            return titles && XFBData::Instance()->_titleList && titles->row(0) && titles->row(0)->owned();
        },
        kReplyFrames, "the owned titles"));
    titles->detail()->onButtonLoad();
    ASSERT_TRUE(driver.waitFor([titles] { return titles->row(0)->worn(); }, kReplyFrames, "worn"));
    titles->detail()->onButtonLock();
    ASSERT_TRUE(driver.waitFor([titles] { return titles->row(0)->locked(); }, kReplyFrames, "locked"));
    titles->close();
    driver.step();

    // A photo from the album, uploaded: the server keeps it and the own record takes its id.
    nav::openRoleScreen();
    screen = panel<XRoleLayer>(XRoleLayer::kTag);
    screen->OnButtonClickAttribOrBag();
    screen->attrPage()->onButtonClickChangeHead();
    auto* dialog = XChangeHeadLayer::instance;
    ASSERT_NE(dialog, nullptr);
    dialog->onButtonClickSelectFromAlbum();
    ASSERT_TRUE(driver.waitFor(
        [&journey, dialog] {
            journey.desktop().pump();
            return !dialog->path().empty();
        },
        kReplyFrames, "the album's photo"));
    driver.step(30);
    dialog->onButtonClickApply();
    ASSERT_TRUE(driver.waitFor([role] { return role->_role.m_base.m_head >= 100000; }, kReplyFrames,
                               "the new head in the own record"));
    EXPECT_EQ(world.role(ownId)->number("head"), role->_role.m_base.m_head);
    screen->close();
    driver.step();

    // Another player's equipment and photo, as the server keeps them.
    const std::string photo = samplePhotoBytes();
    const int otherId = addOtherPlayer(world, photo);
    std::filesystem::remove(XHeadPicture::cachedPhoto(100500));
    nav::openOtherRole(otherId);
    auto* other = panel<XOtherRoleLayer>(XOtherRoleLayer::kTag);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(driver.waitFor([other, otherId] { return other->info().m_role_id == otherId; }, kReplyFrames,
                               "the other player's record"));
    EXPECT_EQ(other->cell(1)->goods().m_type_id, 10012301);
    EXPECT_EQ(other->cell(2)->goods().m_type_id, 10022301);
    ASSERT_TRUE(driver.waitFor([] { return std::filesystem::exists(XHeadPicture::cachedPhoto(100500)); }, kReplyFrames,
                               "the other player's photo"));
    EXPECT_EQ(engine::FileUtils::readFileAt(XHeadPicture::cachedPhoto(100500)), photo);
}

// The new role's school is drawn: its second skill is a strike on a monster for one school and a heal on oneself for
// another, and both are confirmed by the server, which starts the cooldown.
TEST(CharacterJourney, ARaisedSkillPutOnTheSecondSlotIsCastFromTheBar) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 45;
        auto store = server::ItemStore::load(role);
        store.silver = 5000;
        store.grant(70010001, 1);
        store.save(role);
    }));
    // A role past the guidance's level meets no welcome and no walk to the first giver.
    Driver& driver = journey.driver();
    const int skill = XRoleCache::Instance()->_role.m_attr.m_category * 1000 + 102;

    nav::openSkills();
    auto* skills = panel<XSkill>(XSkill::kTag);
    ASSERT_NE(skills, nullptr);
    skills->info()->setup(skill, 1, false);
    // The next level asks for role level 6, which the role has long passed: the need shows met and Raise answers.
    ASSERT_TRUE(driver.waitFor([] { return items::XBagCache::Instance()->silver() == 5000; }, kReplyFrames, "silver"));
    skills->info()->setup(skill, 1, false);
    EXPECT_EQ(skills->info()->roleLevelValue()->getString(), "6");
    const engine::Color4B yellow{255, 255, 0, 255};
    EXPECT_EQ(skills->info()->roleLevelValue()->getTextColor().r, yellow.r);
    EXPECT_EQ(skills->info()->roleLevelValue()->getTextColor().g, yellow.g);
    EXPECT_TRUE(skills->info()->learnButton()->isEnabled());
    skills->info()->onButtonLearn();
    ASSERT_TRUE(driver.waitFor([skill] { return XSkillCache::Instance()->skillInfo(skill)->m_level == 2; },
                               kReplyFrames, "raised"));
    skills->info()->setup(skill, 2, false);
    skills->info()->onButtonEquipSkill();
    panel<XEquipSkill>(XEquipSkill::kTag)->onButtonBox(1);
    skills->close();
    driver.step(2);
    ASSERT_NE(XMainUI::instance, nullptr);
    auto* slot = XMainUI::instance->_shortcutLayer->item(2);
    ASSERT_NE(slot, nullptr);

    // Among the boars, the player strikes with the second slot; the server's confirmation starts its cooldown.
    ASSERT_NO_FATAL_FAILURE(fightInTheField(driver));
    ASSERT_TRUE(driver.waitFor(
        [&driver, slot, skill] {
            if (XSkillCache::Instance()->getSkill(skill)->remaining > 0) return true;
            if (MyCharacter::target() != nullptr) driver.tap(*slot);
            return false;
        },
        24 * 60, "the skill cast from the bar"));
}

std::string wireBody(const nudol::Message& message) {
    nudol::ByteArray buffer;
    message.encode(&buffer);
    return buffer.toString();
}

/// Waits for a message of the class on the second player's link.
bool nextOf(testing_server::WireClient& link, const char* name) {
    for (int i = 0; i < 200; ++i) {
        const auto body = link.nextBody(std::chrono::seconds(2));
        if (body.empty()) return false;
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        in.resetIndex();
        if (proto::readRecordName(in) == name) return true;
    }
    return false;
}

/// Places the other player's role two tiles beside the own character and plays it on a link of its own to the same
/// server, onto the first player's map, until the first player sees it.
void walkInBeside(JourneyFixture& journey, testing_server::WireClient& link, int otherId) {
    auto& world = journey.server().world();
    const auto& own = XRoleCache::Instance()->_role.m_attr;
    const auto* ownUnit = ObjectManager::Instance()->getMyCharacter();
    ASSERT_NE(ownUnit, nullptr);
    world.updateRole(otherId, [&](server::Role& role) {
        role.numbers["map"] = own.m_map_id;
        role.numbers["tx"] = ownUnit->tile().x + 2;
        role.numbers["ty"] = ownUnit->tile().y;
    });
    proto::m_auth_key_tos auth;
    auth.m_account = "other0102";
    auth.m_key = server::loginKeys(world).issueLineKey("other0102", world.now());
    link.sendBody(wireBody(auth));
    ASSERT_TRUE(nextOf(link, "m_auth_key_toc"));
    proto::m_login_role_tos login;
    login.m_role_id = otherId;
    link.sendBody(wireBody(login));
    ASSERT_TRUE(nextOf(link, "m_login_role_toc"));
    proto::m_map_enter_tos entry;
    entry.m_map_id = own.m_map_id;
    link.sendBody(wireBody(entry));
    ASSERT_TRUE(
        journey.driver().waitFor([otherId] { return ObjectManager::Instance()->getCharacter(otherId) != nullptr; },
                                 kReplyFrames, "the second player in view"));
}

TEST(CharacterJourney, ASecondPlayerOnTheMapIsLookedAtFromTheTargetHeadsMenu) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey));
    Driver& driver = journey.driver();
    auto& world = journey.server().world();

    // The second player: its role beside the first, wearing two pieces, with a photo the server keeps. It plays on a
    // link of its own to the same server, and walks onto the first player's map.
    const std::string photo = samplePhotoBytes();
    const int otherId = addOtherPlayer(world, photo);
    std::filesystem::remove(XHeadPicture::cachedPhoto(100500));
    testing_server::WireClient link(journey.server().game().port());
    ASSERT_NO_FATAL_FAILURE(walkInBeside(journey, link, otherId));

    // The first player chooses it and opens the target head's menu (as a tap on its head does), then views it.
    const auto other = ObjectManager::Instance()->getCharacter(otherId);
    MyCharacter::setTarget(other.get());
    driver.step(2);
    nav::openTargetMenu(otherId, other->name(), other->head(), 2, 420, 400);
    ASSERT_TRUE(driver.tapText(textOf(TextId{12000102})));
    XOtherRoleLayer* view = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&view, otherId] {
            view = panel<XOtherRoleLayer>(XOtherRoleLayer::kTag);
            return view && view->info().m_role_id == otherId;
        },
        kReplyFrames, "the second player's record"));
    EXPECT_EQ(view->cell(1)->goods().m_type_id, 10012301);
    EXPECT_EQ(view->cell(2)->goods().m_type_id, 10022301);
    EXPECT_EQ(view->info().m_skin.m_head, 100500);
    ASSERT_TRUE(driver.waitFor([] { return std::filesystem::exists(XHeadPicture::cachedPhoto(100500)); }, kReplyFrames,
                               "the second player's photo"));
    EXPECT_EQ(engine::FileUtils::readFileAt(XHeadPicture::cachedPhoto(100500)), photo);
    // On the map too the second player shows its photo.
    EXPECT_EQ(other->head(), 100500);
    view->close();
    driver.step();

    // The first player uploads a photo from the album; the second one's link then fetches it by its id.
    nav::openRoleScreen();
    auto* screen = panel<XRoleLayer>(XRoleLayer::kTag);
    screen->OnButtonClickAttribOrBag();
    screen->attrPage()->onButtonClickChangeHead();
    auto* dialog = XChangeHeadLayer::instance;
    ASSERT_NE(dialog, nullptr);
    dialog->onButtonClickSelectFromCamera();
    ASSERT_TRUE(driver.waitFor(
        [&journey, dialog] {
            journey.desktop().pump();
            return !dialog->path().empty();
        },
        kReplyFrames, "the camera's photo"));
    dialog->onButtonClickApply();
    auto* role = XRoleCache::Instance();
    ASSERT_TRUE(driver.waitFor([role] { return role->_role.m_base.m_head >= 100000; }, kReplyFrames, "the new head"));
    proto::m_role2_head_get_tos ask;
    ask.m_role_id = role->_role.m_base.m_role_id;
    ask.m_head = role->_role.m_base.m_head;
    link.sendBody(wireBody(ask));
    std::string answer;
    for (int i = 0; i < 200 && answer.empty(); ++i) {
        const auto body = link.nextBody(std::chrono::seconds(2));
        if (body.empty()) break;
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        in.resetIndex();
        if (proto::readRecordName(in) != proto::m_role2_head_get_toc::kName) continue;
        proto::m_role2_head_get_toc got;
        got.decode(&in);
        answer = got.m_data;
    }
    EXPECT_EQ(answer, samplePhotoBytes());
}

// The target head's tap opens the menu of actions on another player only past the friend gate (its level and its
// main mission both).
TEST(CharacterJourney, TheTargetHeadsTapOpensTheMenuOnlyPastTheFriendGate) {
    JourneyFixture journey;
    ASSERT_TRUE(enterWithNewRole(journey, [](server::Role& role) {
        role.numbers["level"] = 45;
        role.texts["missions"] = "1005:2:1:1004:0";
    }));
    Driver& driver = journey.driver();
    driver.step(48);
    LayerManager::Instance()->closeAllPanel();
    driver.step(2);
    const int otherId = addOtherPlayer(journey.server().world(), samplePhotoBytes());
    testing_server::WireClient link(journey.server().game().port());
    ASSERT_NO_FATAL_FAILURE(walkInBeside(journey, link, otherId));
    MyCharacter::setTarget(ObjectManager::Instance()->getCharacter(otherId).get());
    auto* head = XRoleheadLayer::instance;
    ASSERT_NE(head, nullptr);
    ASSERT_TRUE(driver.waitFor(
        [head] { return head->targetTouch()->isVisible() && XControl::isAncestorsVisible(head->targetTouch()); },
        kReplyFrames, "the target head"));

    // Below the gate's level the tap does nothing, past it the menu opens with the player's actions.
    auto* role = XRoleCache::Instance();
    const int level = role->_role.m_attr.m_level;
    role->_role.m_attr.m_level = 2;
    driver.tap(*head->targetTouch());
    driver.step(2);
    EXPECT_EQ(panel<XRoleHeadMenu>(XRoleHeadMenu::kTag), nullptr);
    role->_role.m_attr.m_level = level;
    // A button takes one click a second.
    driver.step(24);
    driver.tap(*head->targetTouch());
    ASSERT_TRUE(driver.waitFor([] { return panel<XRoleHeadMenu>(XRoleHeadMenu::kTag) != nullptr; }, kReplyFrames,
                               "the target's menu"));
    ASSERT_NE(driver.findText(textOf(TextId{12000102})), nullptr);
}

}  // namespace
}  // namespace mirewood_test
