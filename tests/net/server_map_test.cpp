/*
 * Loads small XML maps and looks up methods by name and by id. Each load parses a string into
 * static state that the later lookups read, so a new load decides what the following checks see.
 */
#include "net/server_map.h"

#include <gtest/gtest.h>

namespace {

TEST(ServerMap, ReadsMethodsByLowerCaseName) {
    ServerMapConfig::load(R"(<map>
        <package name="Game">
            <module name="System" id="3">
                <method id="1" name="System_HeartBeat"/>
                <method id="2" name="system_message"/>
                <method id="2" name="system_second"/>
                <call id="9" name="system_odd"/>
            </module>
            <module name="nameless">
                <method id="4" name="quiet_thing"/>
            </module>
        </package>
        <other name="Extra"><module name="bag" id="8"><method id="5" name="bag_open"/></module></other>
    </map>)");
    // Method, module and package names are lowered while loading, so "System_HeartBeat" is found
    // under its lower-case form.
    const auto heartbeat = ServerMapConfig::getMethodByName("system_heartbeat");
    EXPECT_EQ(heartbeat.m_method_id, 1);
    EXPECT_EQ(heartbeat.m_module_id, 3);
    EXPECT_EQ(heartbeat.m_module_name, "system");
    EXPECT_EQ(heartbeat.m_package_name, "game");
    // The first of two methods with one id wins that id; both names stay.
    EXPECT_EQ(ServerMapConfig::getMethodByID(2).m_method_name, "system_message");
    EXPECT_EQ(ServerMapConfig::getMethodByName("system_second").m_method_id, 2);
    // Siblings after the first of their kind count whatever their names.
    EXPECT_EQ(ServerMapConfig::getMethodByName("system_odd").m_method_id, 9);
    EXPECT_EQ(ServerMapConfig::getMethodByName("bag_open").m_module_id, 8);
    // A module without an id gives its methods module id 0.
    EXPECT_EQ(ServerMapConfig::getMethodByName("quiet_thing").m_module_id, 0);
    // The name asked for is not lowered. A miss returns an entry with id 0 instead of an error.
    EXPECT_EQ(ServerMapConfig::getMethodByName("System_HeartBeat").m_method_id, 0);

    ServerMapConfig::load(R"(<map><package name="g"><module name="bag" id="8"/></package></map>)");
    // The second load replaces the first map instead of adding to it, so the old method is gone.
    EXPECT_EQ(ServerMapConfig::getMethodByName("system_heartbeat").m_method_id, 0);
    EXPECT_EQ(ServerMapConfig::getMethodByName("system_heartbeat").m_module_id, 0);
}

}  // namespace
