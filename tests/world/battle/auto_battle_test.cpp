/*
 * Drives the automatic battle through a fixture world and judges it by what comes out: recorded
 * message names, toasts, the current target and the path being walked. Time is the fixture's
 * `now`, moved by hand, so the loop interval, the skill delay and the pause after a refusal are
 * tested without waiting. The battle, the skill cache and the role cache are shared instances, so
 * a test sets the values it depends on before it calls the battle.
 */
#include "world/battle/auto_battle.h"
#include "features/character/skills/skill_cache.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/growth/m_skill_getskills_toc.h"
#include "protocol/messages/growth/p_role_skill.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/m_map_change_map_tos.h"
#include "protocol/messages/map_fight/m_map_transfer_tos.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/role/m_role2_find_monster_tos.h"
#include "world/battle/fight_case.h"
#include "world/battle/scene_unit_searcher.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

class AutoBattleTest : public WorldTest {
protected:
    /// The field with the own character at (40, 20) and monsters of the given records.
    void enterField(std::vector<proto::p_map_monster> monsters) {
        enterMap(10102, 40, 20, std::move(monsters));
        // The target and the locked type are static, so they do not go away with a character
        // object; a target left standing would hide whether the battle chose one itself.
        MyCharacter::setTarget(nullptr);
        MyCharacter::_lockMonsterTypeID = 0;
    }
    XAutoBattle* battle = XAutoBattle::Instance();
};

TEST_F(AutoBattleTest, TheLoopRunsEveryTwoHundredMillisecondsAndAsksForMonstersAtMostEveryFiveSeconds) {
    enterField({});
    worldSettings().findMonster = true;
    own()->setHook(true);
    own()->autoFightActive = true;
    battle->autoAtacck(*own(), 0);
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"m_role2_find_monster_tos"});
    now += 199;
    battle->autoAtacck(*own(), 0);
    // 199 + 4800 puts the next call 4999 ms after the first request, one short of the five
    // seconds; the later step of 1300 takes it to 6299 ms and the second request goes out.
    now += 4800;
    battle->autoAtacck(*own(), 0);
    EXPECT_EQ(recorder.sent.size(), 1u);
    now += 1300;
    battle->autoAtacck(*own(), 0);
    EXPECT_EQ(recorder.sent.size(), 2u);

    // On an ordinary map with the switch off nobody is asked.
    recorder.clear();
    worldSettings().findMonster = false;
    now += 10000;
    battle->autoAtacck(*own(), 0);
    EXPECT_TRUE(recorder.sent.empty());
}

TEST_F(AutoBattleTest, AClockSetBackDoesNotStopTheLoop) {
    enterField({monsterRecord(2000001, 5001, 44, 20)});
    own()->setHook(true);
    own()->autoFightActive = true;
    battle->autoAtacck(*own(), 0);
    ASSERT_NE(MyCharacter::target(), nullptr);
    MyCharacter::setTarget(nullptr);
    // A minute back makes the time since the last run negative. A bare test for 200 ms elapsed
    // would then fail until the clock had caught up, yet the very next call must choose a target.
    now -= 60'000;
    battle->autoAtacck(*own(), 0);
    EXPECT_NE(MyCharacter::target(), nullptr);
}

TEST_F(AutoBattleTest, ANearMonsterIsTargetedAndAFarOneWalkedUpTo) {
    enterField({monsterRecord(2000001, 5001, 44, 20)});
    own()->setHook(true);
    own()->autoFightActive = true;
    battle->autoAtacck(*own(), 0);
    XGSprite* target = MyCharacter::target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->id(), 2000001);
    // Four tiles off and the combo skill reaches two: walk until one tile short.
    ASSERT_FALSE(own()->getRunPath().empty());
    EXPECT_EQ(MyCharacter::checkDistance(own()->getRunPath().back(), {44, 20}), 1);
    EXPECT_FALSE(recorder.sentAny("m_fight_attack_tos"));
}

TEST_F(AutoBattleTest, WithinReachTheComboSkillOfTheSchoolIsSentAndTheDelayHoldsTheNext) {
    boost::intrusive_ptr<proto::m_skill_getskills_toc> skills(new proto::m_skill_getskills_toc);
    proto::p_role_skill cut;
    cut.m_skill_id = 1101;
    cut.m_level = 1;
    skills->m_skills.push_back(cut);
    cut.m_skill_id = 1102;  // the next stage of the chain
    skills->m_skills.push_back(cut);
    XSkillCache::Instance()->recv_skill_getskills(skills);
    enterField({monsterRecord(2000001, 5001, 41, 20)});
    XRoleCache::Instance()->_role.m_base.m_faction_id = 3;  // the school is the category, never the country
    // Skill 0 leaves the choice to the battle. The monster is one tile away, so the attack goes
    // out without a walk.
    battle->beginAttack(*own(), ObjectManager::Instance()->getMonster(2000001), 0, false);
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"m_fight_attack_tos"});
    EXPECT_TRUE(own()->autoFightActive);
    recorder.clear();
    // Standing again and ten seconds of cool-down rule out a running action or a cooling skill, so
    // the 100 ms on the clock are what holds the second attack back.
    own()->setAction(A_STAND);
    XSkillCache::Instance()->updata(10.0f);
    now += 100;
    battle->beginAttack(*own(), ObjectManager::Instance()->getMonster(2000001), 0, false);
    EXPECT_TRUE(recorder.sent.empty());  // within the skill delay
}

