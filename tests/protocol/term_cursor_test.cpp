#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "foundation/byte_array.h"
#include "protocol/class_table.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/shared_records/p_actor_buf.h"
#include "protocol/support/field_filler.h"
#include "protocol/support/short_utf8_atoms.h"

namespace {

using Ptr = boost::intrusive_ptr<nudol::Message>;

const proto::ClassInfo* g_class = nullptr;  // the class that generalFields reads

// The general field reader, which the generated readers must match byte for byte.
void generalFields(nudol::ByteArray& in, nudol::Message& object) {
    const proto::RecordRef ref{
        &object, [](void* o, proto::FieldVisitor& v) { g_class->visit(*static_cast<nudol::Message*>(o), v); },
        g_class->name, g_class->fieldCount};
    proto::readFields(in, ref);
}

std::string written(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

struct Read {
    std::string fields;  // the object written again
    int stop;            // where the read index stopped
};

Read readWith(const proto::ClassInfo& info, const std::string& bytes, bool generated) {
    nudol::ByteArray in;
    in.setData(bytes.data(), static_cast<int>(bytes.size()));
    const proto::BodyHead head = proto::readBodyHead(in);
    Ptr object(info.create());
    if (head.shape == proto::BodyHead::kRecord) {
        if (generated) {
            object->decode(&in);
        } else {
            generalFields(in, *object);
        }
    }
    return {written(*object), in.getIdx()};
}

// Every class, filled, in both writers' shapes and in the node's shape with the atoms Erlang writes from release 26
// on, whole, cut short and with bytes changed: each class's own reader gives the same object as the general field
// reader and stops at the same byte.
TEST(TermCursor, EveryClassReadsAsTheGeneralReaderDoesOnWholeAndDamagedBodies) {
    std::mt19937 random(30);
    std::uint32_t seed = 1;
    int compared = 0;
    for (const proto::ClassInfo& info : proto::allClasses()) {
        g_class = &info;
        Ptr object(info.create());
        proto::testing::FieldFiller filler(seed++);
        info.visit(*object, filler);
        for (const int shape : {0, 1, 2}) {
            nudol::ByteArray out;
            if (!(shape > 0 ? proto::encodeAsNode(*object, out) : proto::encodeBody(*object, out))) continue;
            const std::string whole = shape == 2 ? proto::testing::withShortUtf8Atoms(out.toString()) : out.toString();
            for (int variant = 0; variant < 12; ++variant) {
                std::string bytes = whole;
                if (variant % 3 == 1) bytes.resize(random() % (bytes.size() + 1));
                if (variant % 3 == 2) {
                    for (int n = 0; n < 3; ++n) bytes[random() % bytes.size()] = static_cast<char>(random());
                }
                const Read general = readWith(info, bytes, false);
                const Read generated = readWith(info, bytes, true);
                ASSERT_EQ(generated.fields, general.fields) << info.name << " variant " << variant;
                ASSERT_EQ(generated.stop, general.stop) << info.name << " variant " << variant;
                ++compared;
                if (variant == 0) {
                    ASSERT_EQ(generated.stop, static_cast<int>(bytes.size())) << info.name;
                }
            }
        }
    }
    EXPECT_GT(compared, 10000);
}

// A buff's 16 integers and 3 bools are one run of fields read with one bounds check. Each bool in turn written in
// every form that a writer might use, the others as the atom true, with bytes after the record so that the run's
// check holds, and cut short after every byte: the run reads as the general reader does and stops where it does.
TEST(TermCursor, ABoolInARunReadsAsTheGeneralReaderDoesInEveryForm) {
    using namespace std::string_literals;
    const proto::ClassInfo* info = proto::findClass("p_actor_buf");
    ASSERT_NE(info, nullptr);
    g_class = info;
    // A tag and length, then the text.
    const auto term = [](const std::string& head, const std::string& text) { return head + text; };
    const std::string trueAtom = term("\x64\x00\x04"s, "true");
    const std::vector<std::string> forms = {
        trueAtom,
        term("\x64\x00\x05"s, "false"),
        term("\x77\x04"s, "true"),
        term("\x77\x05"s, "false"),
        term("\x76\x00\x04"s, "true"),  // a long UTF-8 atom
        term("\x6b\x00\x04"s, "true"),  // a string
        term("\x64\x00\x04"s, "TRUE"),
        term("\x64\x00\x05"s, "maybe"),
        term("\x64\x00\x03"s, "tru"),
        term("\x77\x03"s, "tru"),
        "\x64\x00\x00"s,  // an empty atom
        "\x61\x01"s,      // the integer 1
        "\x6a"s,          // the empty list
    };
    std::string head = "\x83\x68\x14\x64\x00\x0bp_actor_buf"s;
    for (int i = 0; i < 16; ++i) head += "\x62\x00\x01\x00"s + static_cast<char>(i);
    const std::string after(120, '\x61');
    int compared = 0;
    for (int which = 0; which < 3; ++which) {
        for (const std::string& form : forms) {
            std::string whole = head;
            for (int b = 0; b < 3; ++b) whole += b == which ? form : trueAtom;
            whole += after;
            for (std::size_t size = head.size(); size <= whole.size(); ++size) {
                const std::string bytes = whole.substr(0, size);
                const Read general = readWith(*info, bytes, false);
                const Read generated = readWith(*info, bytes, true);
                ASSERT_EQ(generated.fields, general.fields) << "bool " << which << ", cut at " << size;
                ASSERT_EQ(generated.stop, general.stop) << "bool " << which << ", cut at " << size;
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 4000);
}

// A buffer of the other byte order is read by the general reader: what it reads is the same either way.
TEST(TermCursor, ALittleEndianBufferReadsAsTheGeneralReaderDoes) {
    const proto::ClassInfo* info = proto::findClass("p_map_role");
    ASSERT_NE(info, nullptr);
    g_class = info;
    Ptr object(info->create());
    proto::testing::FieldFiller filler(7);
    info->visit(*object, filler);
    const std::string bytes = written(*object);
    Read reads[2];
    for (const bool generated : {false, true}) {
        nudol::ByteArray in;
        in.setEndian(nudol::LittleEndian);
        in.setData(bytes.data(), static_cast<int>(bytes.size()));
        proto::readBodyHead(in);
        Ptr back(info->create());
        if (generated) {
            back->decode(&in);
        } else {
            generalFields(in, *back);
        }
        reads[generated] = {written(*back), in.getIdx()};
    }
    EXPECT_EQ(reads[1].fields, reads[0].fields);
    EXPECT_EQ(reads[1].stop, reads[0].stop);
}

}  // namespace
