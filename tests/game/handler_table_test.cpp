/*
 * Holds the table of message handlers against the protocol classes: each server message the client
 * can read has an entry, apart from a short list of exceptions. The tests register the handlers,
 * compare names and shapes, and then clear the receive handlers, which are shared by the whole
 * process, so that the next test starts without them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <boost/intrusive_ptr.hpp>

#include "game/handlers/handler_table.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "protocol/class_table.h"
#include "protocol/messages/login_system/m_system_message_toc.h"
#include "protocol/messages/maid_pet/m_pet_add_skill_grid_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_list_toc.h"

namespace {

using game::HandlerShape;

// Server messages that the client reads but does nothing with, and that have no entry.
const std::set<std::string> kWithoutHandler = {"m_level_gift_list_toc", "m_system_message_toc"};

TEST(HandlerTable, HoldsEveryServerMessageThatTheClientReadsOnce) {
    net::useProtocolClasses();
    const auto& entries = game::registerHandlers().entries();
    std::set<std::string> readable;
    for (const auto& info : proto::allClasses()) {
        if (info.kind != proto::ClassKind::ToClient) continue;
        const std::string name(info.name);
        // A null result means the client has no class to read this message with, so no handler is
        // expected. The pointer releases the object at the end of each pass.
        const boost::intrusive_ptr<nudol::Message> made(proto::g_factory_create(name));
        if (made && !kWithoutHandler.contains(name)) readable.insert(name);
    }
    std::set<std::string> registered;
    for (const auto& [name, shape] : entries) registered.insert(name);
    EXPECT_EQ(registered, readable);
    EXPECT_EQ(entries.size(), 434u);
    proto::clearRecvHandlers();
}

TEST(HandlerTable, CommonShapesAreRowsAndTheRestFunctions) {
    std::map<HandlerShape, int> counts;
    for (const auto& [name, shape] : game::registerHandlers().entries()) ++counts[shape];
    // The five counts add up to the 434 entries of the first test: 78 + 37 + 6 + 108 + 205.
    // Changing a handler's shape moves two of them and leaves the total alone.
    EXPECT_EQ(counts[HandlerShape::ConditionalBroadcast], 78);
    EXPECT_EQ(counts[HandlerShape::PlainBroadcast], 37);
    EXPECT_EQ(counts[HandlerShape::ToastOnFailure], 6);
    EXPECT_EQ(counts[HandlerShape::Empty], 108);
    EXPECT_EQ(counts[HandlerShape::Function], 205);
    proto::clearRecvHandlers();
}

TEST(HandlerTable, UnreadMessagesHaveNoEntry) {
    const auto& entries = game::registerHandlers().entries();
    for (const char* name : {"m_pet_add_skill_grid_toc", "m_level_gift_list_toc", "m_system_message_toc",
                             "m_mount_list_toc", "m_copy_trial_info_toc", "m_role2_use_bighmp_toc"}) {
        EXPECT_FALSE(entries.contains(name)) << name;
    }
    proto::clearRecvHandlers();
}

}  // namespace
