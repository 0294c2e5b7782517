#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/mission_tables.h"
#include "data/piece_tables.h"
#include "data/reward_price_tables.h"
#include "data/skill_tree_suit_tables.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/items/ui_host.h"
#include "features/missions/mission_cache.h"
#include "features/services/game_services.h"
#include "game/handlers/game_ports.h"
#include "game/handlers/handler_table.h"
#include "net/game_link.h"
#include "net/link_host.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "protocol/messages/login_system/m_auth_key_tos.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_login_role_tos.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "protocol/messages/shared_records/p_pos.h"
#include "protocol/messages/shared_records/p_role.h"
#include "server/core/game_server.h"
#include "server/core/world.h"
#include "server/handlers/item_store.h"
#include "server/handlers/login_keys.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/subscription.h"

// A player's item screens against the local server: the server in-process on a free port with the sample tables,
// the real link and the game's receive handlers, the screens on the headless driver with the toolkit's toasts and
// message boxes. A journey gives its role goods on the server, logs in, and then plays the screens by taps.

namespace item_journeys {

/// The item rules on the toolkit, with what the player was shown noted.
class JourneyHost : public items::XItemsUiHost {
public:
    void toast(const items::ItemText& text) override {
        toasts.push_back(text.id);
        XItemsUiHost::toast(text);
    }
    void toastText(const std::string& text) override {
        reasons.push_back(text);
        XItemsUiHost::toastText(text);
    }
    void promptWear(const proto::p_goods& goods, bool /*cancelDisabled*/) override { prompted.push_back(goods.m_id); }
    void effect(const data::GCUiEffect& effect, const std::string& picture) override {
        effects.push_back(effect.ani + picture);
    }

    std::vector<int> toasts;
    std::vector<std::string> reasons;
    std::vector<int> prompted;
    std::vector<std::string> effects;
};

/// The link's services as the game fills them: the real link; reasons from the server are noted.
class LinkServices : public features::GameServices {
public:
    void send(nudol::Message& message) override { proto::send(&message); }
    void toast(const std::string& text) override { reasons.push_back(text); }
    std::vector<std::string> reasons;
};

/// The link's timings as the game configures them: a heartbeat every so often, dropped after a long silence.
class JourneyLinkHost : public net::LinkHost {
public:
    int heartbeatInterval() override { return data::XGameConfigXml::Instance()->network.heartbeat; }
    int disconnectLimit() override { return data::XGameConfigXml::Instance()->network.disconnect; }
};

/// The own role's money changes reach the bag, and its weight checks read the bag, as the game wires them.
class RoleToBag : public XRoleCacheEvents {
public:
    std::optional<proto::p_goods> bagGoods(int goodsId) const override {
        auto goods = items::XBagCache::Instance()->GetBagGoodInfo(goodsId);
        if (goods.m_id <= 0) return std::nullopt;
        return goods;
    }
    void moneyStored(XMoneyKind kind, int value) override { items::XBagCache::Instance()->storeMoney(kind, value); }
};

class ItemJourney : public ::testing::Test {
protected:
    static constexpr const char* kAccount = "ann";
    static constexpr int kLoadWeight = 200;

    void SetUp() override {
        driver.show([](engine::Scene&) {
            loadTables();
            items::loadItemSheets();
        });
        server::ItemTables::reload();
        ASSERT_NE(game.start(), 0) << "the local server does not listen";

        net::useProtocolClasses();
        game::registerHandlers();
        items::setItemsHost(&host);
        features::setGameServices(&services);
        XRoleCache::Instance()->setEvents(&roleEvents);
        items::XBagCache::Instance()->clear();
        items::XWareHouseCache::Instance()->clear();
        XRoleCache::Instance()->_role = proto::p_role{};
        XMissionCache::Instance()->clear();
        Client::Instance()->setHost(std::make_shared<JourneyLinkHost>());
        Client::Instance()->init("127.0.0.1", game.port());
        ASSERT_TRUE(until([] { return Client::Instance()->m_connected.load(); }, "the link"));
        createRole();
    }

    void TearDown() override {
        LayerManager::Instance()->closeAllPanel();
        driver.step(2);
        Client::Instance()->resetConnect();
        Client::Instance()->setHost(nullptr);
        proto::clearRecvHandlers();
        proto::setMessageMaker(nullptr);
        XRoleCache::Instance()->setEvents(nullptr);
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
        game.stop();
    }

