/*
 * Checks the exact bytes that the two record writers and the message body encoder produce. Records
 * are filled, written in the client's or the node's shape into a fresh buffer, and compared with
 * hand-built byte vectors; messages go through encodeBody, which puts the version byte 131 in
 * front. The shapes differ mainly in how they pack integers, empty texts and lists of small
 * integers. The last test checks the lengths at which encoding is refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_get_role_list_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/support/sample_record.h"

using namespace proto::testing;
using Bytes = std::vector<unsigned char>;

namespace {

// Returns the bare record term with no version byte, which is why the expected bytes start at the
// tuple tag 104.
Bytes written(Sample& s, bool asNode) {
    nudol::ByteArray out;
    if (asNode) {
        proto::writeRecordAsNode(out, proto::recordRef(s));
    } else {
        proto::writeRecord(out, proto::recordRef(s));
    }
    return bytesOf(out);
}

const Bytes& kHead = kSampleHead;
// An untouched Inner in the client's shape: a tuple of three (the name and two fields), 7 as a
// five-byte integer, then "x" with a two-byte length.
const Bytes kInnerDefault = concat({{104, 3}, atomBytes("p_in"), {98, 0, 0, 0, 7, 107, 0, 1, 'x'}});

}  // namespace

TEST(TermWriter, MessageBodies) {
    nudol::ByteArray out;
    ASSERT_TRUE(proto::encodeBody(proto::m_login_get_role_list_tos(), out));
    EXPECT_EQ(bytesOf(out), concat({{131, 104, 1}, atomBytes("m_login_get_role_list_tos")}));
    // 131, 104 and 1 make 3 bytes, the atom's tag and length 3 more, and its name 25.
    EXPECT_EQ(out.getSize(), 31);

    proto::m_login_role_tos login;
    login.m_role_id = 5;
    ASSERT_TRUE(proto::encodeBody(login, out));
    // The buffer still held the first body, so this also requires encodeBody to replace what is
    // there and not append to it.
    EXPECT_EQ(bytesOf(out), concat({{131, 104, 2}, atomBytes("m_login_role_tos"), {98, 0, 0, 0, 5}}));
}

TEST(TermWriter, EveryFieldTypeInBothShapes) {
    Sample s;
    // Defaults: the client's fixed forms, and the node's NIL for empty texts and lists.
    EXPECT_EQ(written(s, false), concat({kHead,
                                         {98, 0, 0, 0, 0},
                                         atomBytes("false"),
                                         {98, 0, 0, 0, 0, 107, 0, 0},
                                         {106, 106, 106},
                                         kInnerDefault,
                                         {106}}));
    // The node writes an integer from 0 to 255 in two bytes, so the 7 inside the nested record
    // shrinks too, while its text "x" keeps the same form.
    EXPECT_EQ(written(s, true), concat({kHead,
                                        {97, 0},
                                        atomBytes("false"),
                                        {97, 0, 106},
                                        {106, 106, 106},
                                        concat({{104, 3}, atomBytes("p_in"), {97, 7, 107, 0, 1, 'x'}}),
                                        {106}}));

    // 300 is past one byte, so both shapes need the five-byte form: 1 * 256 + 44.
    s.number = 300;
    s.flag = true;
    s.text = "ab";
    s.numbers = {1, 2};
    s.flags = {true};
    s.texts = {"", "c"};
    s.inners.resize(1);
    EXPECT_EQ(written(s, false), concat({kHead,
                                         {98, 0, 0, 1, 44},
                                         atomBytes("true"),
                                         {98, 0, 0, 0, 0, 107, 0, 2, 'a', 'b'},
                                         {108, 0, 0, 0, 2, 98, 0, 0, 0, 1, 98, 0, 0, 0, 2, 106},
                                         {108, 0, 0, 0, 1},
                                         atomBytes("true"),
                                         {106},
                                         {108, 0, 0, 0, 2, 107, 0, 0, 107, 0, 1, 'c', 106},
                                         kInnerDefault,
                                         {108, 0, 0, 0, 1},
                                         kInnerDefault,
                                         {106}}));
    const Bytes innerNode = concat({{104, 3}, atomBytes("p_in"), {97, 7, 107, 0, 1, 'x'}});
    // Integers that all fit a byte become a string term in the node's shape, 107 with a two-byte
    // count, while the bools stay a list of atoms. The empty text inside the list is NIL here but
    // 107, 0, 0 from the client.
    EXPECT_EQ(written(s, true), concat({kHead,
                                        {98, 0, 0, 1, 44},
                                        atomBytes("true"),
                                        {97, 0, 107, 0, 2, 'a', 'b'},
                                        {107, 0, 2, 1, 2},
                                        {108, 0, 0, 0, 1},
                                        atomBytes("true"),
                                        {106},
                                        {108, 0, 0, 0, 2, 106, 107, 0, 1, 'c', 106},
                                        innerNode,
                                        {108, 0, 0, 0, 1},
                                        innerNode,
                                        {106}}));

    // One element outside 0 to 255 turns the whole list back into a 108 list, in which each
    // element still takes its own shortest form: 1 in two bytes, 256 and -1 in five.
    s.numbers = {1, 256, -1};
    const Bytes node = written(s, true);
    const Bytes mixed = {108, 0, 0, 0, 3, 97, 1, 98, 0, 0, 1, 0, 98, 255, 255, 255, 255, 106};
    EXPECT_NE(std::search(node.begin(), node.end(), mixed.begin(), mixed.end()), node.end());
}

TEST(TermWriter, Doubles) {
    struct Case {
        double value;
        Bytes client;
        Bytes node;
    };
    // Tag 110 is followed by the byte count, the sign (1 for negative) and the magnitude, lowest
    // byte first: in 2^64 + 2^12 the 16 stands for 16 * 256 and the final 1 for 2^64. The client's
    // shape already switches to it at 2147483647 and -2147483648, where the node's still uses the
    // 32-bit form.
    const std::vector<Case> cases = {
        {2147483646.0, {98, 127, 255, 255, 254}, {98, 127, 255, 255, 254}},
        {-2147483646.0, {98, 128, 0, 0, 2}, {98, 128, 0, 0, 2}},
        {2147483647.0, {110, 4, 0, 255, 255, 255, 127}, {98, 127, 255, 255, 255}},
        {-2147483648.0, {110, 4, 1, 0, 0, 0, 128}, {98, 128, 0, 0, 0}},
        {4294967296.0, {110, 5, 0, 0, 0, 0, 0, 1}, {110, 5, 0, 0, 0, 0, 0, 1}},
        {8589934592.0, {110, 5, 0, 0, 0, 0, 0, 2}, {110, 5, 0, 0, 0, 0, 0, 2}},
        {200.0, {98, 0, 0, 0, 200}, {97, 200}},
        // Past the 64-bit range, exactly: 2^63 and 2^64 + 2^12, and -2^63, the one whole negative at the limit.
        {9223372036854775808.0, {110, 8, 0, 0, 0, 0, 0, 0, 0, 0, 128}, {110, 8, 0, 0, 0, 0, 0, 0, 0, 0, 128}},
        {18446744073709555712.0, {110, 9, 0, 0, 16, 0, 0, 0, 0, 0, 0, 1}, {110, 9, 0, 0, 16, 0, 0, 0, 0, 0, 0, 1}},
        {-9223372036854775808.0, {110, 8, 1, 0, 0, 0, 0, 0, 0, 0, 128}, {110, 8, 1, 0, 0, 0, 0, 0, 0, 0, 128}},
    };
    for (const Case& c : cases) {
        Sample s;
        s.big = c.value;
        for (const bool asNode : {false, true}) {
            const Bytes bytes = written(s, asNode);
            const Bytes& expected = asNode ? c.node : c.client;
            // The head is 8 bytes, the zero before the bool takes 2 or 5, and the atom false takes
            // 3 + 5, so the double starts at 18 for the node and 21 for the client.
            const std::size_t at = kHead.size() + (asNode ? 2 : 5) + 8;  // after the int and the bool
            ASSERT_GE(bytes.size(), at + expected.size());
            EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + expected.size()), expected)
                << c.value << (asNode ? " as a node" : "");
        }
    }
}

TEST(TermWriter, AMessageWithAnOverlongTextIsNotSent) {
    proto::m_auth_key_tos key;
    // 65535 is the largest length that the text's two-byte count can hold.
    key.m_account = std::string(65535, 'a');
    nudol::ByteArray out;
    EXPECT_TRUE(proto::encodeBody(key, out));
    EXPECT_TRUE(proto::encodeAsNode(key, out));
    // The account stays at the limit, so the refusal comes from the key alone, one byte over.
    key.m_key = std::string(65536, 'k');
    EXPECT_FALSE(proto::encodeBody(key, out));
    EXPECT_FALSE(proto::encodeAsNode(key, out));

    // Inside a list of records as well.
    proto::m_login_role_toc role;
    role.m_goods.emplace_back().m_name = std::string(70000, 'n');
    EXPECT_FALSE(proto::encodeBody(role, out));
    // The same message encodes once the name is short again, so a refusal leaves no lasting mark
    // on it.
    role.m_goods[0].m_name = "short";
    EXPECT_TRUE(proto::encodeBody(role, out));
}