TEST_F(AutoBattleTest, ARefusedAttackWalksRightUpToItsTargetAndARefusalFromBesideItTurnsToAnotherFoe) {
    boost::intrusive_ptr<proto::m_skill_getskills_toc> skills(new proto::m_skill_getskills_toc);
    proto::p_role_skill thunder;
    thunder.m_skill_id = 3104;  // reaches five tiles; the server strikes from no farther than four
    thunder.m_level = 1;
    skills->m_skills.push_back(thunder);
    XSkillCache::Instance()->recv_skill_getskills(skills);
    enterField({monsterRecord(2000001, 5001, 45, 20), monsterRecord(2000002, 5001, 33, 20)});
    own()->setHook(true);
    XGSprite* far = ObjectManager::Instance()->getMonster(2000001);
    MyCharacter::setTarget(far);
    proto::m_fight_attack_toc refusal;
    refusal.m_succ = false;
    refusal.m_reason = "Too far away.";
    // Each attempt starts standing, cooled down and a second later, so what differs between two
    // attempts is the position and what the battle remembers of the refusal.
    const auto attackAgain = [&] {
        recorder.clear();
        own()->setAction(A_STAND);
        XSkillCache::Instance()->updata(10.0f);
        now += 1000;
        battle->beginAttack(*own(), far, 3104, false);
    };

    attackAgain();
    ASSERT_EQ(recorder.sent, std::vector<std::string>{"m_fight_attack_tos"});
    FightCase::Instance()->recv_fight_attack(&refusal);
    attackAgain();
    EXPECT_FALSE(recorder.sentAny("m_fight_attack_tos"));  // not sent again from where it was refused
    ASSERT_FALSE(own()->getRunPath().empty());
    EXPECT_EQ(MyCharacter::checkDistance(own()->getRunPath().back(), {45, 20}), 1);

    // Beside it the server still refuses (it fights someone else): the battle turns to the other monster and does
    // not come back to this one.
    own()->setTilePos(44, 20);
    attackAgain();
    ASSERT_EQ(recorder.sent, std::vector<std::string>{"m_fight_attack_tos"});
    FightCase::Instance()->recv_fight_attack(&refusal);
    ASSERT_NE(MyCharacter::target(), nullptr);
    EXPECT_EQ(MyCharacter::target()->id(), 2000002);
    // With the target cleared the loop must search anew. From (44, 20) the refused monster is one
    // tile away and the other eleven, so distance alone would bring the first one back.
    MyCharacter::setTarget(nullptr);
    own()->autoFightActive = true;
    now += 1000;
    battle->autoAtacck(*own(), 0);
    ASSERT_NE(MyCharacter::target(), nullptr);
    EXPECT_EQ(MyCharacter::target()->id(), 2000002);
    // Left alone for a while only: it may come free.
    MyCharacter::setTarget(nullptr);
    now += 5000;
    battle->autoAtacck(*own(), 0);
    ASSERT_NE(MyCharacter::target(), nullptr);
    EXPECT_EQ(MyCharacter::target()->id(), 2000001);
}

TEST_F(AutoBattleTest, ATeleportCloseByIsRefused) {
    enterField({});
    // Four tiles off on both axes is refused while five on one axis passes, so the larger of the
    // two offsets decides. A sum would give 8 against 5 and a straight line about 5.7 against 5,
    // the wrong way round for both.
    battle->transfer(*own(), 10102, 44, 24, 0);
    EXPECT_EQ(recorder.toasts, std::vector<std::string>{"12000010"});
    EXPECT_TRUE(recorder.sent.empty());
    battle->transfer(*own(), 10102, 45, 20, 0);
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"m_map_transfer_tos"});
    EXPECT_FALSE(own()->hook());
}

