/*
 * Feeds encoded frames to the message factory and checks which decoded messages reach the receive
 * queue. The fixture installs a maker that turns record names into message objects; tests build a
 * byte stream, dispatch it whole or in pieces, and read the global queue without draining it.
 * Unfinished bytes and queued messages outlive a single dispatch, so both are emptied before each
 * test. The last tests use the frame cutter and the inflater directly, without the factory.
 */
#include "net/message_factory.h"

#include <gtest/gtest.h>

#include "net/frame.h"
#include "net/receive_queue.h"
#include "net/support/test_messages.h"
#include "protocol/messages/maid_pet/m_pet_add_skill_grid_toc.h"
#include "protocol/messages/shared_records/p_goods.h"

using namespace testing_net;

namespace {

class MessageFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A null result means that the name has no class, and the frame is then dropped. This
        // maker accepts names such as "m_a_toc" and refuses "p_goods".
        proto::setMessageMaker([](const std::string& name) -> nudol::Message* {
            if (name.starts_with("m_") && name.ends_with("_toc")) return new TestMessage(name);
            return nullptr;
        });
        // Bytes left over from an earlier test would otherwise be read as the beginning of this
        // test's first frame.
        proto::factory::discardPending();
        proto::g_clear_allmsg();
    }
    void TearDown() override {
        proto::g_clear_allmsg();
        proto::setMessageMaker(nullptr);
    }

    // The cast holds only while the maker builds TestMessage objects. Tests that install a maker
    // for another class read the queue themselves.
    static std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const auto& m : proto::g_ResvMsgs) {
            const auto* t = static_cast<const TestMessage*>(m.get());
            out.push_back(t->name + ":" + std::to_string(t->number) + ":" + t->text);
        }
        return out;
    }
};

// The 0x80 bit of the first argument marks a compressed body. Plain frames carry 0x05, so that
// other set bits are seen not to trigger inflating.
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
    // Both ends are included: a cut at 0 or at the full size hands one of the two calls an empty
    // string, which has to count as success.
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        proto::g_clear_allmsg();
        ASSERT_TRUE(proto::factory::instance().dispatch(stream.substr(0, cut)));
        // Completes whatever the first call left pending, be it half a length field or half a
        // compressed body.
        ASSERT_TRUE(proto::factory::instance().dispatch(stream.substr(cut)));
        ASSERT_EQ(queued(), expected) << "cut at " << cut;
    }
    proto::g_clear_allmsg();
    for (char b : stream) ASSERT_TRUE(proto::factory::instance().dispatch(std::string(1, b)));
    EXPECT_EQ(queued(), expected);
}

TEST_F(MessageFactoryTest, DropsFramesWithoutAKnownRecord) {
    // Builds a lone atom: version byte 131, tag 100, then a two-byte length and the text. It is a
    // valid term but not a tuple that starts with a record name.
    nudol::ByteArray atom;
    atom.writeByte(131);
    atom.writeByte(100);
    atom.writeUTF("undefined");
    // A valid record that inflates to more than the limit.
    const std::string tooBig = bodyOf(TestMessage("m_big_toc", 1)) + std::string(2 * 1024 * 1024, 'a');
    // Seven frames to be dropped come before one good one. Their length fields are sound, so each
    // can be skipped as a whole and dispatch still returns true; "m_after_toc" shows that the
    // reader is still in step. The first body is just the version byte and an empty list.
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
    // Taken high byte first as signed numbers, the fields are 0, 4, -5 and 2147483647. The
    // explicit sizes keep the zero bytes, at which a plain literal would end.
    for (const std::string& length : {std::string("\0\0\0\0", 4), std::string("\0\0\0\4", 4),
                                      std::string("\xff\xff\xff\xfb", 4), std::string("\x7f\xff\xff\xff", 4)}) {
        proto::factory::discardPending();
        // With a wrong length there is no telling where the next frame begins, so the result is
        // false instead of a skipped frame.
        EXPECT_FALSE(proto::factory::instance().dispatch(length + std::string(20, '\0')));
    }
    // The next connection starts clean.
    proto::factory::discardPending();
    EXPECT_TRUE(proto::factory::instance().dispatch(frameOf(TestMessage("m_ok_toc", 1))));
    EXPECT_EQ(queued().size(), 1u);
}

TEST_F(MessageFactoryTest, ForgetsTheUnfinishedFrameOfAClosedConnection) {
    const std::string frame = frameOf(TestMessage("m_x_toc", 42, "x"));
    // Six bytes are only part of the frame. If they stayed pending, the full frame sent next would
    // be appended to them and read from the wrong place.
    ASSERT_TRUE(proto::factory::instance().dispatch(frame.substr(0, 6)));
    proto::factory::discardPending();
    ASSERT_TRUE(proto::factory::instance().dispatch(frame));
    EXPECT_EQ(queued(), std::vector<std::string>{"m_x_toc:42:x"});
}

// A message whose one field is a list of texts.
class TextsMessage : public nudol::Message {
public:
    std::string getClassName() const override { return "m_texts_toc"; }
    // Left empty because the tests that use this class write its frames by hand.
    void encode(nudol::ByteArray*) const override {}
    void decode(nudol::ByteArray* in) override { texts = proto::erlang_decode_strings(in); }
    std::vector<std::string> texts;
};

