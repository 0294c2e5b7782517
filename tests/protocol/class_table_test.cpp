/*
 * Checks the table of protocol classes against fixed totals and tries out the objects it creates.
 * The first test walks all entries, creates a default object from each and lets a counting visitor
 * tally its fields by type. The others check how method names are cut from class names, some
 * default values, and how copies treat lists and reference counts. Adding or removing a class or a
 * field changes the totals, which then have to be updated together.
 */
#include "protocol/class_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/intrusive_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "protocol/messages/field_visitor.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/p_attack_vale.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_role.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_tenTimes_draw.h"

namespace {

// Counts the fields of default objects by type.
class FieldCounter final : public proto::FieldVisitor {
public:
    std::map<std::string, int> counts;

    void field(int, int&) override { ++counts["int"]; }
    void field(int, bool&) override { ++counts["bool"]; }
    void field(int, double&) override { ++counts["double"]; }
    void field(int, std::string&) override { ++counts["string"]; }
    void field(int, std::vector<int>&) override { ++counts["list<int>"]; }
    void field(int, std::vector<bool>&) override { ++counts["list<bool>"]; }
    void field(int, std::vector<std::string>&) override { ++counts["list<string>"]; }
    // Counts the field itself and does not visit the record inside; record classes have table
    // entries of their own, so their fields are tallied there once.
    void record(int, proto::RecordRef) override { ++counts["record"]; }
    void records(int, proto::RecordListRef) override { ++counts["list<record>"]; }
};

}  // namespace

TEST(ClassTable, HoldsTheWholeCatalogue) {
    const auto classes = proto::allClasses();
    ASSERT_EQ(classes.size(), 940u);
    EXPECT_TRUE(
        std::is_sorted(classes.begin(), classes.end(), [](const auto& a, const auto& b) { return a.name < b.name; }));

    std::map<proto::ClassKind, int> kinds;
    int fields = 0;
    int emptyToServer = 0;
    FieldCounter counter;
    for (const proto::ClassInfo& info : classes) {
        ++kinds[info.kind];
        fields += info.fieldCount;
        if (info.fieldCount == 0) {
            EXPECT_EQ(info.kind, proto::ClassKind::ToServer) << info.name;
            ++emptyToServer;
        }
        // create() returns an object that nobody holds yet, so this pointer's reference brings the
        // count to exactly 1.
        boost::intrusive_ptr<nudol::Message> object(info.create());
        EXPECT_EQ(object->getClassName(), info.name);
        EXPECT_EQ(object->useCount(), 1);
        // Also rules out duplicate names, which the sort check would let pass: a lookup can return
        // just one of two equal entries.
        EXPECT_EQ(proto::findClass(info.name), &info);
        info.visit(*object, counter);
    }
    // The three kinds add up to the whole table: 319 + 440 + 181 = 940.
    EXPECT_EQ(kinds[proto::ClassKind::ToServer], 319);
    EXPECT_EQ(kinds[proto::ClassKind::ToClient], 440);
    EXPECT_EQ(kinds[proto::ClassKind::Record], 181);
    EXPECT_EQ(fields, 3527);
    EXPECT_EQ(emptyToServer, 88);
    // These counts add up to the 3527 fields above, so the visitors reach as many fields as the
    // entries declare.
    const std::map<std::string, int> expected = {
        {"int", 1973},     {"string", 557}, {"bool", 493},        {"list<record>", 224}, {"record", 167},
        {"list<int>", 83}, {"double", 16},  {"list<string>", 12}, {"list<bool>", 2},
    };
    EXPECT_EQ(counter.counts, expected);
    EXPECT_EQ(proto::findClass("m_no_such_tos"), nullptr);
    EXPECT_EQ(proto::findClass(""), nullptr);
}

// The method name is the class name without its first two and last four characters, whatever these
// are: m_auth_key_tos gives auth_key, p_goods gives g, and p_role has nothing left.
TEST(ClassTable, NamesAndMethodNames) {
    EXPECT_EQ(proto::m_auth_key_tos().getMethodName(), "auth_key");
    EXPECT_EQ(proto::p_goods().getMethodName(), "g");
    EXPECT_EQ(proto::p_attack_vale().getMethodName(), "attack_");
    EXPECT_EQ(proto::p_role().getMethodName(), "");
    EXPECT_EQ(proto::p_shop_tenTimes_draw().getClassName(), "p_shop_tenTimes_draw");
    ASSERT_NE(proto::findClass("p_shop_tenTimes_draw"), nullptr);
}

TEST(ClassTable, DefaultsAndCopies) {
    const proto::p_sys_config config;
    EXPECT_TRUE(config.m_music_on);
    EXPECT_EQ(config.m_auto_hp_percent, 50);
    EXPECT_EQ(config.m_music_volume, -1);
    EXPECT_EQ(config.m_hp_item_id, 10200003);
    // The default of m_succ differs by class, so it cannot be assumed from the field's name.
    EXPECT_FALSE(proto::m_shop_buy_toc().m_succ);
    EXPECT_TRUE(proto::m_map_enter_toc().m_succ);

    boost::intrusive_ptr<proto::m_map_enter_toc> held(proto::g_create_m_map_enter_toc());
    boost::intrusive_ptr<proto::m_map_enter_toc> again = held;
    held->m_roles.resize(2);
    held->m_roles[1].m_role_name = "first";
    proto::m_map_enter_toc copy(*held);
    // The copy starts with its own count of 0, not the 2 of held and again; a copied count would
    // include references that nobody holds on the new object.
    EXPECT_EQ(copy.useCount(), 0);
    copy.m_roles[1].m_role_name = "changed";
    copy.m_roles.emplace_back();
    EXPECT_EQ(held->m_roles.size(), 2u);
    EXPECT_EQ(held->m_roles[1].m_role_name, "first");
    *held = copy;
    // Assignment replaces the fields and leaves the target's count alone, since held and again
    // still point to it.
    EXPECT_EQ(held->useCount(), 2);
    EXPECT_EQ(held->m_roles.size(), 3u);
}
