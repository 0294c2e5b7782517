#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <random>
#include <string>

#include "foundation/byte_array.h"
#include "protocol/class_table.h"
#include "protocol/decode/body_reader.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/support/field_filler.h"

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

// Every class, filled, in both writers' shapes, whole, cut short and with bytes changed: each class's own reader
// gives the same object as the general field reader and stops at the same byte.
TEST(TermCursor, EveryClassReadsAsTheGeneralReaderDoesOnWholeAndDamagedBodies) {
    std::mt19937 random(30);
    std::uint32_t seed = 1;
    int compared = 0;
    for (const proto::ClassInfo& info : proto::allClasses()) {
        g_class = &info;
        Ptr object(info.create());
        proto::testing::FieldFiller filler(seed++);
        info.visit(*object, filler);
        for (const bool asNode : {false, true}) {
            nudol::ByteArray out;
            if (!(asNode ? proto::encodeAsNode(*object, out) : proto::encodeBody(*object, out))) continue;
            const std::string whole = out.toString();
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
