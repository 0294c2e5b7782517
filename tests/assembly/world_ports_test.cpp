// The game's answers to the HUD and the caches about units on the map: the target plate asks once for a photo it
// lacks (for the arena opponent, the opponent's), and a damage number of the role's attribute changes is drawn in
// the others' style, the own character too.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "assembly/hud_world_port.h"
#include "assembly/model_events.h"
#include "data/monster_table.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "game/handlers/game_ports.h"
#include "platform/engine/caches.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_get_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "world/units/monster.h"
#include "world/units/my_character.h"
#include "world/units/units_test.h"

namespace {

using units_testing::UnitsTest;

constexpr int kPhoto = 100777;  // an uploaded photo: no shipped picture has its number
constexpr int kOpponent = 4242;

/// Keeps the photo requests with their fields.
class PhotoRequests : public units_testing::Recorder {
public:
    // The base class records the message first, so its own list stays complete. The cast is null
    // for other kinds of message, and they leave no entry here.
    void send(nudol::Message& message) override {
        Recorder::send(message);
        if (const auto* ask = dynamic_cast<proto::m_role2_head_get_tos*>(&message)) {
            asked.emplace_back(ask->m_role_id, ask->m_head);
        }
    }
    // Role id and photo number of each request, in the order of sending.
    std::vector<std::pair<int, int>> asked;
};

class ArenaShell : public game::GameShell {
public:
    // The target plate has to ask for the arena opponent's photo under this id and not under the
    // id of the monster on the map.
    int arenaTarget() const override { return kOpponent; }
};

class WorldPortsTest : public UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        // The arena opponent's type, which the sample monsters lack.
        _saved = engine::FileUtils::Instance()->getSearchPaths();
        // The process id keeps test processes that run side by side out of each other's files.
        _tables = std::filesystem::temp_directory_path() / ("world_ports_" + std::to_string(::getpid()));
        std::filesystem::create_directories(_tables / "xmllib");
        engine::FileUtils::writeFileAtomically(
            (_tables / "xmllib" / "monster.xml").string(),
            R"(<?xml version="1.0"?><root><monster type_id="10102212" name="Rival" skin_plist="3001" head="0"/></root>)");
        engine::FileUtils::Instance()->addSearchPath(_tables.string() + "/", true);
        // The table is shared by the whole process, so it is loaded again once the search path
        // leads to the file written above.
        data::XMonsterXml::Instance()->loadXml();
        features::setGameServices(&requests);
        game::setShell(&shell);
        // A photo cached by an earlier run would be found on disk, and the plate would have no
        // reason to ask for it.
        std::filesystem::remove(XHeadPicture::cachedPhoto(kPhoto));
    }
    void TearDown() override {
        // The target is a bare pointer to a unit of the map, so it is cleared before the base
        // class takes the scene down. The shell is a member of this fixture and must not stay
        // installed after it.
        MyCharacter::setTarget(nullptr);
        game::setShell(nullptr);
        UnitsTest::TearDown();
        // The old paths come back before the table is loaded again; the other way round the load
        // would read the temporary file once more.
        engine::FileUtils::Instance()->setSearchPaths(_saved);
        data::XMonsterXml::Instance()->loadXml();
        std::filesystem::remove_all(_tables);
    }

    std::vector<std::string> _saved;
    std::filesystem::path _tables;

    PhotoRequests requests;
    ArenaShell shell;
    assembly::HudWorldPort port;
};

TEST_F(WorldPortsTest, TheTargetPlateAsksOnceForAMissingPhotoAndShowsTheArenaOpponents) {
    enterMap(10, 10);
    auto other = roleRecord(8, 12, 12);
    other.m_skin.m_head = kPhoto;
    other.m_skin.m_category = 2;
    ObjectManager::Instance()->createCharacter(&other);
    auto character = ObjectManager::Instance()->getCharacter(8);
    ASSERT_NE(character, nullptr);
    MyCharacter::setTarget(character.get());
    EXPECT_EQ(port.target().head, "") << "no photo yet";
    // The second call finds the photo still missing but sends nothing more, which the list of
    // requests shows.
    port.target();
    EXPECT_EQ(requests.asked, (std::vector<std::pair<int, int>>{{8, kPhoto}})) << "asked for once";

    auto opponent = monsterRecord(300, kMonsterDrawnAsRole, 11, 11);
    // The opponent gets another photo number, so the request already made for kPhoto cannot stand
    // in for this one.
    opponent.m_skin.m_head = kPhoto + 1;
    ObjectManager::Instance()->createMonster(&opponent, false);
    MyCharacter::setTarget(ObjectManager::Instance()->getMonster(300));
    port.target();
    ASSERT_EQ(requests.asked.size(), 2u);
    EXPECT_EQ(requests.asked[1], (std::pair<int, int>{kOpponent, kPhoto + 1})) << "the opponent's photo";
}

TEST_F(WorldPortsTest, ADamageNumberOfTheOwnCharacterIsDrawnInTheOthersStyle) {
    enterMap(10, 10);
    XRoleCache::Instance()->_role.m_attr.m_role_id = 7;
    // Not called below, but it has to live through the receive so that the cache's change reaches
    // the damage layer.
    assembly::ModelEvents events;
    auto* numbers = Effect::Instance()->damageLayer();
    const auto before = numbers->getChildrenCount();
    proto::m_role2_attr_change_toc change;
    change.m_role_id = 7;
    proto::p_role_attr_change damage;
    damage.m_type = 49;
    damage.m_params = {1, 7, 250};
    change.m_changes.push_back(damage);
    XRoleCache::Instance()->recv_role2_attr_change(change);
    // Exactly one number is added, so the last child is the new one. The check that it has
    // children comes before the first of them is read.
    ASSERT_EQ(numbers->getChildrenCount(), before + 1);
    const auto* number = numbers->getChildren().back().get();
    ASSERT_FALSE(number->getChildren().empty()) << "the number has its pictures";

    // The label, sign and digits are the others' pictures, not the own unit's.
    auto* frames = engine::SpriteFrameCache::getInstance();
    const auto* others = frames->getSpriteFrameByName("data_uiframe_no.subhp3_t.png");
    const auto* owns = frames->getSpriteFrameByName("data_uiframe_no.subhp4_t.png");
    // Both frames have to exist; otherwise the comparison below would say nothing about which of
    // the two styles was chosen.
    ASSERT_NE(others, nullptr);
    ASSERT_NE(owns, nullptr);
    const auto* label = dynamic_cast<const engine::Sprite*>(number->getChildren().front().get());
    ASSERT_NE(label, nullptr);
    // The pointers are compared: the label has to use the very frame from the cache, not just one
    // that looks like it.
    EXPECT_EQ(label->getSpriteFrame().get(), others);
    // The role cache outlives this test, so the id is cleared for the tests that follow.
    XRoleCache::Instance()->_role.m_attr.m_role_id = 0;
}

}  // namespace
