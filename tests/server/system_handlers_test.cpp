/*
 * Starts a game server on a fixed clock and sends it requests as a client, checking the
 * heartbeat's answer and the refusal of a request that has no handler. Such a refusal is built
 * from the request's own reply type, so it needs a reply that can carry one.
 */
#include <gtest/gtest.h>

#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "protocol/messages/shop/m_exchange_request_toc.h"
#include "protocol/messages/shop/m_exchange_request_tos.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/wire_client.h"

using namespace testing_server;

namespace {

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

// Hands the record name back through name for the caller to check. It must be read before
// decode(), since it stands ahead of the fields.
template <class M>
M readReply(const std::string& body, std::string& name) {
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    in.resetIndex();
    name = proto::readRecordName(in);
    M m;
    m.decode(&in);
    return m;
}

class SystemHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed time lets the heartbeat's answer be compared exactly. It is set before start(),
        // so no request meets another clock.
        world.setClock([] { return std::int64_t{1234}; });
        // keepReceived keeps the bodies that arrive, which the refusal test reads back through
        // received().
        ASSERT_NE(game.start({.keepReceived = true}), 0);
    }
    // Declared before game, which is built on it, so it is also destroyed after it.
    server::World world;
    server::GameServer game{world};
};

TEST_F(SystemHandlersTest, AnswersTheHeartbeatWithTheServerClockAsANodeWrites) {
    WireClient client(game.port());
    proto::m_system_heartbeat_tos beat;
    beat.m_time = 5;
    client.sendBody(clientBody(beat));
    const std::string body = client.nextBody();
    std::string name;
    const auto reply = readReply<proto::m_system_heartbeat_toc>(body, name);
    EXPECT_EQ(name, "m_system_heartbeat_toc");
    EXPECT_EQ(reply.m_time, 5);
    EXPECT_EQ(reply.m_server_time, 1234);
    // A node writes 5 as a small integer.
    EXPECT_NE(body.find(std::string("\x61\x05", 2)), std::string::npos);
}

TEST_F(SystemHandlersTest, RefusesAnUnhandledRequestThroughItsReplyFlag) {
    WireClient client(game.port());
    client.sendBody(clientBody(proto::m_exchange_request_tos{}));
    std::string name;
    const auto reply = readReply<proto::m_exchange_request_toc>(client.nextBody(), name);
    EXPECT_EQ(name, "m_exchange_request_toc");
    EXPECT_FALSE(reply.m_succ);
    EXPECT_EQ(reply.m_reason, "not available on this server");

    // Only replies that begin with a flag and a text can refuse.
    EXPECT_FALSE(server::refusalFromProtocol("m_system_heartbeat_tos", "no"));
    // No message has this name, so there is no reply type to build a refusal from.
    EXPECT_FALSE(server::refusalFromProtocol("m_no_such_thing_tos", "no"));
    EXPECT_TRUE(server::refusalFromProtocol("m_shop_buy_tos", "no"));
    // Waits until a body has been recorded, because received()[0] on an empty list would be out of
    // range.
    ASSERT_TRUE(game.waitForReceived([](const auto& r) { return !r.empty(); }));
    EXPECT_EQ(server::receivedAs<proto::m_exchange_request_tos>(game.received()[0].body).getClassName(),
              "m_exchange_request_tos");
}

}  // namespace
