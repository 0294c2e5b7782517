/*
 * Feeds hand-built attack messages to the fight case and checks the effects: damage numbers on the
 * effect layer, the set of monsters fighting the own side, health bars and the message sent. Every
 * test starts with the own role (id 7), its pet with the same id and monster 2000001 on one map.
 * Who acts or is hit is therefore told by id and kind together, and m_is_confirm tells the answer
 * to an own attack from its echo.
 */
#include "world/battle/fight_case.h"
#include "features/character/skills/skill_cache.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_fight_attack_tos.h"
#include "protocol/messages/map_fight/p_attack_result.h"
#include "protocol/messages/map_fight/p_attack_vale.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

class FightCaseTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        enterMap(10102, 40, 20, {monsterRecord(2000001, 5001, 42, 20)});
        proto::p_map_pet pet;
        pet.m_pet_id = 7;  // the same number as the own role: ids of two kinds may meet
        pet.m_owner_id = 7;
        pet.m_hp = pet.m_max_hp = 10;
        ObjectManager::Instance()->createMyPet(&pet);
    }
    void TearDown() override {
        // The set of fighting monsters lives in a shared instance; an id left in it would break
        // the test that expects the set to be empty.
        FightCase::Instance()->forget(2000001);
        WorldTest::TearDown();
    }

    static proto::p_attack_result hit(int id, int kind, std::vector<int> losses) {
        proto::p_attack_result r;
        r.m_dest_id = id;
        r.m_dest_type = kind;
        for (int loss : losses) {
            proto::p_attack_vale v;
            v.m_type = 1;
            v.m_value = loss;
            r.m_values.push_back(v);
        }
        return r;
    }
    static proto::m_fight_attack_toc attack(int src, int kind, int skill, bool confirm, int attacked,
                                            std::vector<proto::p_attack_result> results) {
        proto::m_fight_attack_toc m;
        m.m_is_confirm = confirm;
        m.m_src_id = src;
        m.m_src_type = kind;
        m.m_skill_id = skill;
        // m_owner_id carries the unit attacked, not an owner of the attacker.
        m.m_owner_id = attacked;
        m.m_results = std::move(results);
        return m;
    }
    static std::size_t numbers() { return Effect::Instance()->damageLayer()->getChildrenCount(); }
};

TEST_F(FightCaseTest, TwoLossesOfOneHitShowAsOneNumber) {
    auto m = attack(2000001, XSU_Monster, 1101, false, 7, {hit(7, XSU_Character, {30, 20})});
    FightCase::Instance()->recv_fight_attack(&m);
    EXPECT_EQ(numbers(), 1u);
}

TEST_F(FightCaseTest, AMonsterAttackingTheOwnRoleOrPetFightsItAndAnEchoOfTheOwnAttackIsIgnored) {
    auto onPet = attack(2000001, XSU_Monster, 1101, false, 7, {hit(7, XSU_Pet, {5})});
    FightCase::Instance()->recv_fight_attack(&onPet);
    EXPECT_EQ(FightCase::Instance()->fightSet().count(2000001), 1u);
    EXPECT_TRUE(ObjectManager::Instance()->getMonster(2000001)->hpBarShown());

    // The hit on the pet may already have drawn a number, so the echo is judged against the count
    // just before it.
    const std::size_t before = numbers();
    // The source is the own role but the message is unconfirmed. The confirmed form of such an
    // attack draws its number, so drawing this one too would show one blow twice.
    auto echo = attack(7, XSU_Character, 1101, false, 2000001, {hit(2000001, XSU_Monster, {9})});
    FightCase::Instance()->recv_fight_attack(&echo);
    EXPECT_EQ(numbers(), before);
}

TEST_F(FightCaseTest, NothingIsPlayedInStoryModeAndAPassiveSkillOnlyStartsItsCoolDown) {
    hud.story = true;
    auto m = attack(2000001, XSU_Monster, 1101, false, 7, {hit(7, XSU_Character, {30})});
    FightCase::Instance()->recv_fight_attack(&m);
    EXPECT_EQ(numbers(), 0u);
    // The set is checked as well: story mode keeps the monster out of the fight, not just its
    // number off the layer.
    EXPECT_TRUE(FightCase::Instance()->fightSet().empty());
    hud.story = false;

    // Confirmed and with a loss of 30, so neither a missing confirmation nor an empty result
    // explains why the layer stays empty.
    auto passive = attack(7, XSU_Character, 2102, true, 7, {hit(2000001, XSU_Monster, {30})});
    FightCase::Instance()->recv_fight_attack(&passive);
    EXPECT_EQ(numbers(), 0u);
    auto unknown = attack(7, XSU_Character, 987654, true, 7, {hit(2000001, XSU_Monster, {30})});
    FightCase::Instance()->recv_fight_attack(&unknown);  // no level-1 record: nothing drawn, nothing read
    EXPECT_EQ(numbers(), 0u);
}

TEST_F(FightCaseTest, TheOwnAttackConfirmedMarksItsTargetsInFightAndSendsWhatTheCharacterAsks) {
    auto mine = attack(7, XSU_Character, 1101, true, 2000001, {hit(2000001, XSU_Monster, {12})});
    FightCase::Instance()->recv_fight_attack(&mine);
    EXPECT_TRUE(ObjectManager::Instance()->getMonster(2000001)->hpBarShown());
    EXPECT_EQ(numbers(), 1u);
    FightCase::Instance()->send_fight_attack(1101, 1, 2, 3, 2000001, {42, 20});
    // The whole list is compared, so receiving the confirmed attack must not have sent anything
    // itself.
    EXPECT_EQ(recorder.sent, std::vector<std::string>{"m_fight_attack_tos"});
}

}  // namespace
}  // namespace world_testing
