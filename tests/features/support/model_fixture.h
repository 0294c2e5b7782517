#pragma once

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/table_files.h"
#include "features/services/game_services.h"
#include "foundation/byte_array.h"
#include "foundation/message.h"
#include "protocol/class_table.h"
#include "protocol/messages/field_visitor.h"

// The game above the caches, as a test sets it: texts are "T<id>", a format shows its arguments after it, toasts
// and sent messages are kept, and panels are open when the test says so.
class FakeServices : public features::GameServices {
public:
    void send(nudol::Message& message) override {
        // A copy through the wire form, so that a test can read the fields of what was sent.
        nudol::ByteArray bytes;
        message.encode(&bytes);
        const auto* info = proto::findClass(message.getClassName());
        ASSERT_NE(info, nullptr);
        boost::intrusive_ptr<nudol::Message> copy(info->create());
        bytes.readByte();
        ASSERT_TRUE(proto::readRecordHead(bytes));
        copy->decode(&bytes);
        sent.push_back(copy);
    }
    std::string text(int id) const override { return "T" + std::to_string(id); }
    std::string format(std::string_view format, const std::vector<features::TextArg>& args) const override {
        std::string out(format);
        for (const auto& arg : args) {
            out += "|";
            if (const auto* number = std::get_if<std::int64_t>(&arg)) out += std::to_string(*number);
            if (const auto* real = std::get_if<double>(&arg)) out += std::to_string(*real);
            if (const auto* text = std::get_if<std::string>(&arg)) out += *text;
        }
        return out;
    }
    void toast(const std::string& text) override { toasts.push_back(text); }
    bool isPanelOpen(int tag) const override { return openPanels.contains(tag); }

    /// The class names of the messages sent, in order.
    std::vector<std::string> sentNames() const {
        std::vector<std::string> names;
        for (const auto& message : sent) names.push_back(message->getClassName());
        return names;
    }
    /// The messages of one class that were sent.
    template <class T>
    std::vector<T> sentOf() const {
        std::vector<T> result;
        for (const auto& message : sent) {
            if (const auto* typed = dynamic_cast<const T*>(message.get())) result.push_back(*typed);
        }
        return result;
    }

    std::vector<boost::intrusive_ptr<nudol::Message>> sent;
    std::vector<std::string> toasts;
    std::set<int> openPanels;
};

/// Installs the fake services, a game clock and an empty table folder for one test.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() { features::setGameServices(&services); }
    ~ModelTest() override { features::setGameServices(nullptr); }

    template <class T>
    static boost::intrusive_ptr<T> shared(const T& message) {
        return boost::intrusive_ptr<T>(new T(message));
    }

    TableFiles files;
    FakeGame game;
    FakeServices services;
};
