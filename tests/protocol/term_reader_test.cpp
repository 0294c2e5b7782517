#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/support/sample_record.h"

using namespace proto::testing;
using Bytes = std::vector<unsigned char>;

namespace {

// Reads a whole record term into s; returns the bytes left over.
int readInto(Sample& s, const Bytes& bytes) {
    nudol::ByteArray in = bufferOf(bytes);
    if (proto::readRecordHead(in)) proto::readFields(in, proto::recordRef(s));
    return in.hasMore();
}

const Bytes& kHead = kSampleHead;
const Bytes kScalars = concat({{97, 200}, atomBytes("true"), {97, 0}, {106}, {107, 0, 2, 1, 2}, {106}, {106}});

Bytes innerTerm(unsigned char number) {
    return concat({{104, 3}, atomBytes("p_in"), {97, number, 106}});
}

// An empty goods record, as the client writes it.
std::string goodsTerm() {
    proto::p_goods leaf;
    nudol::ByteArray one;
    proto::writeRecord(one, proto::recordRef(leaf));
    return one.toString();
}

// A goods record whose list of goods (field 30) holds `count` copies of `element`.
std::string goodsWithList(const std::string& element, int count) {
    const std::string term = goodsTerm();
    const std::size_t listAt = term.find(std::string("\x6a", 1), term.find("p_goods"));  // field 30
    std::string body = term.substr(0, listAt) + "\x6c";
    for (int shift = 24; shift >= 0; shift -= 8) body.push_back(static_cast<char>(count >> shift));
    for (int i = 0; i < count; ++i) body += element;
    return body + "\x6a" + term.substr(listAt + 1);
}

}  // namespace

TEST(TermReader, ReadsWhatEitherWriterWrites) {
    Sample s;
    s.number = -5;
    s.flag = true;
    s.big = -1099511627776.0;
    s.text = "t";
    s.numbers = {0, 255, -1};
    s.flags = {false, true};
    s.texts = {"", "b"};
    s.inner.number = 300;
    s.inners.resize(2);
    s.inners[1].text = "";
    for (const bool asNode : {false, true}) {
        nudol::ByteArray out;
        if (asNode) {
            proto::writeRecordAsNode(out, proto::recordRef(s));
        } else {
            proto::writeRecord(out, proto::recordRef(s));
        }
        Sample back;
        EXPECT_EQ(readInto(back, bytesOf(out)), 0);
        EXPECT_EQ(back.number, s.number);
        EXPECT_EQ(back.flag, s.flag);
        EXPECT_EQ(back.big, s.big);
        EXPECT_EQ(back.text, s.text);
        EXPECT_EQ(back.numbers, s.numbers);
        EXPECT_EQ(back.flags, s.flags);
        EXPECT_EQ(back.texts, s.texts);
        EXPECT_EQ(back.inner.number, 300);
        ASSERT_EQ(back.inners.size(), 2u);
        EXPECT_EQ(back.inners[1].text, "");
        EXPECT_EQ(back.inners[0].text, "x");
    }
}

TEST(TermReader, NestedRecordAsNilOrAtomKeepsItsDefaults) {
    for (const Bytes& absent : {Bytes{106}, atomBytes("undefined")}) {
        Sample s;
        EXPECT_EQ(readInto(s, concat({kHead, kScalars, absent, {108, 0, 0, 0, 1}, innerTerm(3), {106}})), 0);
        EXPECT_EQ(s.number, 200);
        EXPECT_EQ(s.numbers, (std::vector<int>{1, 2}));
        EXPECT_EQ(s.inner.number, 7);
        EXPECT_EQ(s.inner.text, "x");
        ASSERT_EQ(s.inners.size(), 1u);  // the fields after it are read normally
        EXPECT_EQ(s.inners[0].number, 3);
    }
}

TEST(TermReader, RecordListShapes) {
    struct Case {
        const char* what;
        Bytes list;
        std::vector<int> numbers;  // of the elements after the one already there
    };
    const std::vector<Case> cases = {
        {"list", concat({{108, 0, 0, 0, 2}, innerTerm(1), innerTerm(2), {106}}), {1, 2}},
        {"small tuple", concat({{104, 2}, innerTerm(1), innerTerm(2)}), {1, 2}},
        {"large tuple", concat({{105, 0, 0, 0, 1}, innerTerm(4)}), {4}},
        {"nil", {106}, {}},
        {"atom", atomBytes("undefined"), {}},
        {"integer", {98, 0, 0, 0, 1}, {}},
        {"text", {107, 0, 1, 'a'}, {}},
        {"negative count", {108, 255, 255, 255, 255, 106}, {}},
    };
    for (const Case& c : cases) {
        Sample s;
        s.inners.resize(1);
        s.inners[0].number = 99;
        s.numbers = {5, 5, 5};
        EXPECT_EQ(readInto(s, concat({kHead, kScalars, innerTerm(9), c.list, {97, 77}})), 2) << c.what;
        ASSERT_EQ(s.inners.size(), 1 + c.numbers.size()) << c.what;
        EXPECT_EQ(s.inners[0].number, 99) << c.what;  // appended to, never cleared
        for (std::size_t i = 0; i < c.numbers.size(); ++i) EXPECT_EQ(s.inners[1 + i].number, c.numbers[i]) << c.what;
        EXPECT_EQ(s.numbers, (std::vector<int>{1, 2})) << c.what;  // scalar lists are replaced
    }
}

