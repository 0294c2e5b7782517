// A goods of the effect that leads to friends: its button on the bag's side panel opens the friend panel (or, while
// that is not built, the game's not-open answer), and is not used up as other goods are.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "data/item_table.h"
#include "features/items/info_side.h"
#include "features/items/ui_host.h"
#include "features/support/model_fixture.h"
#include "items_fixture.h"
#include "platform/engine/files/file_utils.h"
#include "protocol/messages/items/m_item_use_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/driver.h"
#include "ui/layer_manager.h"

namespace {

constexpr int kFriendPanel = 14000;
constexpr int kFriendGoods = 50000012;
constexpr const char* kNotYet = "This is not open yet.";

// The fixture builds a real information panel over a two-row item table and presses its button,
// with fake services and a fake host recording what comes out. The rows differ in their effect, 12
// against 0, and that decides between the friend panel and ordinary use. Search paths, item table,
// services and host are shared by the whole process, so the destructor has to put them back.
class FriendGoodsTest : public ::testing::Test {
protected:
    FriendGoodsTest()
        : _saved(engine::FileUtils::Instance()->getSearchPaths()),
          _root(std::filesystem::temp_directory_path() / ("friend_goods_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(_root / "xmllib");
        engine::FileUtils::writeFileAtomically(
            (_root / "xmllib" / "item.xml").string(),
            R"(<?xml version="1.0"?><root><item type_id="50000012" type="120" effect="12" quality="2"/>)"
            R"(<item type_id="50000013" type="120" effect="0" quality="1"/></root>)");
        // The path must be in place before the tables load, since loadXml finds item.xml through
        // the search paths.
        engine::FileUtils::Instance()->addSearchPath(_root.string() + "/", true);
        data::XItemXml::Instance()->loadXml();
        items::loadItemSheets();
        features::setGameServices(&services);
        items::setItemsHost(&host);
    }
    ~FriendGoodsTest() override {
        // Panels are closed first, while the services and the host they may call are still set.
        // Both pointers are then cleared because the objects behind them are members of this
        // fixture and die right after this body.
        LayerManager::Instance()->closeAllPanel();
        items::setItemsHost(nullptr);
        features::setGameServices(nullptr);
        engine::FileUtils::Instance()->setSearchPaths(_saved);
        // Loaded again with the old paths, so that later tests don't find the two rows of this
        // one.
        data::XItemXml::Instance()->loadXml();
        std::filesystem::remove_all(_root);
    }
    void press(int typeId) {
        proto::p_goods goods;
        goods.m_id = 77;
        goods.m_type_id = typeId;
        goods.m_type = 120;
        goods.m_amount = 1;
        driver.show([&](engine::Scene& scene) {
            auto* info = items::XInfoLayer::create();
            // A failed ASSERT leaves only this lambda, not press() or the test that called it.
            ASSERT_NE(info, nullptr);
            info->setGoodInfo(goods);
            scene.addChild(info);
            info->onButtonDaZao();
        });
    }

    // Filled before the constructor body adds its folder, so it holds the paths as they were.
    std::vector<std::string> _saved;
    std::filesystem::path _root;
    mirewood_test::Driver driver;
    FakeServices services;
    FakeItemsHost host;
};

TEST_F(FriendGoodsTest, ItsButtonAsksForTheFriendPanelAndUsesNothing) {
    press(kFriendGoods);
    // Either answer passes: the toast while the panel isn't built, or a dialog with the panel's
    // tag once it is.
    const bool notYet = services.toasts == std::vector<std::string>{kNotYet};
    const bool opened = LayerManager::Instance()->getDialogByTag(kFriendPanel) != nullptr;
    EXPECT_TRUE(notYet || opened) << "the friend panel was not asked for";
    EXPECT_TRUE(host.sent.empty()) << "the goods is not used";

    // Cleared so that the next check sees only what the second press caused.
    services.toasts.clear();
    press(kFriendGoods + 1);
    EXPECT_TRUE(services.toasts.empty()) << "other goods are used, not led to friends";
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_item_use_tos"});
}

}  // namespace
