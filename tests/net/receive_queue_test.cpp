/*
 * Queues messages through g_factory_recv, drains them with a null message and the flag set, and
 * checks which handlers ran and in what order. Handlers are registered by message name and append
 * to one list in the fixture. The queue and the handler table are global, so both are cleared
 * around each test. The last two tests clear the queue while a drain is under way, once from a
 * handler and once from a second thread.
 */
#include "net/receive_queue.h"

#include <gtest/gtest.h>

#include <thread>

#include "net/support/test_messages.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_message_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"

using namespace testing_net;

namespace {

class ReceiveQueueTest : public ::testing::Test {
protected:
    void SetUp() override {
        proto::clearRecvHandlers();
        proto::g_clear_allmsg();
        // The name m_system_message_toc is left out on purpose, since one test needs a message
        // without a handler.
        for (const char* name : {"m_a_toc", "m_b_toc", "m_c_toc", "m_mission_listener_toc", "m_system_heartbeat_toc",
                                 "m_role2_attr_change_toc"}) {
            proto::registerRecvHandler(name, [this](nudol::Message* m) {
                auto* t = static_cast<TestMessage*>(m);
                seen.push_back(t->name + std::to_string(t->number));
            });
        }
    }
    void TearDown() override {
        // The handlers hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        proto::clearRecvHandlers();
        proto::g_clear_allmsg();
    }
    static void queue(const char* name, int number = 0) { proto::g_factory_recv(new TestMessage(name, number), false); }

    std::vector<std::string> seen;
};

TEST_F(ReceiveQueueTest, DispatchesOnlyTheLastMissionListenerAndLast) {
    queue("m_a_toc");
    queue("m_mission_listener_toc", 1);
    queue("m_b_toc");
    queue("m_mission_listener_toc", 2);
    queue("m_c_toc");
    proto::g_factory_recv(nullptr, true);
    // Listener 1 is dropped in favour of listener 2, which runs after m_c_toc although it was
    // queued before it.
    EXPECT_EQ(seen, (std::vector<std::string>{"m_a_toc0", "m_b_toc0", "m_c_toc0", "m_mission_listener_toc2"}));
    EXPECT_TRUE(proto::g_ResvMsgs.empty());
    EXPECT_FALSE(proto::g_Task);
}

TEST_F(ReceiveQueueTest, TracesEveryDispatchedMessageButTheFrequentOnes) {
    queue("m_system_heartbeat_toc");
    queue("m_system_message_toc");  // no handler: dropped without a trace
    queue("m_role2_attr_change_toc");
    queue("m_a_toc");
    ::testing::internal::CaptureStdout();
    proto::g_factory_recv(nullptr, true);
    // The heartbeat and the attribute change reach their handlers, yet only m_a_toc is printed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "m_a_toc\n");
    EXPECT_EQ(seen, (std::vector<std::string>{"m_system_heartbeat_toc0", "m_role2_attr_change_toc0", "m_a_toc0"}));
    proto::g_factory_recv(nullptr, true);  // an empty queue
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ReceiveQueueTest, AResetInsideTheDrainDropsWhatWasNotDrained) {
    // Registering a name again replaces the fixture's handler, so "reset" is noted in place of
    // "m_b_toc0".
    proto::registerRecvHandler("m_b_toc", [this](nudol::Message*) {
        seen.push_back("reset");
        proto::g_clear_allmsg();
    });
    queue("m_a_toc");
    queue("m_mission_listener_toc", 7);
    queue("m_b_toc");
    queue("m_c_toc");
    proto::g_factory_recv(nullptr, true);
    // The listener message had already been set aside for the end of the drain, so the clear no
    // longer reaches it, while m_c_toc is lost.
    EXPECT_EQ(seen, (std::vector<std::string>{"m_a_toc0", "reset", "m_mission_listener_toc7"}));
}

TEST_F(ReceiveQueueTest, AResetFromTheNetworkThreadWaitsForTheDrain) {
    std::atomic<bool> inDrain{false}, release{false};
    proto::registerRecvHandler("m_a_toc", [&](nudol::Message*) {
        inDrain = true;
        while (!release) std::this_thread::yield();
        seen.push_back("a");
    });
    queue("m_a_toc");
    queue("m_b_toc");
    std::thread network([&] {
        while (!inDrain) std::this_thread::yield();
        // Must come before the clear. The clear waits for the drain and the drain waits for this
        // flag, so the reverse order would hang both threads.
        release = true;
        proto::g_clear_allmsg();
    });
    proto::g_factory_recv(nullptr, true);
    network.join();
    // Here m_b_toc still runs, unlike after a clear made inside a handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "m_b_toc0"}));
}

}  // namespace