TEST(TermReader, AShortBodyReadsAsZeros) {
    Sample s;
    s.inner.number = 5;
    s.text = "kept?";
    s.inners.resize(1);
    EXPECT_EQ(readInto(s, concat({kHead, {97, 3}})), 0);
    EXPECT_EQ(s.number, 3);
    EXPECT_EQ(s.text, "");
    EXPECT_EQ(s.inner.number, 0);  // an exhausted nested record reads its fields as empty, not as defaults
    EXPECT_EQ(s.inner.text, "");
    EXPECT_EQ(s.inners.size(), 1u);
}

TEST(TermReader, DamagedCountsStayBounded) {
    // A list that claims two billion elements, followed by two.
    Sample s;
    EXPECT_EQ(
        readInto(s, concat({kHead, kScalars, innerTerm(1), {108, 0x7F, 0xFF, 0xFF, 0xFF}, innerTerm(1), innerTerm(2)})),
        0);
    EXPECT_EQ(s.inners.size(), 2u);
}

TEST(TermReader, GoodsNestedWithoutEndStopAtTheDepthLimit) {
    // p_goods holds a list of p_goods (field 30): a body nesting it a hundred thousand deep must not exhaust the stack.
    proto::p_goods leaf;
    nudol::ByteArray one;
    proto::writeRecord(one, proto::recordRef(leaf));
    const std::string term = one.toString();
    const std::size_t listAt = term.find(std::string("\x6a", 1), term.find("p_goods"));  // after field 29
    Bytes body{131};
    Bytes closing;
    for (int i = 0; i < 100000; ++i) {
        // Everything up to field 30, then a one-element list whose element is the next level.
        body.insert(body.end(), term.begin(), term.begin() + static_cast<long>(listAt));
        body.insert(body.end(), {108, 0, 0, 0, 1});
    }
    ASSERT_NE(listAt, std::string::npos);
    nudol::ByteArray in = bufferOf(body);
    const auto message = proto::decodeBody(in);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getClassName(), "p_goods");
    EXPECT_EQ(in.hasMore(), 0);
}

TEST(TermReader, BodyHeads) {
    nudol::ByteArray atomOnly = bufferOf(concat({{131}, atomBytes("m_login_role_tos")}));
    const auto defaults = proto::decodeBody(atomOnly);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(defaults->getClassName(), "m_login_role_tos");

    nudol::ByteArray unknown = bufferOf(concat({{131, 104, 1}, atomBytes("m_nothing_toc")}));
    EXPECT_EQ(proto::decodeBody(unknown), nullptr);
    nudol::ByteArray nil = bufferOf({131, 106});
    EXPECT_EQ(proto::decodeBody(nil), nullptr);
    nudol::ByteArray empty;
    EXPECT_EQ(proto::decodeBody(empty), nullptr);

    // The name as a small atom, and a role id sent as a small integer.
    nudol::ByteArray small = bufferOf({131, 104, 2,   115, 16,  'm', '_', 'l', 'o', 'g', 'i', 'n',
                                       '_', 'r', 'o', 'l', 'e', '_', 't', 'o', 's', 97,  200});
    const auto login = proto::decodeBody(small);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(static_cast<proto::m_login_role_tos&>(*login).m_role_id, 200);
}

TEST(TermReader, ABodyThatWouldMakeFarMoreThanItsSizeIsDamaged) {
    // A goods whose list of goods holds twenty thousand elements: written in full it is read; as empty lists, one
    // byte each but a whole goods record each, it is dropped.
    for (const auto& [element, whole] : {std::pair{goodsTerm(), true}, std::pair{std::string("\x6a"), false}}) {
        const std::string body = "\x83" + goodsWithList(element, 20000);
        nudol::ByteArray in;
        in.setData(body.data(), static_cast<int>(body.size()));
        EXPECT_EQ(proto::decodeBody(in) != nullptr, whole) << body.size();
    }
}

TEST(TermReader, AHostileBodyIsRefusedBeforeItsListsAreMade) {
    // 4 MiB of empty lists in a goods' list of goods: each one byte, each a whole goods record once read. It is
    // refused before the list's storage is made, not after a budget's worth of it.
    const std::string body = goodsWithList("\x6a", 4 << 20);
    nudol::ByteArray in;
    in.setData(body.data(), static_cast<int>(body.size()));
    ASSERT_TRUE(proto::readRecordHead(in));
    proto::p_goods goods;
    const proto::DecodeBudget budget(body.size());
    goods.decode(&in);
    EXPECT_TRUE(budget.exceeded());
    EXPECT_LT(budget.charged(), std::size_t{1} << 20);
    EXPECT_EQ(goods.m_field30.capacity(), 0u);
}
