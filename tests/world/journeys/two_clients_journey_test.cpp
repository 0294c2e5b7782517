// Two clients on the local server: one is the game's own world, the other a plain client on the wire. Each sees
// the other enter and walk, and the world sees the other leave when its link ends and come back with its next
// login.

#include <memory>

#include "journey_fixture.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/map_fight/m_map_enter_tos.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_tos.h"
#include "protocol/messages/shared_records/p_map_tile.h"
#include "server/wire_client.h"

namespace world_testing {
namespace {

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

class TwoClientsJourney : public JourneyTest {
protected:
    void SetUp() override {
        JourneyTest::SetUp();
        ann = role;
        bo = world.createRole("b", "Bo");
    }
    static void sendOwn(nudol::Message&& m) { proto::send(&m); }
    /// The own role enters the birth map.
    bool enterOwn() {
        proto::m_login_role_tos login;
        login.m_role_id = ann;
        sendOwn(std::move(login));
        proto::m_map_enter_tos enterMap;
        enterMap.m_map_id = 10101;
        sendOwn(std::move(enterMap));
        return pumpUntil([this] { return own() != nullptr && own()->id() == ann; });
    }
    /// The other client logs its role in and enters the birth map.
    static void enterOther(testing_server::WireClient& other, int roleId) {
        proto::m_login_role_tos login;
        login.m_role_id = roleId;
        other.sendBody(clientBody(login));
        proto::m_map_enter_tos enter;
        enter.m_map_id = 10101;
        other.sendBody(clientBody(enter));
    }
    bool seesBo() const { return ObjectManager::Instance()->getCharacter(bo) != nullptr; }

    int ann = 0;
    int bo = 0;
};

TEST_F(TwoClientsJourney, EachSeesTheOtherEnterAndWalk) {
    ASSERT_TRUE(enterOwn());

    // The other client comes in and walks two tiles.
    testing_server::WireClient other(game.port());
    enterOther(other, bo);
    ASSERT_TRUE(pumpUntil([this] { return seesBo(); }));
    proto::m_move_walk_path_tos path;
    for (int x : {19, 20}) {
        proto::p_map_tile tile;
        tile.m_tx = x;
        tile.m_ty = 11;
        path.m_walk_path.m_path.push_back(tile);
    }
    other.sendBody(clientBody(path));
    ASSERT_TRUE(pumpUntil([this] { return ObjectManager::Instance()->getCharacter(bo)->isMoving(); }));
    ASSERT_TRUE(pumpUntil([this] { return ObjectManager::Instance()->getCharacter(bo)->tile() == XPoint2D{20, 11}; }));

    // The own character walks: the other client is told the path.
    own()->moveTo({15, 13}, 0, {});
    proto::m_move_walk_path_toc seen;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (seen.m_role_id == 0 && std::chrono::steady_clock::now() < deadline) {
        frame();
        const std::string body = other.nextBody(std::chrono::milliseconds(20));
        if (body.empty()) continue;
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        in.resetIndex();
        if (proto::readRecordName(in) == proto::m_move_walk_path_toc::kName) seen.decode(&in);
    }
    EXPECT_EQ(seen.m_role_id, ann);
    ASSERT_FALSE(seen.m_walk_path.m_path.empty());
    EXPECT_EQ(seen.m_walk_path.m_path.back().m_tx, 15);
    EXPECT_EQ(seen.m_walk_path.m_path.back().m_ty, 13);
}

TEST_F(TwoClientsJourney, TheOtherLeavesTheWorldWhenItsLinkEndsAndComesBackWithItsNextLogin) {
    ASSERT_TRUE(enterOwn());
    auto other = std::make_unique<testing_server::WireClient>(game.port());
    enterOther(*other, bo);
    ASSERT_TRUE(pumpUntil([this] { return seesBo(); }));

    other.reset();  // the other client closes
    ASSERT_TRUE(pumpUntil([this] { return !seesBo(); }));

    other = std::make_unique<testing_server::WireClient>(game.port());
    enterOther(*other, bo);
    ASSERT_TRUE(pumpUntil([this] { return seesBo(); }));
}

}  // namespace
}  // namespace world_testing
