// Two clients on the local server: one is the game's own world (the link, the units, the own character), the other
// a plain client on the wire. Each sees the other enter and walk. The map-entry and walk handlers of the game core
// are played here by the few lines that the test registers.

#include <chrono>
#include <thread>

#include "net/game_link.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/wire_client.h"
#include "world_fixture.h"

namespace world_testing {
namespace {

/// Sends through the real link; texts are their ids.
class LinkServices : public features::GameServices {
public:
    void send(nudol::Message& message) override { proto::send(&message); }
    std::string text(int id) const override { return std::to_string(id); }
};

/// The map entry and the walks of others, as the game core's handlers treat them.
void onMapEnter(proto::m_map_enter_toc* message) {
    XWorld* world = XWorld::Instance();
    world->_mapId = message->m_map_id;
    world->_mapType = 0;
    std::vector<proto::p_active_jump_point> jumps = message->m_jump_points;
    world->loadMapByID(message->m_map_id, jumps);
    world->_mapReady = true;
    boost::intrusive_ptr<proto::m_map_enter_toc> held(new proto::m_map_enter_toc(*message));
    auto* objects = ObjectManager::Instance();
    objects->setMapEnterMessage(held);
    objects->createMyCharacter();
    objects->createCharacters();
    objects->createMonsters();
}
void onSliceEnter(proto::m_map_slice_enter_toc* message) {
    for (auto& role : message->m_roles) ObjectManager::Instance()->createCharacter(&role);
}
void onWalkPath(proto::m_move_walk_path_toc* message) {
    ObjectManager::Instance()->updateCharacterMove(message);
}

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

class TwoClientsJourney : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        game.on(proto::m_login_role_tos::kName,
                [](server::Request& r) { r.session.roleId = server::requestAs<proto::m_login_role_tos>(r).m_role_id; });
        ASSERT_NE(game.start(), 0);
        ann = world.createRole("a", "Ann");
        bo = world.createRole("b", "Bo");
        net::useProtocolClasses();
        proto::registerRecvHandler<proto::m_map_enter_toc>(&onMapEnter);
        proto::registerRecvHandler<proto::m_map_slice_enter_toc>(&onSliceEnter);
        proto::registerRecvHandler<proto::m_move_walk_path_toc>(&onWalkPath);
        features::setGameServices(&services);
        Client::Instance()->init("127.0.0.1", game.port());
        ASSERT_TRUE(pumpUntil([] { return Client::Instance()->m_connected.load(); }));
    }
    void TearDown() override {
        Client::Instance()->resetConnect();
        proto::clearRecvHandlers();
        proto::setMessageMaker(nullptr);
        WorldTest::TearDown();
    }

    /// Runs the game's frames (the link's pump and the world) until the condition holds.
    template <class Condition>
    bool pumpUntil(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// One frame of the game: the link's pump, the world, the engine.
    static void frame() {
        Client::Instance()->update(1.0f / 24);
        if (XWorld::Instance()->_mapReady) XWorld::Instance()->update(1.0f / 24);
        step();
    }

    static void sendOwn(nudol::Message&& m) { proto::send(&m); }

    server::World world;
    server::GameServer game{world};
    LinkServices services;
    int ann = 0;
    int bo = 0;
};

TEST_F(TwoClientsJourney, EachSeesTheOtherEnterAndWalk) {
    proto::m_login_role_tos login;
    login.m_role_id = ann;
    sendOwn(std::move(login));
    proto::m_map_enter_tos enterMap;
    enterMap.m_map_id = 10101;
    sendOwn(std::move(enterMap));
    ASSERT_TRUE(pumpUntil([this] { return own() != nullptr && own()->id() == ann; }));

    // The other client comes in and walks two tiles.
    testing_server::WireClient other(game.port());
    proto::m_login_role_tos otherLogin;
    otherLogin.m_role_id = bo;
    other.sendBody(clientBody(otherLogin));
    proto::m_map_enter_tos otherEnter;
    otherEnter.m_map_id = 10101;
    other.sendBody(clientBody(otherEnter));
    ASSERT_TRUE(pumpUntil([this] { return ObjectManager::Instance()->getCharacter(bo) != nullptr; }));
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

}  // namespace
}  // namespace world_testing
