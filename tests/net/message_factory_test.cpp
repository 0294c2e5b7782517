#include "net/message_factory.h"

#include <gtest/gtest.h>

#include "net/frame.h"
#include "net/receive_queue.h"
#include "net/support/test_messages.h"

using namespace testing_net;

namespace {

class MessageFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        proto::setMessageMaker([](const std::string& name) -> nudol::Message* {
            if (name.starts_with("m_") && name.ends_with("_toc")) return new TestMessage(name);
            return nullptr;
        });
        proto::factory::discardPending();
        proto::g_clear_allmsg();
    }
    void TearDown() override {
        proto::g_clear_allmsg();
        proto::setMessageMaker(nullptr);
    }

    static std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const auto& m : proto::g_ResvMsgs) {
            const auto* t = static_cast<const TestMessage*>(m.get());
            out.push_back(t->name + ":" + std::to_string(t->number) + ":" + t->text);
        }
        return out;
    }
};

std::string frameOf(const nudol::Message& m, bool compressed = false) {
    std::string body = bodyOf(m);
    if (compressed) body = net::compressBody(body);
    return net::encodeFrame(compressed ? 0x80 : 0x05, 7, 9, body);
}

TEST_F(MessageFactoryTest, JoinsFramesSplitAtEveryByte) {
    const std::string stream = frameOf(TestMessage("m_a_toc", 1, "one")) +
                               frameOf(TestMessage("m_b_toc", -2, std::string(2000, 'z')), true) +
                               frameOf(TestMessage("m_c_toc", 300, ""));
    const std::vector<std::string> expected = {"m_a_toc:1:one", "m_b_toc:-2:" + std::string(2000, 'z'), "m_c_toc:300:"};
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        proto::g_clear_allmsg();
        ASSERT_TRUE(proto::factory::instance().dispatch(stream.substr(0, cut)));
        ASSERT_TRUE(proto::factory::instance().dispatch(stream.substr(cut)));
        ASSERT_EQ(queued(), expected) << "cut at " << cut;
    }
    proto::g_clear_allmsg();
    for (char b : stream) ASSERT_TRUE(proto::factory::instance().dispatch(std::string(1, b)));
    EXPECT_EQ(queued(), expected);
}

TEST_F(MessageFactoryTest, DropsFramesWithoutAKnownRecord) {
    nudol::ByteArray atom;
    atom.writeByte(131);
    atom.writeByte(100);
    atom.writeUTF("undefined");
    // A valid record that inflates to more than the limit.
    const std::string tooBig = bodyOf(TestMessage("m_big_toc", 1)) + std::string(2 * 1024 * 1024, 'a');
    const std::string stream = net::encodeFrame(0, 0, 0, std::string("\x83\x6a", 2)) +
                               net::encodeFrame(0, 0, 0, atom.toString()) +
                               frameOf(TestMessage("m_pet_add_skill_grid_toc", 1)) +
                               frameOf(TestMessage("p_goods", 1)) + net::encodeFrame(0x80, 0, 0, "not zlib at all") +
                               net::encodeFrame(0x80, 0, 0, net::compressBody(tooBig, 8u << 20)) +
                               net::encodeFrame(0, 0, 0, "") + frameOf(TestMessage("m_after_toc", 5));
    ASSERT_TRUE(proto::factory::instance().dispatch(stream));
    EXPECT_EQ(queued(), std::vector<std::string>{"m_after_toc:5:"});
}

TEST_F(MessageFactoryTest, ADamagedLengthFieldBreaksTheStream) {
    for (const std::string& length : {std::string("\0\0\0\0", 4), std::string("\0\0\0\4", 4),
                                      std::string("\xff\xff\xff\xfb", 4), std::string("\x7f\xff\xff\xff", 4)}) {
        proto::factory::discardPending();
        EXPECT_FALSE(proto::factory::instance().dispatch(length + std::string(20, '\0')));
    }
    // The next connection starts clean.
    proto::factory::discardPending();
    EXPECT_TRUE(proto::factory::instance().dispatch(frameOf(TestMessage("m_ok_toc", 1))));
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(MessageFactoryTest, ForgetsTheUnfinishedFrameOfAClosedConnection) {
    const std::string frame = frameOf(TestMessage("m_x_toc", 42, "x"));
    ASSERT_TRUE(proto::factory::instance().dispatch(frame.substr(0, 6)));
    proto::factory::discardPending();
    ASSERT_TRUE(proto::factory::instance().dispatch(frame));
    EXPECT_EQ(queued(), std::vector<std::string>{"m_x_toc:42:x"});
}

TEST(Frame, InflatesOnlyWhatFitsTheLimit) {
    const std::string body(5000, 'q');
    EXPECT_EQ(net::inflateBody(net::compressBody(body)), body);
    EXPECT_EQ(net::inflateBody(net::compressBody(body), 4999), "");
    const std::string packed = net::compressBody(body);
    EXPECT_EQ(net::inflateBody(packed.substr(0, packed.size() - 3)), "");
    EXPECT_EQ(net::inflateBody(""), "");
}

}  // namespace
