// The server killed (SIGKILL) in the middle of writes from several clients, again and again: after each restart
// every account and role whose creation was acknowledged is there, every purchase acknowledged is in its role's
// bag or depot, paid for, every goods acknowledged as stored is in the depot, and every mission step acknowledged
// has been taken.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "foundation/digest.h"
#include "net/message_factory.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_depot_store_tos.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/login_system/m_auth_key_toc.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_toc.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/mission_welfare/m_mission_do_toc.h"
#include "protocol/messages/mission_welfare/m_mission_do_tos.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/m_shop_buy_tos.h"
#include "server/capture_session.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/mission_rows.h"
#include "server/wire_client.h"
#include "support/common/temp_folder.h"

namespace {

constexpr const char* kSigningKey = "0123456789abcdef";
constexpr const char* kTestLineKey = "kill-test-line-key-21";
constexpr int kClients = 4;
constexpr int kRounds = 3;
constexpr int kBuyers = 2;
constexpr std::int64_t kBuyerGold = 1'000'000;
// The general shop's first goods: 10 gold each, no daily limit.
constexpr int kShop = 10001;
constexpr int kEntry = 1;
constexpr int kGoodsType = 20010002;
constexpr int kPrice = 10;
// Every few purchases one of the goods goes into the depot, up to a number that leaves the depot room.
constexpr int kStoreEvery = 3;
constexpr int kMostStored = 30;
// The buyers' first mission: taken at one NPC, handed in at another.
constexpr int kMission = 1001;
constexpr int kMissionGiver = 1010101;
constexpr int kMissionTaker = 1010102;
constexpr int kNextMission = 1002;

/// The server program on its own, as ./play runs it, on the built content.
class ServerProcess {
public:
    ServerProcess(const std::string& data, const std::string& settings) {
        int out[2];
        if (::pipe(out) != 0) return;
        _pid = ::fork();
        if (_pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::execl(MIREWOOD_SERVER_PROGRAM, MIREWOOD_SERVER_PROGRAM, "--data", data.c_str(), "--settings",
                    settings.c_str(), "--tables", MIREWOOD_SAMPLE_MAPS, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        FILE* lines = ::fdopen(out[0], "r");
        int game = 0, web = 0;
        if (std::fscanf(lines, "game %d web %d", &game, &web) == 2) {
            gamePort = static_cast<std::uint16_t>(game);
            webPort = static_cast<std::uint16_t>(web);
        }
        std::fclose(lines);
    }
    ~ServerProcess() { kill(); }
    void kill() {
        if (_pid <= 0) return;
        ::kill(_pid, SIGKILL);
        ::waitpid(_pid, nullptr, 0);
        _pid = 0;
    }

    std::uint16_t gamePort = 0;
    std::uint16_t webPort = 0;

private:
    pid_t _pid = 0;
};

std::string clientBody(const nudol::Message& m) {
    nudol::ByteArray out;
    proto::encodeBody(m, out);
    return out.toString();
}

struct Acknowledged {
    std::mutex mutex;
    std::vector<std::string> accounts;
    std::vector<std::pair<std::string, int>> roles;  // account, role id
    std::map<int, int> bought;                       // role id, goods acknowledged
    std::map<int, int> stored;                       // role id, goods acknowledged as put into the depot
    std::map<int, int> missionSteps;                 // role id, 1 accepted, 2 handed in
    std::atomic<int> count = 0;
};

/// One client: registers accounts and makes roles on them, as fast as the server answers, until the link breaks.
void play(std::uint16_t webPort, std::uint16_t gamePort, int round, int client, Acknowledged& acked) {
    httplib::Client web("127.0.0.1", webPort);
    web.set_connection_timeout(2, 0);
    web.set_read_timeout(5, 0);
    for (int n = 0;; ++n) {
        const std::string account =
            "k" + std::to_string(round) + "c" + std::to_string(client) + "n" + std::to_string(n);
        const std::string time = std::to_string(std::time(nullptr));
        char digest[33];
        formatMD5(digest, (std::string(kSigningKey) + account + time).c_str());
        const auto registered =
            web.Post("/register.jsp",
                     httplib::Params{{"account", account}, {"password", "secret11"}, {"time", time}, {"sgin", digest}});
        if (!registered || registered->body.find("\"succ\":1") == std::string::npos) return;
        {
            std::lock_guard lock(acked.mutex);
            acked.accounts.push_back(account);
        }
        ++acked.count;
        testing_server::WireClient link(gamePort);
        proto::m_auth_key_tos auth;
        auth.m_account = account;
        auth.m_key = kTestLineKey;
        link.sendBody(clientBody(auth));
        if (server_testing::bodyAs<proto::m_auth_key_toc>(link.nextBody()).m_succ != true) return;
        for (int r = 0; r < 3; ++r) {
            proto::m_login_create_role_tos create;
            create.m_role_name = "r" + std::to_string(round) + std::to_string(client) + "x" + std::to_string(n * 3 + r);
            create.m_category = 1;
            create.m_sex = 1;
            link.sendBody(clientBody(create));
            const std::string body = link.nextBody();
            if (body.empty()) return;
            const auto made = server_testing::bodyAs<proto::m_login_create_role_toc>(body);
            if (!made.m_succ) return;
            std::lock_guard lock(acked.mutex);
            acked.roles.emplace_back(account, made.m_role.m_role_id);
            ++acked.count;
        }
    }
}

/// The next message of the name on the link; empty when the link broke first.
std::string nextOfName(testing_server::WireClient& link, const std::string& name) {
    for (;;) {
        std::string body = link.nextBody();
        if (body.empty() || server_testing::nameOfBody(body) == name) return body;
    }
}

/// Waits for the reply of the name, noting the id of the bag's stack of the bought goods on the way.
std::string replyOf(testing_server::WireClient& link, const std::string& name, int& stackId) {
    for (;;) {
        std::string body = link.nextBody();
        if (body.empty() || server_testing::nameOfBody(body) == name) return body;
        if (server_testing::nameOfBody(body) != proto::m_goods_update_toc::kName) continue;
        for (const auto& g : server_testing::bodyAs<proto::m_goods_update_toc>(body).m_goods)
            if (g.m_type_id == kGoodsType) stackId = g.m_id;
    }
}

/// Takes the mission a step on at the NPC; true when the step was acknowledged.
bool missionStep(testing_server::WireClient& link, int npc, int status, int& stackId) {
    proto::m_mission_do_tos step;
    step.m_mission_id = kMission;
    step.m_npc_id = npc;
    link.sendBody(clientBody(step));
    const std::string body = replyOf(link, proto::m_mission_do_toc::kName, stackId);
    return !body.empty() && server_testing::bodyAs<proto::m_mission_do_toc>(body).m_status == status;
}

/// One buyer: logs in to its role, which has gold to spend and its first mission to do, takes the mission through
/// its two steps, then buys from the general shop, putting one of the goods into the depot now and then, until the
/// link breaks.
void buy(std::uint16_t gamePort, const std::string& account, int roleId, Acknowledged& acked) {
    testing_server::WireClient link(gamePort);
    proto::m_auth_key_tos auth;
    auth.m_account = account;
    auth.m_key = kTestLineKey;
    link.sendBody(clientBody(auth));
    if (!server_testing::bodyAs<proto::m_auth_key_toc>(link.nextBody()).m_succ) return;
    proto::m_login_role_tos login;
    login.m_role_id = roleId;
    link.sendBody(clientBody(login));
    if (!server_testing::bodyAs<proto::m_login_role_toc>(nextOfName(link, proto::m_login_role_toc::kName)).m_succ)
        return;
    int stackId = 0;
    for (const auto& [npc, status, step] : {std::tuple{kMissionGiver, 1, 1}, std::tuple{kMissionTaker, 3, 2}}) {
        if (!missionStep(link, npc, status, stackId)) return;
        std::lock_guard lock(acked.mutex);
        acked.missionSteps[roleId] = step;
        ++acked.count;
    }
    for (int n = 0;; ++n) {
        proto::m_shop_buy_tos order;
        order.m_shop_id = kShop;
        order.m_entry_id = kEntry;
        order.m_amount = 1 + n % 3;
        order.m_currency = 2;
        link.sendBody(clientBody(order));
        const std::string body = replyOf(link, proto::m_shop_buy_toc::kName, stackId);
        if (body.empty()) return;
        const auto reply = server_testing::bodyAs<proto::m_shop_buy_toc>(body);
        if (!reply.m_succ) return;
        {
            std::lock_guard lock(acked.mutex);
            acked.bought[roleId] += reply.m_amount;
            ++acked.count;
        }
        if (n % kStoreEvery != 0 || n / kStoreEvery >= kMostStored || stackId == 0) continue;
        proto::m_depot_store_tos deposit;
        deposit.m_kind = 1;
        proto::p_item one;
        one.m_goods_id = stackId;
        one.m_amount = 1;
        deposit.m_items = {one};
        link.sendBody(clientBody(deposit));
        const std::string stored = replyOf(link, proto::m_depot_store_toc::kName, stackId);
        if (stored.empty()) return;
        if (!server_testing::bodyAs<proto::m_depot_store_toc>(stored).m_succ) return;
        std::lock_guard lock(acked.mutex);
        acked.stored[roleId] += 1;
        ++acked.count;
    }
}

TEST(KillTest, EveryAcknowledgedAccountRoleAndPurchaseOutlivesASigkillInTheMiddleOfWrites) {
    const mirewood_test::TempFolder folder("mirewood-kill");
    const std::string data = (folder / "data").string();
    const auto settings = folder.write("deployment.conf", std::string("signing_key = ") + kSigningKey +
                                                              "\ntest_line_key = " + kTestLineKey +
                                                              "\ntest_login = 1\nfeedback_password = x\n");
    Acknowledged acked;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // Buyers with gold to spend, written while the server is down.
        std::vector<std::pair<std::string, int>> buyers;
        {
            server::World world(data);
            ASSERT_TRUE(world.load());
            for (int b = 0; b < kBuyers; ++b) {
                const std::string account = "buyer" + std::to_string(round) + "b" + std::to_string(b);
                ASSERT_TRUE(world.addAccount(account, "secret11"));
                const int id = world.createRole(account, "Buyer" + std::to_string(round) + std::to_string(b));
                ASSERT_NE(id, 0);
                ASSERT_TRUE(world.updateRole(id, [](server::Role& role) {
                    role.numbers["level"] = 1;
                    auto s = server::ItemStore::load(role);
                    s.gold = kBuyerGold;
                    s.save(role);
                    server::missions::saveHeld(role, {server::missions::Held{.id = kMission}});
                }));
                buyers.emplace_back(account, id);
            }
        }
        ServerProcess server(data, settings.string());
        ASSERT_NE(server.gamePort, 0);
        const int before = acked.count;
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back(play, server.webPort, server.gamePort, round, c, std::ref(acked));
        for (const auto& [account, id] : buyers)
            clients.emplace_back(buy, server.gamePort, account, id, std::ref(acked));
        // Killed once the clients are well into their writes.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (acked.count < before + 60 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        server.kill();
        for (auto& t : clients) t.join();
        EXPECT_GE(acked.count, before + 60);
    }
    server::World world(data);
    ASSERT_TRUE(world.load());
    for (const auto& account : acked.accounts) EXPECT_TRUE(world.hasAccount(account)) << account;
    for (const auto& [account, id] : acked.roles) {
        const auto role = world.role(id);
        ASSERT_TRUE(role) << id;
        EXPECT_EQ(role->account, account);
    }
    EXPECT_FALSE(acked.roles.empty());
    // A purchase may be committed and killed before its reply, so a role may hold more than was acknowledged, but
    // never less, and what it holds in the bag and the depot is paid for; so with the depot and the missions.
    EXPECT_EQ(acked.bought.size(), static_cast<std::size_t>(kRounds * kBuyers));
    EXPECT_EQ(acked.missionSteps.size(), static_cast<std::size_t>(kRounds * kBuyers));
    EXPECT_FALSE(acked.stored.empty());
    for (const auto& [id, amount] : acked.bought) {
        SCOPED_TRACE(id);
        EXPECT_GT(amount, 0);
        const auto role = world.role(id);
        ASSERT_TRUE(role);
        const auto items = server::ItemStore::load(*role);
        int inDepot = 0;
        for (const auto& g : items.depot)
            if (g.m_type_id == kGoodsType) inDepot += g.m_amount;
        EXPECT_GE(inDepot, acked.stored[id]);
        EXPECT_GE(items.held(kGoodsType) + inDepot, amount);
        EXPECT_EQ(items.gold, kBuyerGold - kPrice * (items.held(kGoodsType) + inDepot));
    }
    for (const auto& [id, step] : acked.missionSteps) {
        SCOPED_TRACE(id);
        const auto held = server::missions::loadHeld(*world.role(id));
        const auto holds = [&](int mission, int status) {
            return std::any_of(held.begin(), held.end(),
                               [&](const auto& h) { return h.id == mission && h.status >= status; });
        };
        // Accepted, the mission waits to be handed in; handed in, the next one is offered in its place.
        EXPECT_TRUE(step == 1 ? holds(kMission, 3) || holds(kNextMission, 1) : holds(kNextMission, 1));
        if (step == 2) {
            EXPECT_FALSE(holds(kMission, 1));
        }
    }
}

}  // namespace