    static void loadTables() {
        data::XGameConfigXml::Instance()->loadXml();
        data::XItemXml::Instance()->loadXml();
        data::XEquipBoostLevelupXml::Instance()->loadXml();
        data::XEquipBoostQualityupXml::Instance()->loadXml();
        data::XSellPriceXml::Instance()->loadXml();
        data::XPieceComposeXml::Instance()->loadXml();
        data::XPieceResolveXml::Instance()->loadXml();
        data::XPieceSplitXml::Instance()->loadXml();
        data::XSuitXml::Instance()->loadXml();
        data::XItemSuperLinkXml::Instance()->loadXml();
        data::XMissionXml::Instance()->loadXml();
    }

    /// Changes the role's goods on the server, as its earlier play would have left them.
    void give(const std::function<void(server::ItemStore&)>& edit) {
        world.updateRole(role, [&](server::Role& saved) {
            auto store = server::ItemStore::load(saved);
            edit(store);
            store.save(saved);
        });
    }
    server::ItemStore held() const { return server::ItemStore::load(*world.role(role)); }

    /// The game key and a new role of the first school, which begins the mission line.
    void createRole() {
        proto::m_auth_key_tos auth;
        auth.m_account = kAccount;
        auth.m_key = server::loginKeys(world).issueLineKey(kAccount, world.now());
        proto::send(&auth);
        proto::m_login_create_role_tos create;
        create.m_role_name = "安娜";
        create.m_category = 1;
        create.m_sex = 1;
        proto::send(&create);
        ASSERT_TRUE(until([this] { return !world.rolesOf(kAccount).empty(); }, "the new role"));
        role = world.rolesOf(kAccount).front().id;
    }

    /// The role login and the map entry with the start-up chain that follows it.
    void logIn() {
        proto::m_login_role_tos login;
        login.m_role_id = role;
        proto::send(&login);
        ASSERT_TRUE(until([] { return XRoleCache::Instance()->_role.m_base.m_role_id != 0; }, "the role login"));
        // The local server's role record carries no weight limit yet; a real one lets a fresh role wear its gear.
        XRoleCache::Instance()->_role.m_base.m_load_weight = kLoadWeight;
        ASSERT_TRUE(
            until([] { return XMissionCache::Instance()->list() != nullptr; }, "the end of the start-up chain"));
    }

    /// Frames of the game (the link's drain, then the scene) until the condition holds. The server answers on its
    /// own thread in real time, so the limit is in time, not frames, and the link's heartbeat and silence watch are
    /// given the time that really passed, while the screens step on the game's frame.
    bool until(const std::function<bool()>& done, const std::string& what,
               std::chrono::seconds limit = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        auto last = std::chrono::steady_clock::now();
        while (!done()) {
            const auto now = std::chrono::steady_clock::now();
            const float passed = std::chrono::duration<float>(now - last).count();
            last = now;
            if (std::chrono::steady_clock::now() > deadline) {
                std::string said;
                for (const auto& reason : services.reasons) said += " \"" + reason + "\"";
                for (const auto& reason : host.reasons) said += " \"" + reason + "\"";
                ADD_FAILURE() << "never came: " << what << "; the server said" << said;
                return false;
            }
            Client::Instance()->update(passed);
            driver.step();
            std::this_thread::yield();
        }
        return true;
    }

    /// Frames until the game has handled a successful reply of this name (the goods and bag updates come before
    /// it); a refusal never comes, and the server's reason is named in the failure.
    bool awaitReply(const std::string& name) {
        int heard = 0;
        XSubscriptions listener;
        listener.on(name, [&heard](void*) { ++heard; });
        return until([&heard] { return heard > 0; }, name);
    }

    /// The first goods of the bag cache of this item type.
    static proto::p_goods bagGoods(int typeId) { return items::XBagCache::Instance()->GetBagGoodInfoByTypeId(typeId); }

    mirewood_test::Driver driver;
    server::World world;
    server::GameServer game{world};
    JourneyHost host;
    LinkServices services;
    RoleToBag roleEvents;
    int role = 0;
};

}  // namespace item_journeys
