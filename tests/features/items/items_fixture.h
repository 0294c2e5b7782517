/*
 * Gives the item tests a fake host and a fixture that writes small XML tables into a temporary
 * folder and loads them into the game's own singletons. Code under test asks the host for role and
 * world values, which a test sets as plain fields, and hands back toasts, messages and prompts,
 * which the host stores for the test to read. The constructor points the search paths at the
 * folder before any table is loaded, and rows() and config() depend on that. hold() fills the bag
 * and then wipes most of the records, so a test sees only what its own action causes.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/item_table.h"
#include "data/maid_tables.h"
#include "data/piece_tables.h"
#include "data/reward_price_tables.h"
#include "features/items/bag_cache.h"
#include "features/items/depot_cache.h"
#include "features/items/item_host.h"
#include "foundation/message.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/items/m_bag_expand_toc.h"
#include "protocol/messages/items/m_bag_update_toc.h"
#include "protocol/messages/items/m_depot_extened_toc.h"
#include "protocol/messages/items/m_depot_info_toc.h"
#include "protocol/messages/items/m_depot_out_toc.h"
#include "protocol/messages/items/m_depot_store_toc.h"
#include "protocol/messages/items/m_goods_divide_toc.h"
#include "protocol/messages/items/m_item_expand_bag_toc.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_goods_attr.h"

// A role, a world and a player's screen that the item tests set and read, and a folder of tables that the search
// paths point at while a test runs. Every cache starts empty.

class FakeItemsHost : public items::ItemsHost {
public:
    int roleLevel() const override { return level; }
    int roleCategory() const override { return category; }
    int currentEquipGroup() const override { return group; }
    std::vector<proto::p_equip_info> equips() const override { return worn; }
    bool isRoleTooHeavy(const proto::p_goods&, bool) const override { return tooHeavy; }
    int mainMissionId() const override { return mainMission; }
    bool inDungeon() const override { return dungeon; }
    double nowSeconds() const override { return now; }

    void toast(const items::ItemText& text) override { toasts.push_back(text); }
    void toastText(const std::string& text) override { serverToasts.push_back(text); }
    void messageBox(const items::ItemText& text, std::function<void()> ok) override {
        // The text and the callback are kept and nothing is confirmed; a test calls boxOk itself
        // to press OK. A second box replaces the callback of the first.
        boxes.push_back(text);
        boxOk = std::move(ok);
    }
    // Shares the list with toastText, so the prefix is what tells a box from a toast.
    void messageBoxText(const std::string& text) override { serverToasts.push_back("box:" + text); }
    void systemChat(const items::ItemText& text) override { chat.push_back(text); }
    // Only the class name outlives the call. The message belongs to the sender, so its fields have
    // to be read before send returns.
    void send(nudol::Message& message) override { sent.push_back(message.getClassName()), lastSent = &message; }
    void promptWear(const proto::p_goods& goods, bool cancelDisabled) override {
        prompts.push_back({goods.m_id, cancelDisabled});
    }
    bool ownsMaidOfCard(int card) const override { return card == ownedCard; }
    void showGetMaid(int quality, int picture) override { maids.push_back({quality, picture}); }
    bool bagScreenOpen() const override { return bagOpen; }
    void showGoodsGain(const std::vector<proto::p_goods>& goods) override { gains.push_back(goods); }
    void broadcast(const char* name) override { events.emplace_back(name); }

    // The role starts at level 10 in equipment group 1. Entries in worn carry their own group, so
    // a test has to match the two.
    int level = 10, category = 1, group = 1, mainMission = 0, ownedCard = 0;
    bool tooHeavy = false, dungeon = false, bagOpen = false;
    double now = 1000.0;
    std::vector<proto::p_equip_info> worn;
    std::vector<items::ItemText> toasts, boxes, chat;
    std::vector<std::string> serverToasts, sent, events;
    std::function<void()> boxOk;
    std::vector<std::pair<int, bool>> prompts;
    std::vector<std::pair<int, int>> maids;
    std::vector<std::vector<proto::p_goods>> gains;
    nudol::Message* lastSent = nullptr;  // valid only inside the send
};

class ItemsTest : public ::testing::Test {
protected:
    // The process id keeps test programs that run side by side out of each other's folder, and a
    // folder left behind under the same id is removed first.
    ItemsTest() : _root(std::filesystem::temp_directory_path() / ("items_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "xmllib");
        engine::FileUtils::Instance()->setResourceRoot(_root.string());
        engine::FileUtils::Instance()->setSearchPaths({_root.string()});
        items::setItemsHost(&host);
        // The caches are singletons and outlive a test, so they are emptied before each one.
        items::XBagCache::Instance()->clear();
        items::XWareHouseCache::Instance()->clear();
        items::XBagCache::_showNewItemTips = true;
        // Loading empty tables drops the rows of the test before. Only these three are reset here;
        // a test that depends on another table or on the game configuration has to write it
        // itself.
        rows("item.xml", "");
        rows("equip_boost_qualityup.xml", "");
        rows("equip_boost_levelup.xml", "");
    }
    ~ItemsTest() override {
        // The host is a member and dies after this body, so the global pointer must not outlast
        // it.
        items::setItemsHost(nullptr);
        std::filesystem::remove_all(_root);
    }

    /// Writes a table file whose root holds these rows, and loads the table that reads it.
    void rows(const std::string& name, const std::string& content) {
        engine::FileUtils::writeFileAtomically((_root / "xmllib" / name).string(),
                                               "<?xml version=\"1.0\"?><root>" + content + "</root>");
        if (name == "item.xml") data::XItemXml::Instance()->loadXml();
        if (name == "equip_boost_qualityup.xml") data::XEquipBoostQualityupXml::Instance()->loadXml();
        if (name == "equip_boost_levelup.xml") data::XEquipBoostLevelupXml::Instance()->loadXml();
        if (name == "sell_price.xml") data::XSellPriceXml::Instance()->loadXml();
        if (name == "maid.xml") data::XMaidXml::Instance()->loadXml();
        if (name == "piece_compair.xml") data::XPieceComposeXml::Instance()->loadXml();
        if (name == "piece_resolve.xml") data::XPieceResolveXml::Instance()->loadXml();
        if (name == "piece_split.xml") data::XPieceSplitXml::Instance()->loadXml();
    }
    // Takes whole sections, not rows, and replaces the configuration written by an earlier call.
    void config(const std::string& content) {
        engine::FileUtils::writeFileAtomically((_root / "xmllib" / "game_config.xml").string(),
                                               "<?xml version=\"1.0\"?><root>" + content + "</root>");
        data::XGameConfigXml::Instance()->loadXml();
    }

    // The type comes before the type id, and both are plain ints, so swapping them still compiles.
    static proto::p_goods goods(int id, int type, int typeId, int amount = 1, int quality = 1, int sub = 0) {
        proto::p_goods g;
        g.m_id = id;
        g.m_type = type;
        g.m_type_id = typeId;
        g.m_amount = amount;
        g.m_quality = quality;
        g.m_sub_quality = sub;
        g.m_display_name = "goods" + std::to_string(id);
        return g;
    }
    static proto::p_goods_attr attr(int type, int value) {
        proto::p_goods_attr a;
        a.m_attr_type = type;
        a.m_attr_value = value;
        return a;
    }
    // Names the goods by id alone; the goods itself has to be put into the cache with hold().
    static proto::p_equip_info worn(int group, int slot, int id) {
        proto::p_equip_info e;
        e.m_group = group;
        e.m_type = slot;
        e.m_goods_id = id;
        return e;
    }
    /// Puts goods into the cache; those with bagged set also into bag cells.
    void hold(std::vector<proto::p_goods> list, bool bagged = true) {
        // Switched off while the goods go in, so that they arrive without new-item tips, and
        // switched on again below whatever it was before.
        items::XBagCache::_showNewItemTips = false;
        auto* bag = items::XBagCache::Instance();
        // The goods go in before the cells, because the cell message carries nothing but their
        // ids.
        bag->UpdateBagData(list, {});
        if (bagged) {
            proto::m_bag_update_toc cells;
            for (const auto& g : list) cells.m_add_ids.push_back(g.m_id);
            bag->UpdateBagGoods(cells);
        }
        items::XBagCache::_showNewItemTips = true;
        // Whatever filling the bag caused is forgotten here. The lists boxes, serverToasts and
        // maids are not cleared.
        host.toasts.clear();
        host.chat.clear();
        host.prompts.clear();
        host.gains.clear();
        host.events.clear();
        host.sent.clear();
    }

    FakeItemsHost host;

private:
    std::filesystem::path _root;
};
