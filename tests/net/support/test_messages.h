#pragma once

#include <string>

#include "foundation/byte_array.h"
#include "foundation/erlang_term.h"
#include "foundation/message.h"

// A message class of the tests' own, shaped like the generated ones: a record name, an int and a string field.

namespace testing_net {

class TestMessage : public nudol::Message {
public:
    explicit TestMessage(std::string name = "m_test_thing_toc", int number = 0, std::string text = {})
        : name(std::move(name)), number(number), text(std::move(text)) {}

    std::string getClassName() const override { return name; }
    void encode(nudol::ByteArray* out) const override {
        out->writeByte(131);
        out->writeByte(104);
        out->writeByte(3);
        out->writeByte(100);
        out->writeUTF(name);
        out->writeByte(98);
        out->writeInt(number);
        out->writeByte(107);
        out->writeUTF(text);
    }
    void decode(nudol::ByteArray* in) override {
        number = proto::erlang_decode_int(in);
        text = proto::erlang_decode_string(in);
    }

    std::string name;
    int number;
    std::string text;
};

inline std::string bodyOf(const nudol::Message& m) {
    nudol::ByteArray buffer;
    m.encode(&buffer);
    return buffer.toString();
}

}  // namespace testing_net
