// The own role's changes as the HUD's role head shows them: a new battle power plays the big counter once, from the
// old value to the new one, and the head's own figure counts to it; other changes play no counter.

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "assembly/model_events.h"
#include "features/character/role_cache.h"
#include "hud/frame/main_ui.h"
#include "hud/frame/top_layer.h"
#include "hud/widgets/role_head.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "support/driver.h"
#include "ui/layer_manager.h"

namespace {

constexpr int kRoleId = 7001;
constexpr int kKindMp = 34;
constexpr int kKindScore = 44;

proto::m_role2_attr_change_toc change(std::initializer_list<std::pair<int, double>> changes) {
    proto::m_role2_attr_change_toc message;
    message.m_role_id = kRoleId;
    for (const auto& [kind, value] : changes) {
        proto::p_role_attr_change c;
        c.m_type = kind;
        c.m_value = value;
        message.m_changes.push_back(c);
    }
    return message;
}

class RoleHeadEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& role = XRoleCache::Instance()->_role;
        role = {};
        role.m_attr.m_category = 1;
        role.m_base.m_role_id = kRoleId;
        role.m_attr.m_role_id = kRoleId;
        role.m_base.m_score = 1200;
        driver.run(XMainUI::scene());
        ASSERT_NE(XRoleheadLayer::instance, nullptr);
        ASSERT_NE(XTopLayer::instance, nullptr);
        XRoleheadLayer::instance->reset();
        // The figure the head starts with has been counted to.
        driver.step(24 * 3);
    }
    void TearDown() override { LayerManager::Instance()->closeAllPanel(); }

    assembly::ModelEvents events;
    mirewood_test::Driver driver;
};

TEST_F(RoleHeadEventsTest, ANewBattlePowerPlaysTheCounterFromTheOldValueAndTheHeadCountsToIt) {
    auto* top = XTopLayer::instance;
    ASSERT_EQ(top->_spritePower, nullptr);

    XRoleCache::Instance()->recv_role2_attr_change(change({{kKindScore, 1350}}));
    ASSERT_NE(top->_spritePower, nullptr) << "the counter plays";
    EXPECT_EQ(top->_powerOld, 1200);
    EXPECT_EQ(top->_powerNew, 1350);
    EXPECT_FALSE(XRoleheadLayer::instance->_scoreEffect) << "once";
    auto* figure = dynamic_cast<engine::Label*>(XRoleheadLayer::instance->powerFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(driver.waitFor([figure] { return figure->getString() == "1350"; }, 24 * 3, "the head's figure"));

    // A change of another kind leaves the counter alone; the one that played fades away by itself.
    ASSERT_TRUE(driver.waitFor([top] { return top->_spritePower == nullptr; }, 24 * 10, "the counter's end"));
    XRoleCache::Instance()->recv_role2_attr_change(change({{kKindMp, 40}}));
    EXPECT_EQ(top->_spritePower, nullptr);
}

}  // namespace
