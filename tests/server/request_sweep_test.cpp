// Every request of the catalogue, sent over a real link to the local server by a role standing on the birth
// village's map, once with each of its fields at each extreme of its kind (the least and the greatest int, -1, huge
// and not-a-number doubles, long, broken and wide texts, long lists, long lists of one id, lists of records at the
// extremes) and once with all of them there. Under the sanitizers the server must answer a heartbeat after each one;
// at the end its database must be whole and read back, and no role may hold a negative sum.

#include <gtest/gtest.h>

#include <boost/intrusive_ptr.hpp>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "protocol/class_table.h"
#include "protocol/messages/field_visitor.h"
#include "protocol/messages/login_system/m_system_heartbeat_toc.h"
#include "protocol/messages/login_system/m_system_heartbeat_tos.h"
#include "server/capture_session.h"
#include "server/core/local_server.h"
#include "server/handlers/item_store.h"
#include "server/store/database.h"
#include "server/wire_role.h"
#include "support/common/temp_folder.h"

namespace {

constexpr int kExtremes = 3;
constexpr int kLongList = 1000;
constexpr int kManyRecords = 200;
// A role that has what most requests ask for, so that they go past their first gates.
constexpr std::int64_t kLevel = 50;
constexpr std::int64_t kMoney = 100'000'000;
// A sweep token, a stack of a material and a piece of equipment.
constexpr std::pair<int, int> kGoods[] = {{90000051, 5}, {20010001, 10}, {40010001, 1}};

/// Sets the fields of a request to the extremes of their kinds: the one field of the given index (counted in wire
/// order, the fields of nested records each counted) or, with the index -1, every field. The other int fields take
/// the background value, when it is not 0.
class Extremes final : public proto::FieldVisitor {
public:
    Extremes(int target, int extreme, int background = 0, int depth = 0)
        : _target(target), _extreme(extreme), _background(background), _depth(depth) {}
    /// The fields seen, after a visit.
    int seen() const { return _seen; }

    void field(int, int& v) override {
        static constexpr int kInts[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1};
        if (hit()) {
            v = kInts[_extreme];
        } else if (_background != 0) {
            v = _background;
        }
    }
    void field(int, bool& v) override {
        if (hit()) v = !v;
    }
    void field(int, double& v) override {
        static constexpr double kDoubles[] = {-1e300, 1e300, std::numeric_limits<double>::quiet_NaN()};
        if (hit()) v = kDoubles[_extreme];
    }
    void field(int, std::string& v) override {
        if (hit()) v = text();
    }
    void field(int, std::vector<int>& v) override {
        if (!hit()) return;
        if (_extreme == 0) v.assign(kLongList, std::numeric_limits<int>::min());
        if (_extreme == 1) v = {std::numeric_limits<int>::max(), -1, 0, std::numeric_limits<int>::min(), 1, 1};
        if (_extreme == 2) v.assign(kLongList, 1);
    }
    void field(int, std::vector<bool>& v) override {
        if (hit()) v.assign(_extreme == 1 ? 1 : kLongList, true);
    }
    void field(int, std::vector<std::string>& v) override {
        if (!hit()) return;
        if (_extreme == 0) v.assign(kManyRecords, std::string(100, 'w'));
        if (_extreme == 1) v = {"\xff", ""};
        if (_extreme == 2) v.assign(kLongList, "");
    }
    void record(int, proto::RecordRef r) override { r.visit(r.object, *this); }
    void records(int, proto::RecordListRef r) override {
        if (!hit() || _depth > 1) return;
        if (_extreme == 2 && _depth == 0) {
            for (int i = 0; i < kManyRecords; ++i) r.append(r.list);
            return;
        }
        const proto::RecordRef element = r.append(r.list);
        Extremes all(-1, _extreme, 0, _depth + 1);
        element.visit(element.object, all);
    }

private:
    bool hit() { return _target == -1 || _seen++ == _target; }
    std::string text() const {
        if (_extreme == 0) return std::string(4000, 'w');
        if (_extreme == 1) return std::string("\xff\xfe\0\x80", 4);
        std::string wide;
        for (int i = 0; i < 1000; ++i) wide += "\xe6\x9d\x8e";
        return wide;
    }

