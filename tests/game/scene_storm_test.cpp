// The storm of random server messages in play on the real scene units: the object manager, the own character and
// every unit the messages create, on the engine in an offscreen window.

#include <gtest/gtest.h>

#include "features/character/role_cache.h"
#include "features/missions/mission_cache.h"
#include "game/handlers/handler_table.h"
#include "game/handlers/object_manager_world.h"
#include "game/support/storm_filler.h"
#include "world/units/units_test.h"

namespace {

// The test world's straight-line paths are walked tile by tile: targets are held to its grid.
class BoundedWorld : public units_testing::TestWorld {
public:
    std::vector<XPoint2D> findPath(const XPoint2D& from, const XPoint2D& to, bool any) const override {
        auto inside = [](int v) { return std::clamp(v, 0, 99); };
        return TestWorld::findPath({inside(from.x), inside(from.y)}, {inside(to.x), inside(to.y)}, any);
    }
};

class SceneStorm : public units_testing::UnitsTest {
protected:
    void SetUp() override {
        UnitsTest::SetUp();
        bounded.root = world.root;
        bounded.role = world.role;
        setUnitContext(&bounded);
        game::registerHandlers();
        game::setWorld(&objects);
        XMissionCache::Instance()->setWorld(&objects);
    }
    void TearDown() override {
        XMissionCache::Instance()->setWorld(nullptr);
        XMissionCache::Instance()->clear();
        game::setWorld(nullptr);
        proto::clearRecvHandlers();
        UnitsTest::TearDown();
    }

    BoundedWorld bounded;
    game::ObjectManagerWorld objects;
};

TEST_F(SceneStorm, InPlayOnTheSceneUnits) {
    enterMap(10, 10);
    const auto names = storm::readableMessages();
    for (int round = 0; round < 6; ++round) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            const boost::intrusive_ptr<nudol::Message> message(proto::g_factory_create(names[i]));
            storm::StormFiller filler(static_cast<std::uint32_t>(round * 1000 + i) + 17);
            proto::findClass(names[i])->visit(*message, filler);
            XRoleCache::Instance()->_role.m_base.m_role_id = round % 2 ? storm::kOwnRoleId : 7;
            proto::g_dispatch_msg(message.get());
            if (i % 25 == 0) frames(1);
        }
        frames(5);
    }
}

}  // namespace
