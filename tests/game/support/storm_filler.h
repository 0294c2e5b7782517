/*
 * Supplies the messages and random-looking values with which the receive handlers are stormed.
 * readableMessages() picks the names, and a StormFiller then visits the fields of a created
 * message and overwrites them from fixed pools of ints and texts. The values come from a small
 * generator seeded by the caller, so a given seed repeats the same sequence of draws. Nested
 * records are visited by the same filler, which tracks their depth to keep recursive types finite.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "net/link_host.h"
#include "net/message_factory.h"
#include "protocol/class_table.h"
#include "protocol/messages/field_visitor.h"

// The values of the handler storms.

namespace storm {

// Also one of the values in kInts, so a filled id meets the own role fairly often.
inline constexpr int kOwnRoleId = 3;

// Values chosen to meet the handlers' ids and cases often: small ids (the own role is 3), kinds and codes the
// handlers switch on, the int limits, and texts that look like voice messages, links and formats.
class StormFiller final : public proto::FieldVisitor {
public:
    // The odd multiplier spreads neighbouring seeds far apart, and the offset makes seed 0 start
    // at 7. A state of 0 would yield nothing but zeros, because shifts and xors cannot leave it.
    explicit StormFiller(std::uint32_t seed) : _state(seed * 2654435761u + 7) {}

    void field(int, int& v) override { v = anInt(); }
    void field(int, bool& v) override { v = next() % 2 == 0; }
    // About a third of the values are scaled by 4096, which takes the int limits well beyond what
    // an int can hold: 2147483647 becomes about 8.8e12.
    void field(int, double& v) override { v = static_cast<double>(anInt()) * (next() % 3 == 0 ? 4096.0 : 1.0); }
    void field(int, std::string& v) override { v = aText(); }
    void field(int, std::vector<int>& v) override {
        v.clear();
        for (int n = next() % 5; n > 0; --n) v.push_back(anInt());
    }
    void field(int, std::vector<bool>& v) override {
        v.clear();
        for (int n = next() % 4; n > 0; --n) v.push_back(next() % 2 == 0);
    }
    void field(int, std::vector<std::string>& v) override {
        v.clear();
        for (int n = next() % 4; n > 0; --n) v.push_back(aText());
    }
    void record(int, proto::RecordRef r) override {
        ++_depth;
        r.visit(r.object, *this);
        --_depth;
    }
    void records(int, proto::RecordListRef r) override {
        // Ends the recursion for record types that contain lists of themselves. Inside a third
        // nested record the list is left as it is.
        if (_depth >= 3) return;
        // Each new element goes through record(), so it counts towards the depth limit.
        for (int n = next() % 4; n > 0; --n) record(0, r.append(r.list));
    }

private:
    std::uint32_t next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        return _state;
    }
    int anInt() {
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // literal.
        static constexpr int kInts[] = {
            0,    1,    2,    3,    4,    5,   6,   7,     9,    10,   24,   -1,      999,        1006,
            1012, 2912, 2930, 2931, 2932, 101, 102, 10001, 1001, 1002, 5000, 1 << 20, 2147483647, -2147483647 - 1};
        return kInts[next() % std::size(kInts)];
    }
    std::string aText() {
        static const std::string kTexts[] = {"",
                                             "undefined",
                                             "a",
                                             "yv_voice_msg_",
                                             "yv_voice_msg_|only",
                                             "yv_voice_msg_|url|x|spoken|more",
                                             "||||",
                                             "%s%s%d%n",
                                             "A%sB%sC",
                                             "event:walk:1",
                                             "script/../../etc/passwd",
                                             "\xe6\x9d\x8e\xe5\x9b\x9b",
                                             std::string(2000, 'x'),
                                             std::string(3, '\0')};
        return kTexts[next() % std::size(kTexts)];
    }

    std::uint32_t _state;
    int _depth = 0;
};

/// The names of every server message the client reads.
inline std::vector<std::string> readableMessages() {
    net::useProtocolClasses();
    std::vector<std::string> names;
    for (const auto& info : proto::allClasses()) {
        if (info.kind != proto::ClassKind::ToClient) continue;
        const boost::intrusive_ptr<nudol::Message> made(proto::g_factory_create(std::string(info.name)));
        // Names for which the factory gives no object are left out, so a caller can create each
        // returned name again and fill it.
        if (made) names.emplace_back(info.name);
    }
    return names;
}

}  // namespace storm