    int _target;
    int _extreme;
    int _background;
    int _depth;
    int _seen = 0;
};

class RequestSweep : public ::testing::Test {
protected:
    RequestSweep() {
        server_testing::useSampleTables();
        testing_server::admitWireRoles(local);
    }

    /// A new role on the map, with a link of its own, its money and a few goods.
    bool newPlayer() {
        client.reset();
        client = std::make_unique<testing_server::WireClient>(local.game().port());
        const int roleId = testing_server::enterAsNewRole(local, *client, "sweep" + std::to_string(++players));
        if (roleId == 0) return false;
        roles.push_back(roleId);
        return local.world().updateRole(roleId, [this](server::Role& role) {
            role.numbers["level"] = kLevel;
            auto store = server::ItemStore::load(role);
            store.gold = store.goldBind = store.silver = store.silverBind = kMoney;
            for (const auto& [type, amount] : kGoods) {
                const auto made = store.grant(type, amount);
                if (!made.empty()) heldGoods = made.front().m_id;
            }
            store.save(role);
        });
    }
    /// Sends the request, with the field of the index at the extreme (see Extremes); false when the server no
    /// longer answers.
    bool sweep(const proto::ClassInfo& info, int target, int extreme, int background) {
        boost::intrusive_ptr<nudol::Message> request(info.create());
        Extremes set(target, extreme, background);
        info.visit(*request, set);
        testing_server::sendMessage(*client, *request);
        ++sent;
        // The request may end its own link (a log-out); the server must still serve a new one.
        return answers() || (newPlayer() && answers());
    }
    /// True when the server answers a heartbeat on the player's link.
    bool answers() {
        testing_server::sendMessage(*client, proto::m_system_heartbeat_tos{});
        return !client->bodyNamed(proto::m_system_heartbeat_toc::kName).empty();
    }

    mirewood_test::TempFolder folder{"request_sweep"};
    server::LocalServer local{{.dataFolder = (folder / "server").string()}};
    std::unique_ptr<testing_server::WireClient> client;
    std::vector<int> roles;
    int players = 0;
    /// The id of a goods in the bag of the role playing.
    int heldGoods = 0;
    int sent = 0;
};

TEST_F(RequestSweep, TheServerLivesThroughEveryRequestAtItsExtremesAndItsDatabaseStaysWhole) {
    ASSERT_TRUE(local.start());
    ASSERT_TRUE(newPlayer());
    ASSERT_NE(heldGoods, 0);
    for (const proto::ClassInfo& info : proto::allClasses()) {
        if (info.kind != proto::ClassKind::ToServer) continue;
        const std::string name(info.name);
        boost::intrusive_ptr<nudol::Message> plain(info.create());
        Extremes counter(-2, 0);
        info.visit(*plain, counter);
        for (int extreme = 0; extreme < kExtremes; ++extreme) {
            // Each field alone at the extreme, then all of them at once; then each alone beside the other ints
            // naming a goods that the role holds, so that the extreme gets past the lookups.
            for (int field = -1; field < counter.seen(); ++field) {
                ASSERT_TRUE(sweep(info, field, extreme, 0)) << "the server no longer answers after " << name
                                                            << ", field " << field << " at extreme " << extreme;
                if (field < 0 || extreme == 2) continue;
                ASSERT_TRUE(sweep(info, field, extreme, heldGoods))
                    << "the server no longer answers after " << name << ", field " << field << " at extreme " << extreme
                    << " beside goods " << heldGoods;
            }
        }
    }
    EXPECT_GT(sent, 1000);

    local.stop();
    server::World again((folder / "server").string());
    ASSERT_TRUE(again.load()) << "the saved world no longer reads";
    {
        server::store::Transaction tx(again.database());
        EXPECT_EQ(tx.prepare("PRAGMA integrity_check").oneText(), "ok");
        EXPECT_FALSE(tx.prepare("PRAGMA foreign_key_check").step());
    }
    for (const int id : roles) {
        const auto role = again.role(id);
        ASSERT_TRUE(role) << id;
        const auto store = server::ItemStore::load(*role);
        for (const std::int64_t sum : {store.gold, store.goldBind, store.silver, store.silverBind})
            EXPECT_GE(sum, 0) << "role " << id;
    }
}

}  // namespace
