#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>

#include "app/shell/game.h"
#include "assembly/game_assembly.h"
#include "data/table_context.h"
#include "features/character/role_cache.h"
#include "features/items/item_host.h"
#include "net/receive_queue.h"
#include "protocol/messages/login_system.h"

namespace {

void deliverHeartbeat(int serverTime) {
    boost::intrusive_ptr<proto::m_system_heartbeat_toc> beat(new proto::m_system_heartbeat_toc);
    beat->m_server_time = serverTime;
    proto::g_dispatch_msg(beat.get());
}

TEST(GameAssembly, PlaysTheRealHandlersOnTheShellAndItsEndGivesTheDefaultsBack) {
    XRoleCache::Instance()->_role.m_attr.m_level = 12;
    XGame::_serverTime = 0;
    {
        assembly::GameAssembly assembly;
        deliverHeartbeat(1234);
        EXPECT_EQ(XGame::_serverTime, 1234) << "the heartbeat reply reaches the shell's clock";
        EXPECT_EQ(data::tableContext().roleLevel(), 12);
        EXPECT_EQ(data::tableContext().serverTime(), 1234);
        EXPECT_EQ(items::itemsHost().formatSilver(12345), XGame::formatSilver(12345));
    }
    deliverHeartbeat(5678);
    EXPECT_EQ(XGame::_serverTime, 1234) << "no handler outlives the assembly";
    EXPECT_EQ(data::tableContext().roleLevel(), 0);

    // A second assembly in the same process plays as the first did.
    assembly::GameAssembly again;
    deliverHeartbeat(5678);
    EXPECT_EQ(XGame::_serverTime, 5678);
    XRoleCache::Instance()->_role.m_attr.m_level = 0;
}

}  // namespace
