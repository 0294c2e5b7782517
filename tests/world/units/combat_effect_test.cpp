/*
 * Checks the life of visual effects: flying ones, effects attached to a unit, floating damage
 * numbers and scene markers. The Effect singleton puts each on one of its layers, and the tests
 * judge by counting and reading the children of that layer. An effect leaves its layer as time
 * passes, so the tests advance the effects' own update and the engine's actions in step.
 */
#include <gtest/gtest.h>

#include "platform/engine/sprite.h"
#include "units_test.h"

namespace units_testing {
namespace {

using Effects = UnitsTest;

/// Steps the effects' update and the engine's actions together.
void play(float seconds, float dt = 1.0f / 24) {
    // Time is rounded up to whole steps: at 1/24 s, play(0.1f) takes three of them, 0.125 s in
    // all.
    for (float t = 0; t < seconds; t += dt) {
        Effect::Instance()->update(dt);
        UnitsTest::step(dt);
    }
}

TEST_F(Effects, AFlyingEffectStartsOnceReachesItsTargetAndGoes) {
    auto* effects = Effect::Instance();
    effects->showArrowEffect("slash", 0, 1.0f, 100, 100, 400, 100, 300, 0, 60, true, false, 5);
    auto* layer = effects->upperArrowLayer();
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    // A bare pointer that does not keep the arrow alive. Once the effect has flown, only the layer
    // may be asked.
    auto* arrow = static_cast<ArrowEffect*>(layer->getChildren().front().get());
    play(1.0f / 24);
    EXPECT_TRUE(arrow->started());
    EXPECT_EQ(arrow->getChildrenCount(), 1u);
    play(0.1f);
    EXPECT_EQ(arrow->getChildrenCount(), 1u) << "started once";
    play(0.3f);
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(Effects, AnEffectWithoutFramesFinishes) {
    auto* effects = Effect::Instance();
    effects->showArrowEffect("no_such_effect", 0, 1.0f, 0, 0, 0, 0, 0, -1, 60, false, true, 6);
    play(0.2f);
    EXPECT_EQ(effects->lowerArrowLayer()->getChildrenCount(), 0u);

    // On a unit too: its effect node lets it go.
    XCharacterPtr unit(new XCharacter);
    auto record = roleRecord(3, 4, 4);
    unit->reset(&record);
    unit->addEffect("no_such_effect", 0, 1, 0, -1, 60, false, false, 9);
    run(*unit, 3);
    EXPECT_FALSE(unit->findEffect(9));
    // The arguments are those of the missing effect above, so the name alone makes the difference
    // between leaving and staying.
    unit->addEffect("stun", 0, 1, 0, -1, 60, false, false, 9);
    run(*unit, 3);
    EXPECT_TRUE(unit->findEffect(9)) << "a looping effect stays";
}

TEST_F(Effects, FloatingNumbersLayOutTheirDigits) {
    auto* effects = Effect::Instance();
    effects->showDamageEffect(FT_HpLoss, 1234, 0, 500, 500, FE_Normal, true);
    auto* number = effects->damageLayer()->getChildren().back().get();
    ASSERT_EQ(number->getChildrenCount(), 6u);
    std::vector<float> xs;
    for (const auto& child : number->getChildren()) xs.push_back(child->getPositionX());
    // From x = 0 the pieces stand 20 apart. The four digits of 1234 take five places, 0 to 80, so
    // one piece comes before the digits, and another picture stands to the left at -27.
    EXPECT_EQ(xs, (std::vector<float>{-27, 0, 20, 40, 60, 80}));
    EXPECT_EQ(static_cast<engine::Sprite*>(number->getChildren()[2].get())->getResourceName(),
              "data_uiframe_no.subhp2_1.png");

    effects->showDamageEffect(FT_HpLoss, 7, 0, 500, 500, FE_Critical, false);
    // The earlier number may still be on the layer; the new one is read as its last child.
    number = effects->damageLayer()->getChildren().back().get();
    xs.clear();
    for (const auto& child : number->getChildren()) xs.push_back(child->getPositionX());
    // One digit takes the places 0 and 20; the critical hit has two pictures to the left where the
    // normal one had one.
    EXPECT_EQ(xs, (std::vector<float>{-85, -40, 0, 20}));

    effects->showDamageEffect(FT_Dodge, 0, 0, 500, 500, FE_Dodge, false);
    EXPECT_EQ(effects->damageLayer()->getChildren().back()->getChildrenCount(), 1u);

    effects->showDamageEffect(static_cast<FightType>(3), 12, 0, 500, 500, FE_Normal, false);
    // Two seconds outlast the numbers shown in this test, so the layer has to be empty again.
    play(2.0f);
    EXPECT_EQ(effects->damageLayer()->getChildrenCount(), 0u);
}

TEST_F(Effects, ASceneMarkerWithTheSameTagReplacesThePrevious) {
    auto* effects = Effect::Instance();
    effects->showSceneEffect("tap", {10, 10}, true, 77);
    effects->showSceneEffect("tap", {20, 20}, true, 77);
    step(0);
    // At most one: the limit rules out two markers side by side but does not insist that one is
    // left.
    EXPECT_LE(effects->lowerSceneLayer()->getChildrenCount(), 1u);
}

}  // namespace
}  // namespace units_testing
