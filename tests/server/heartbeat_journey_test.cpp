// The game-server link against the local server, with the protocol's own classes: the heartbeat goes out in the
// pump that switched it on, the server answers with its clock, and the reply sets the link's delay and clock as the
// game core's handler does.

#include <gtest/gtest.h>

#include "net/game_link.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"

namespace {

class ClockHost : public net::LinkHost {
public:
    int heartbeatInterval() override { return 10; }
    int disconnectLimit() override { return 30; }
    void setLast(std::int64_t t) { _lastServerTime = t; }
};

TEST(HeartbeatJourney, TheServerClockReachesTheLink) {
    server::World world;
    world.setClock([] { return std::int64_t{5000}; });
    server::GameServer game(world);
    ASSERT_NE(game.start({.keepReceived = true}), 0);

    auto host = std::make_shared<ClockHost>();
    Client& link = *Client::Instance();
    link.setHost(host);
    net::useProtocolClasses();
    proto::registerRecvHandler<proto::m_system_heartbeat_toc>(+[](proto::m_system_heartbeat_toc* reply) {
        Client& l = *Client::Instance();
        l.m_serverClockTime = 0;
        l.m_delay = reply->m_time != 0 ? reply->m_server_time - reply->m_time : 0;
        l.host().setServerTime(reply->m_server_time);
        static_cast<ClockHost&>(l.host()).setLast(reply->m_server_time);
        l.m_silenceTime = 0;
    });

    link.init("127.0.0.1", game.port());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!link.m_connected && std::chrono::steady_clock::now() < deadline) link.update(0);
    ASSERT_TRUE(link.m_connected);
    link.m_heartbeatOn = true;
    link.m_heartbeatSent = false;
    link.update(0.1f);  // the first heartbeat: (0, 0)
    ASSERT_TRUE(game.waitForReceived([](const auto& r) { return !r.empty(); }));
    const auto beat = server::receivedAs<proto::m_system_heartbeat_tos>(game.received()[0].body);
    EXPECT_EQ(beat.m_time, 0);
    EXPECT_EQ(beat.m_last_time, 0);

    while (host->lastServerTime() != 5000 && std::chrono::steady_clock::now() < deadline) link.update(0);
    EXPECT_EQ(host->lastServerTime(), 5000);
    EXPECT_EQ(link.m_delay, 0);  // the first field was 0
    link.update(2.5f);
    EXPECT_EQ(host->serverTime(), 5002);

    link.resetConnect();
    link.setHost(nullptr);
    proto::clearRecvHandlers();
    proto::setMessageMaker(nullptr);
}

}  // namespace