// An empty list takes one byte on the wire but becomes a whole string object. With 32-byte
// strings, 200000 of them make about 6.4 MB out of a frame of some 200 KB. The 1000 texts of four
// bytes each stay in proportion and are kept.
TEST_F(MessageFactoryTest, DropsAFrameWhoseDecodingWouldMakeFarMoreThanItsLength) {
    proto::setMessageMaker([](const std::string& name) -> nudol::Message* {
        if (name == "m_texts_toc") return new TextsMessage;
        return name.starts_with("m_") ? new TestMessage(name) : nullptr;
    });
    const auto textsFrame = [](const std::string& element, int count) {
        // The 18 bytes are the version, a tuple of two, an atom with the two-byte length 11, its
        // 11 characters and the list tag.
        std::string body = std::string("\x83\x68\x02\x64\x00\x0bm_texts_toc\x6c", 18);
        // Writes the element count high byte first: 200000 becomes 00 03 0d 40.
        for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>(count >> shift));
        for (int i = 0; i < count; ++i) body += element;
        // The closing 0x6a is the empty tail that ends a proper list.
        return net::encodeFrame(0, 0, 0, body + "\x6a");
    };
    // Two hundred thousand empty texts written as empty lists, then the same as a text each.
    ASSERT_TRUE(proto::factory::instance().dispatch(textsFrame("\x6a", 200000) + frameOf(TestMessage("m_next_toc", 1)) +
                                                    textsFrame(std::string("\x6b\x00\x01z", 4), 1000)));
    ASSERT_EQ(proto::g_ResvMsgs.size(), 2u);
    EXPECT_EQ(proto::g_ResvMsgs[0]->getClassName(), "m_next_toc");
    EXPECT_EQ(static_cast<const TextsMessage&>(*proto::g_ResvMsgs[1]).texts.size(), 1000u);
}

TEST_F(MessageFactoryTest, ReadsNamesInTheShortUtf8FormAndDropsFramesOfUnknownKinds) {
    proto::setMessageMaker([](const std::string& name) -> nudol::Message* {
        if (name == "m_texts_toc") return new TextsMessage;
        return nullptr;
    });
    const auto textsFrame = [](const std::string& texts) {
        // Tag 0x77 has a one-byte length where 0x64 has two, so the same name gives 16 bytes here:
        // five before the name and its 11 characters.
        return net::encodeFrame(0, 0, 0, std::string("\x83\x68\x02\x77\x0bm_texts_toc", 16) + texts);
    };
    // As Erlang writes it from release 26 on; then a list holding a reference, whose length can't be told.
    ASSERT_TRUE(proto::factory::instance().dispatch(textsFrame(std::string("\x6c\0\0\0\x01\x6b\0\x02hi\x6a", 11)) +
                                                    textsFrame(std::string("\x6c\0\0\0\x02\x65\x6b\0\x02hi\x6a", 12))));
    // Both dispatches succeed, but the second frame leaves nothing behind, not even a message with
    // the readable "hi" in it.
    ASSERT_EQ(proto::g_ResvMsgs.size(), 1u);
    EXPECT_EQ(static_cast<const TextsMessage&>(*proto::g_ResvMsgs[0]).texts, std::vector<std::string>{"hi"});
}

TEST(Frame, AClearedCutterReadsTheNextConnectionFromItsFirstByte) {
    // A whole frame then the start of a longer one, cleared by a new connection.
    const std::string first = net::encodeFrame(0, 1, 1, "ab");
    const std::string longer = net::encodeFrame(0, 2, 2, std::string(40, 'x'));
    // One frame is shorter and one longer than the abandoned one. If the cutter kept the old
    // length, the short frame would look incomplete and the long one would be cut too early.
    for (const std::string& next : {net::encodeFrame(0, 3, 3, "c"), net::encodeFrame(0, 3, 3, std::string(200, 'c'))}) {
        net::FrameCutter cutter;
        net::MessageFrame frame;
        cutter.append(first + longer.substr(0, 20));
        ASSERT_EQ(cutter.next(frame), net::FrameCutter::Result::Frame);
        ASSERT_EQ(cutter.next(frame), net::FrameCutter::Result::NeedMore);
        cutter.clear();
        cutter.append(next);
        ASSERT_EQ(cutter.next(frame), net::FrameCutter::Result::Frame) << next.size();
        // The abandoned frame carried module 2, so 3 shows that the header was read afresh.
        EXPECT_EQ(frame.module, 3);
        EXPECT_EQ(frame.body.size(), next.size() - net::kFrameHeaderSize);
        EXPECT_EQ(cutter.pending(), 0u);
    }
}

TEST(Frame, InflatesOnlyWhatFitsTheLimit) {
    const std::string body(5000, 'q');
    EXPECT_EQ(net::inflateBody(net::compressBody(body)), body);
    // One byte below the real size gives an empty string, not the first 4999 bytes.
    EXPECT_EQ(net::inflateBody(net::compressBody(body), 4999), "");
    const std::string packed = net::compressBody(body);
    // The zlib format ends in a four-byte checksum, so the loss of three bytes leaves the data
    // whole but the stream unfinished, and that counts as a failure.
    EXPECT_EQ(net::inflateBody(packed.substr(0, packed.size() - 3)), "");
    EXPECT_EQ(net::inflateBody(""), "");
}

}  // namespace