TEST_F(AutoBattleTest, EscortsTravelLocksAndStallsHoldMapChangesBack) {
    enterField({});
    auto& base = XRoleCache::Instance()->_role.m_base;
    base.m_is_yabiao = true;
    battle->send_map_change_map(*own(), 54, 6, 30001);  // a dungeon
    battle->send_map_change_map(*own(), 54, 6, 55555);  // a map the table does not know: silently not
    battle->send_map_change_map(*own(), 54, 6, 10201);
    base.m_is_yabiao = false;
    // The travel lock comes with the own map record (its 35th field); PK points are no lock.
    auto record = roleRecord(7, 54, 6);
    record.m_brick = 2;
    // `reset` carries the record's m_brick into the travel lock, so the later reset with 0 also
    // lifts it before the stall is tested.
    own()->reset(&record);
    EXPECT_EQ(XRoleCache::Instance()->_travelLock, 2);
    battle->send_map_change_map(*own(), 54, 6, 30001);
    record.m_brick = 0;
    record.m_pk_point = 3;
    own()->reset(&record);
    own()->setStatus(kStatusStalling);
    battle->send_map_change_map(*own(), 54, 6, 10201);
    own()->setStatus(kStatusNormal);
    battle->send_map_change_map(*own(), 54, 6, 30001);
    // (11000640: the PK points rose.)
    EXPECT_EQ(recorder.toasts, (std::vector<std::string>{"11002070", "11005340", "11000640", "11000229"}));
    EXPECT_EQ(recorder.sent, (std::vector<std::string>{"m_map_change_map_tos", "m_map_change_map_tos"}));
    base.m_pk_point = 0;
}

TEST_F(AutoBattleTest, WalksNeedACountryAndACountryThatExists) {
    enterField({});
    XRoleCache::Instance()->_role.m_base.m_faction_id = 0;
    battle->runToNpc(*own(), 1020101, 0);
    EXPECT_TRUE(XWorld::Instance()->moveWayPoints().empty());
    XRoleCache::Instance()->_role.m_base.m_faction_id = 9;  // out of every per-country list
    EXPECT_EQ(battle->destinationMap({10101, 10102, 10201, 10201}, -1), 0);
    EXPECT_EQ(battle->destinationMap({10101, 10102, 10201, 10201}, 0), 0);
    XRoleCache::Instance()->_role.m_base.m_faction_id = 2;
    // The current map 10102 is in the list too, which tells the two modes apart: with -1 country 2
    // gets its own entry 10201, with 0 the map already stood on is good enough.
    EXPECT_EQ(battle->destinationMap({10101, 10102, 10201, 10201}, -1), 10201);
    EXPECT_EQ(battle->destinationMap({10101, 10102, 10201, 10201}, 0), 10102);  // an ordinary map: stay
    // A list too short for country 2 gives 0 instead of reading past its end.
    EXPECT_EQ(battle->destinationMap({10101}, -1), 0);
}

TEST_F(AutoBattleTest, PotionsWaitForTheHookAndAMaximum) {
    enterField({});
    worldSettings().autoHp = true;
    worldSettings().autoHpPercent = 50;
    auto& base = XRoleCache::Instance()->_role.m_base;
    // 10 of 100 is 10 percent, well under the 50 set above, so health asks for a potion as long as
    // a maximum is known.
    base.m_hp = 10;
    base.m_max_hp = 100;
    battle->autoTackMedicine(*own(), 0);
    EXPECT_EQ(hud.potions, 0);  // hook off
    own()->setHook(true);
    battle->autoTackMedicine(*own(), 0);
    EXPECT_EQ(hud.potions, 1);
    base.m_max_hp = 0;  // no maximum yet: no share to compare, and no division
    battle->autoTackMedicine(*own(), 0);
    EXPECT_EQ(hud.potions, 1);
    base.m_max_hp = 100;
    // With the maximum restored and health still low, the map type is what stops the potion.
    XWorld::Instance()->_mapType = XM_JJC;
    battle->autoTackMedicine(*own(), 0);
    EXPECT_EQ(hud.potions, 1);
}

TEST_F(AutoBattleTest, SearchesPickTheNearestLivingMonsterWithinReachAndTheSmallerIdOnATie) {
    // From (40, 20) the distances are 3, 3, 1 and 11. The larger id of the tied pair is entered
    // first, so a search that kept the first one in that order would fail.
    enterField({monsterRecord(2000009, 5001, 43, 20), monsterRecord(2000003, 5001, 37, 20),
                monsterRecord(2000004, 5002, 41, 20), monsterRecord(2000005, 5001, 40, 20 + 11)});
    EXPECT_EQ(SceneUnitSearcher::searchMonster({40, 20}, 5001)->id(), 2000003);
    // Type 0 accepts every type, so the 5002 monster one tile away beats the tied pair.
    EXPECT_EQ(SceneUnitSearcher::searchMonster({40, 20}, 0)->id(), 2000004);
    EXPECT_EQ(SceneUnitSearcher::searchMonster({40, 31}, 5002), nullptr);  // 11 tiles: beyond the reach of 10
    // Without health it can still be fetched from the object manager, but the search passes over
    // it and falls back to the pair at distance 3.
    ObjectManager::Instance()->getMonster(2000004)->setHp(0);
    EXPECT_EQ(SceneUnitSearcher::searchMonster({40, 20}, 0)->id(), 2000003);
    // Switching targets measures from the own character and skips the current target.
    EXPECT_EQ(SceneUnitSearcher::searchOtherEmeny(ObjectManager::Instance()->getMonster(2000004))->id(), 2000003);
}

}  // namespace
}  // namespace world_testing
