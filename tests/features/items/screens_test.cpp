// The item screens through real taps on the headless driver, with the sample bag.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "features/items/bag_screen.h"
#include "features/items/boost/equip_boost.h"
#include "features/items/boost/level_up_page.h"
#include "features/items/boost/quality_route.h"
#include "features/items/details_popups.h"
#include "features/items/info_pages.h"
#include "features/items/item_cells.h"
#include "features/items/item_types.h"
#include "features/items/piece_screens.h"
#include "features/items/sample_bag.h"
#include "features/items/source_panels.h"
#include "platform/engine/caches.h"
#include "protocol/messages/items/m_bag_sell_tos.h"
#include "protocol/messages/items/m_equip_level_up_tos.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_load_tos.h"
#include "protocol/messages/items/m_pieces_compose_tos.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_item.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "support/driver.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/text_field.h"
#include "ui/tips.h"

namespace {

using namespace items;

// Runs the item screens as a player would meet them: a test builds them inside driver.show(), lets
// frames pass with driver.step(), taps or types, and then checks what is drawn and what host
// recorded. fillSampleBag() supplies the goods that the tests name by id, so a change to the
// sample changes what they expect.
class ItemScreensTest : public ::testing::Test {
protected:
    ~ItemScreensTest() override {
        // This body runs before the members are destroyed, so the panels close while driver and
        // host still exist. The shared host pointer is cleared last, because host goes away with
        // this object.
        LayerManager::Instance()->closeAllPanel();
        setItemsHost(nullptr);
    }
    // Returns a count, so a test can tell one button from several drawn on top of each other.
    std::size_t shown(const std::string& picture) const { return driver.findAll({.picture = picture}).size(); }
    mirewood_test::Driver driver;
    items_sample::SampleHost host;
};

TEST_F(ItemScreensTest, EveryAnimatedQualityIsCachedTheHighestToo) {
    driver.show([](engine::Scene&) { loadItemSheets(); });
    // Animation names end in the quality number, itemquality3 to itemquality6. The upper bound is
    // inclusive, since 6 is the one that a loading loop ending one step early would leave out.
    for (int quality = 3; quality <= 6; ++quality) {
        EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation("itemquality" + std::to_string(quality)), nullptr)
            << quality;
    }
}

TEST_F(ItemScreensTest, EveryWhereToGetRowOfTheGameHasItsIcon) {
    driver.show([](engine::Scene&) { loadItemSheets(); });
    auto* links = data::XItemSuperLinkXml::Instance();
    links->loadXml();
    // With an empty table the loop below would pass without checking a thing, and begin() further
    // down would have no entry to point at.
    ASSERT_FALSE(links->all().empty());
    for (const auto& [item, rows] : links->all()) {
        for (const auto& row : rows) {
            // A row may come without an icon. One that names an icon must find its frame in the
            // sheets loaded above.
            if (row.icon.empty()) continue;
            EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(iconFrameName(row.icon)), nullptr)
                << item << " " << row.icon;
        }
    }
    // Each look of a row keeps what it shows within its own picture.
    const auto& first = links->all().begin()->second.front();
    for (int kind = 0; kind < 3; ++kind) {
        auto* row = XItemGetWayItem::create();
        ASSERT_NE(row, nullptr);
        row->SetSuperLinkItem(&first, kind);
        const auto& children = row->getChildren();
        ASSERT_FALSE(children.empty());
        // The first child is taken as the row's picture, and its height bounds the other children.
        // The boxes are in the row's own coordinates, so the row needs neither a scene nor a
        // position.
        const float height = children.front()->getContentSize().height;
        for (const auto& child : children) {
            const auto box = child->getBoundingBox();
            EXPECT_GE(box.getMinY(), 0) << kind;
            EXPECT_LE(box.getMaxY(), height) << kind;
        }
    }
}

TEST_F(ItemScreensTest, NamesUnderRewardCellsKeepToTheCellsWidth) {
    // Whole is one line at the full size of 20, Smaller is one line at a reduced size, and Wrapped
    // is two lines.
    enum Fit { Whole, Smaller, Wrapped };
    struct Case {
        std::string name;
        Fit fit;
    };
    const Case cases[] = {
        {"Small Elixir", Whole},
        {"Iron Sword", Smaller},  // a little too wide at the cell's size
        {"Plain Needle Sword", Wrapped},
        {"Legendary Patched Vest", Wrapped},
        {"Legendary Needle Sword", Wrapped},
        {"Unbreakablewindsteelblade", Wrapped},  // one word longer than the cell is cut between letters
        {"\u4f20\u8bf4\u4e2d\u7684\u9488\u5251\u4e0e\u8865\u4e01\u80cc\u5fc3", Wrapped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XTextNode* name = cellName(c.name, 100);
        // The label may be broken into lines or set smaller, but the node must still return the
        // name as it was given.
        EXPECT_EQ(name->getString(), c.name);
        EXPECT_LE(name->getContentSize().width, 100);
        EXPECT_EQ(name->label()->getStringNumLines(), c.fit == Wrapped ? 2u : 1u);
        // An exact size is asked of Whole names alone. Smaller must lie under 20, and a wrapped
        // name has to meet just the floor of 15 that is checked for all three kinds.
        if (c.fit == Whole) {
            EXPECT_EQ(name->getFontSize(), 20);
        } else if (c.fit == Smaller) {
            EXPECT_LT(name->getFontSize(), 20);
        }
        EXPECT_GE(name->getFontSize(), 15);
        // One line sits on the cell's bottom edge, wrapped lines hang from the frame's.
        EXPECT_EQ(name->getAnchorPoint().y, c.fit == Wrapped ? 1 : 0);
    }
}

TEST_F(ItemScreensTest, DetailRefillsReplaceTheButtonsAndUnboundWearAsksOnce) {
    driver.show([this](engine::Scene&) {
        items_sample::fillSampleBag(host);
        openItemDetails(XBagCache::Instance()->GetBagGoodInfo(2), kFormRoleBag);
    });
    driver.step(2);
    EXPECT_EQ(shown("data/bag/details/wear1.png"), 1u);
    proto::m_equip_load_toc load;
    load.m_succ = true;
    // Three answers in a row refill the popup while it is open. If a refill added buttons without
    // removing the old ones, the counts of the wear and close pictures below would rise above 1.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(CMessageDispatcher::Instance()->dispatchMsg("m_equip_load_toc", &load), 1);
    driver.step(1);
    EXPECT_EQ(shown("data/bag/details/wear1.png"), 1u);
    EXPECT_EQ(shown(kCloseNormal), 1u);

    // This tap must not send the request by itself. It opens the question, and the request goes
    // out after the OK button there.
    ASSERT_TRUE(driver.tapPicture("data/bag/details/wear1.png"));
    driver.step(1);
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag) != nullptr, true);
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    driver.step(1);
    // Comparing the whole list shows that exactly one request was sent, where a search for its
    // name would also accept a second one.
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_equip_load_tos"});
    EXPECT_EQ(LayerManager::Instance()->getDialogByTag(XTipsLayer::kTag), nullptr);
}

TEST_F(ItemScreensTest, ALongAmountOnBoundGoodsKeepsClearOfTheLock) {
    // Declared outside the lambda because the cell is measured after the frame has been drawn.
    XBagItem* cell = nullptr;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(host);
        cell = XBagItem::create(100, 100);
        // The goods is bound, which draws the lock, and kCellAmount draws the amount, so the two
        // have to share the width of a cell of 100.
        cell->setGoodsData(kSilverTypeId, 1234567, 1, 0, true, kCellAmount);
        scene.addChild(cell);
    });
    driver.step(1);
    // Turns a node's own rectangle into world coordinates. The nodes may hang under different
    // parents, where their local positions could not be compared.
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto* lock = driver.findPicture("data/commonui/lock.png");
    // The text is looked up through the host's own formatting, so the search does not depend on
    // how an amount is written.
    const auto* amount = driver.findText(host.formatSilver(1234567));
    ASSERT_TRUE(lock && amount);
    // From left to right the order must be lock, amount, edge of the cell. A shared edge is
    // allowed.
    EXPECT_LE(box(lock).getMaxX(), box(amount).getMinX());
    EXPECT_LE(box(amount).getMaxX(), box(cell).getMaxX());
}

TEST_F(ItemScreensTest, ALongAmountInAFixedDropCellBreaksAndKeepsWithinTheCell) {
    // The game's money format: silver and copper, wider than the cell on one line.
    struct MoneyHost : items_sample::SampleHost {
        // Returns the same text whatever the amount, so the 320 passed below has no influence on
        // the width under test.
        std::string formatSilver(long long) const override { return "3 silver 20 copper"; }
    } money;
    XBagItem4* cell = nullptr;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(money);
        cell = XBagItem4::create();
        cell->setup(0, kSilverTypeId, 320, 1, -1, -1, false, kCellAmount);
        scene.addChild(cell);
    });
    driver.step(1);
    // Looks for the exact text with its line break. The break has to stand between the two coins,
    // so that neither number is parted from its unit.
    const auto* amount = driver.findText("3 silver\n20 copper");
    ASSERT_NE(amount, nullptr);
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    // Both sides are checked, because a text that is centred and too wide would stick out to the
    // left as well.
    EXPECT_GE(box(amount).getMinX(), box(cell).getMinX());
    EXPECT_LE(box(amount).getMaxX(), box(cell).getMaxX());
}

TEST_F(ItemScreensTest, BagMoneyAndSortStandClearOfTheMoneyPlatesEdge) {
    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        bag = XBagLayer::create();
        bag->show();
    });
    driver.step(2);
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    // The comparisons are strict, so two boxes that merely share an edge do not count as
    // overlapping.
    const auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
               b.getMinY() < a.getMaxY();
    };
    const auto* plate = driver.findPicture("data/commonui/di1.png");
    ASSERT_NE(plate, nullptr);
    const auto* silver = driver.findText(std::to_string(XBagCache::Instance()->silver()));
    // Nine of sixty cells are in use. The text follows from the sample bag, so adding goods there
    // calls for a new number here.
    const auto* used = driver.findText("9/60");
    const auto* sort = driver.findPicture("data/bag/sort1.png");
    ASSERT_TRUE(silver && used && sort);
    EXPECT_FALSE(overlap(box(plate), box(driver.findPicture("data/commonui/silver.png"))));
    EXPECT_FALSE(overlap(box(plate), box(silver)));
    EXPECT_FALSE(overlap(box(plate), box(sort)));
    EXPECT_FALSE(overlap(box(silver), box(used)));
    EXPECT_FALSE(overlap(box(sort), box(used)));

    // A large gold sum is set smaller and keeps to the plate.
    XBagCache::Instance()->setGold(1000000);
    // The gold was written straight into the cache, with no message from the server, so the bag is
    // told here to refresh its money.
    bag->ResetMoney();
    driver.step(2);
    const auto* gold = driver.findText("1000000");
    ASSERT_NE(gold, nullptr);
    EXPECT_LE(box(gold).getMaxX(), box(plate).getMaxX());
}

TEST_F(ItemScreensTest, TheBagSaysItIsEmptyOnlyWhenItHoldsNothing) {
    struct Case {
        const char* bag;
        bool wornAndEquipment;
        bool goods;
        bool saysEmpty;
    };
    // The case with goods only is the telling one: the equipment page that opens first has nothing
    // to list, yet the bag is not empty, so the sign must stay away there too.
    for (const Case c : {Case{"goods only", false, true, false}, Case{"nothing", false, false, true},
                         Case{"the sample", true, true, false}}) {
        SCOPED_TRACE(c.bag);
        XBagLayer* bag = nullptr;
        driver.show([&](engine::Scene&) {
            items_sample::fillSampleBag(host);
            auto* cache = XBagCache::Instance();
            if (!c.wornAndEquipment || !c.goods) {
                // Worn equipment is listed on the equipment page, so it has to go as well before a
                // bag can count as holding nothing.
                host.worn.clear();
                proto::m_login_role_toc login;
                login.m_bag_info.m_max_grid = 60;
                if (c.goods) {
                    login.m_goods = {items_sample::sampleGoods(6, 20010001, 12),
                                     items_sample::sampleGoods(7, 40010001, 30)};
                    // The cells refer to goods by id, so these ids must match the ones given in
                    // m_goods just above.
                    login.m_bag_info.m_grid_goods = {6, 7};
                }
                // Drops the sample's goods before the new login data goes in, so that none of them
                // can be left over in the case.
                cache->clear();
                cache->SetBagData(login);
            }
            bag = XBagLayer::create();
            bag->show();
        });
        driver.step(2);
        // The bag opens on the equipment page, whatever it holds.
        EXPECT_EQ(bag->page(), kBagEquipment);
        EXPECT_EQ(driver.findPicture("data/bag/nogood.png") != nullptr, c.saysEmpty);
        bag->OnButtonClickGeneral();
        driver.step(1);
        // The goods page must list something exactly when the case put goods in; the sign follows
        // the same answer here as on the first page.
        EXPECT_EQ(bag->grid()->size() > 0, c.goods);
        EXPECT_EQ(driver.findPicture("data/bag/nogood.png") != nullptr, c.saysEmpty);
        // Takes this case's bag off the screen, or the next case could find its pictures and pass
        // or fail for the wrong bag.
        LayerManager::Instance()->closeAllPanel();
        driver.step(1);
    }
}

TEST_F(ItemScreensTest, TheEquipmentsNameKeepsToItsPlateAndThePlateClearOfTheWeight) {
    XInfoEquipAttrPage* page = nullptr;
    proto::p_goods goods;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(host);
        goods = XBagCache::Instance()->GetBagGoodInfo(1);
        page = XInfoEquipAttrPage::create();
        scene.addChild(page);
        page->setData(goods);
    });
    driver.step(1);
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto* plate = driver.findPicture("data/bag/imgname.png");
    // The goods record carries a type_id, and the name on the plate is the one the item table has
    // for it.
    const auto* name = driver.findText(data::XItemXml::Instance()->getData(goods.m_type_id)->name);
    const auto* weight = driver.findText("Weight " + std::to_string(goods.m_weight));
    ASSERT_TRUE(plate && name && weight);
    EXPECT_GE(box(name).getMinX(), box(plate).getMinX());
    EXPECT_LE(box(name).getMaxX(), box(plate).getMaxX());
    // The name is held within the plate and the plate ends before the weight begins, so a long
    // name cannot run into the weight either.
    EXPECT_LE(box(plate).getMaxX(), box(weight).getMinX());
}

TEST_F(ItemScreensTest, TheBaseStatisticsShowOnlyWhatTheGoodsHasAndStandClearOfTheHelpButton) {
    XInfoEquipAttrPage* page = nullptr;
    XBagItem2* cell = nullptr;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(host);
        page = XInfoEquipAttrPage::create();
        scene.addChild(page);
        page->setData(XBagCache::Instance()->GetBagGoodInfo(1));  // a sword: attack only
        // A worn, bound sword of level 1 in the bag's grid, its name under it.
        auto sword = XBagCache::Instance()->GetBagGoodInfo(1);
        // sword is a copy, so the level set here leaves the cached goods and the page above as
        // they were. Level 1 gives the text Lv1 that is searched for below.
        sword.m_level = 1;
        cell = XBagItem2::create(100, 120);
        cell->setGoodsData(sword, kCellLevel | kCellQualityAnimation | kCellWorn);
        cell->setPosition({600, 300});
        scene.addChild(cell);
    });
    driver.step(1);
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    // The page has a box for each of three statistics and hides those the goods lacks. Hidden
    // nodes must therefore be included in the search, or the count of 3 would not be reached.
    const auto boxes = driver.findAll({.picture = "data/commonui/di4.png", .shownOnly = false});
    ASSERT_EQ(boxes.size(), 3u);
    int shown = 0;
    // isVisible() adds 1 or 0. The local shown hides the fixture's method of that name in this
    // test.
    for (const auto* b : boxes) shown += b->isVisible();
    EXPECT_EQ(shown, 1) << "no box of a bare 0";
    EXPECT_EQ(driver.findText("0"), nullptr);
    const auto* help = driver.findPicture("data/commonui/help1.png");
    ASSERT_NE(help, nullptr);
    // The hidden boxes are compared too, since a goods with more statistics would bring them into
    // view at the same places.
    for (const auto* b : boxes) EXPECT_FALSE(box(b).intersectsRect(box(help)));

    // On a cell the level keeps clear of the worn mark and of the lock.
    const auto* level = driver.findText("Lv1");
    ASSERT_NE(level, nullptr);
    // The level, the worn mark and the lock are all drawn on one small cell, so each node with
    // either mark is compared with the level's text.
    for (const char* mark : {"data/commonui/itemworn.png", "data/commonui/lock.png"}) {
        for (const auto* node : driver.findAll({.picture = mark})) {
            EXPECT_FALSE(box(node).intersectsRect(box(level))) << mark;
        }
    }
}

TEST_F(ItemScreensTest, TheDetailsHeadingsStandWithinTheirBars) {
    // The headings are named by text id and looked up with textOf() later, so rewording one does
    // not break the test.
    constexpr TextId kBase{11000223}, kLevelUp{11000224}, kWash{11000225}, kEffect{11000226}, kAbout{11000227};
    struct Case {
        const char* name;
        const char* bar;
        std::vector<TextId> headings;
        // Opens the page of the case. The side page is added to the scene it is given, while the
        // popups show themselves and leave the scene unused.
        std::function<void(engine::Scene&)> open;
    };
    const Case cases[] = {
        {"goods side page",
         "data/commonui/lanmu.png",
         {kEffect, kAbout},
         [](engine::Scene& scene) {
             auto* info = XInfoLayer::create();
             scene.addChild(info);
             info->setGoodInfo(items_sample::sampleGoods(3, 40010001, 30));
         }},
        {"goods popup",
         "data/bag/details/lanmu.png",
         {kEffect, kAbout},
         [](engine::Scene&) {
             auto* popup = XGeneralDetails::create();
             popup->setup(7, 40010001, 30, kFormMaterialSlot);
             popup->show();
         }},
        {"equipment popup",
         "data/commonui/lanmu.png",
         {kBase, kLevelUp, kWash},
         [](engine::Scene&) {
             auto* popup = XEquipDetails::create();
             popup->setData(XBagCache::Instance()->GetBagGoodInfo(1), kFormRoleBag);
             popup->show();
         }},
        {"equipment growth help",
         "data/commonui/lanmu.png",
         {kBase, kLevelUp, kWash},
         [](engine::Scene&) {
             auto* help = XInfoEquipAttrPageHelp::create();
             help->setData(XBagCache::Instance()->GetBagGoodInfo(1));
             help->show();
         }},
    };
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    for (const auto& c : cases) {
        driver.show([&](engine::Scene& scene) {
            // The bag is filled for every case, because the equipment cases read goods 1 from it
            // when they open.
            items_sample::fillSampleBag(host);
            c.open(scene);
        });
        driver.step(2);
        const auto bars = driver.findAll({.picture = c.bar});
        // There must be as many bars as headings. A missing or surplus bar stops the test here,
        // before positions are compared.
        ASSERT_EQ(bars.size(), c.headings.size()) << c.name;
        for (const TextId heading : c.headings) {
            const auto* label = driver.findText(textOf(heading));
            ASSERT_NE(label, nullptr) << c.name << " " << heading.value;
            const auto text = box(label);
            int crossed = 0;
            for (const auto* bar : bars) {
                const auto back = box(bar);
                // A bar the text does not touch belongs to another heading. A text lying across
                // two bars counts twice and one beside them not at all, so the check for 1 after
                // the loop catches both.
                if (!text.intersectsRect(back)) continue;
                ++crossed;
                EXPECT_GE(text.getMinY(), back.getMinY()) << c.name << " " << textOf(heading);
                EXPECT_LE(text.getMaxY(), back.getMaxY()) << c.name << " " << textOf(heading);
                EXPECT_GE(text.getMinX(), back.getMinX()) << c.name << " " << textOf(heading);
            }
            EXPECT_EQ(crossed, 1) << c.name << " " << textOf(heading);
        }
        // Several cases use the same bar picture, so a popup left open would add its bars to the
        // next count.
        LayerManager::Instance()->closeAllPanel();
    }
}

TEST_F(ItemScreensTest, MultiSellTicksCheapGoodsAndSellsThemInOneRequest) {
    XBagLayer* bag = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        bag = XBagLayer::create();
        bag->show();
    });
    driver.step(2);
    // Once the bag has been opened, the flag for the new item hint must be off.
    EXPECT_FALSE(XBagCache::_showNewItemTips);
    bag->setChild(kBagGoods);
    driver.step(1);
    // The card is a single piece: its sell button enters multi-sell.
    auto* card = dynamic_cast<XBagItem2*>(bag->grid()->getItem(3));
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->goods().m_id, 11);
    driver.tap(*card);
    driver.step(1);
    EXPECT_EQ(bag->selected().m_id, 11);
    ASSERT_TRUE(driver.tapPicture("data/bag/sellmony1.png"));
    driver.step(1);
    EXPECT_EQ(bag->mode(), 1);
    ASSERT_TRUE(driver.tapPicture("data/bag/sellselect1.png"));  // select all: the potions and forge stones
    // Read just before the OK tap, so that whatever was sent earlier is left out of the
    // comparison.
    const auto sentBefore = host.sent.size();
    ASSERT_TRUE(driver.tapPicture("data/commonui/askok1.png"));
    driver.step(2);
    // Single pieces only: the stacks are not offered, nothing was ticked, and nothing is sold. The page's goods
    // come back at once.
    EXPECT_EQ(host.sent.size(), sentBefore);
    EXPECT_TRUE(host.sold.empty());
    EXPECT_EQ(bag->mode(), 0);
    // The grid must be longer than index 3 again, which shows that the page has gone back from the
    // multi-sell list to its full goods.
    EXPECT_GT(bag->grid()->size(), 3);
    // The same path with stacks allowed, called directly instead of tapped. The order matters:
    // entering the mode sets what is offered, selecting ticks it, and confirming sells what is
    // ticked at that moment.
    bag->SellStateLink(kSellAll);
    bag->SelectStateLink();
    bag->SellOkStateLink();
    // The two stacks leave in one list, by id and in the order of the page.
    EXPECT_EQ(host.sold, (std::vector<int>{6, 7}));
}

TEST_F(ItemScreensTest, LevelUpPageAutoSelectsAndSendsTheFeed) {
    XEquipBoost* boost = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        boost = XEquipBoost::create();
        // The page is chosen before push(), so the panel opens on it. The equipment to be levelled
        // is handed over once the panel is up.
        boost->setPage(kBoostLevelUp);
        boost->push();
        boost->SetBagItem(XBagCache::Instance()->GetBagGoodInfo(3));
    });
    driver.step(2);
    // The cast gives null if the panel opened on some other page, and the assertion then stops the
    // test before the pointer is used.
    auto* page = dynamic_cast<XEquipBoostLevelUpPage*>(boost->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/autoselect1.png"));
    // Auto-select has to find something to feed first, as the level-up tap below is expected to
    // send a request.
    EXPECT_GT(page->getSelectEquipsExp(), 0);
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/levelup1.png"));
    EXPECT_EQ(host.sent.back(), "m_equip_level_up_tos");
    // A second auto-select over the same distinct units empties the cells.
    ASSERT_TRUE(driver.tapPicture("data/equipboost/levelup/autoselect1.png"));
    driver.step(30);  // the experience icons fly off and remove themselves
    boost->close();
    driver.step(1);
    // boostSelection() is reached without the panel and so can outlast it. Closing has to set it
    // back to id 0, or the old equipment would still count as chosen.
    EXPECT_EQ(boostSelection().m_id, 0);
}

TEST_F(ItemScreensTest, ComposePageOpensOnTheFirstRecipeAndSendsItsEquipment) {
    XPiece* panel = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        panel = XPiece::create();
        panel->push();
    });
    driver.step(2);
    auto* page = dynamic_cast<XPieceCompose*>(panel->currentPage());
    ASSERT_NE(page, nullptr);
    // The value is optional, so it must be checked before the arrows below use it. That it is
    // present also shows that a recipe was chosen without a tap.
    ASSERT_TRUE(page->counts().has_value());
    // 6 of 8 shards held, 3 universal shards, at most 2 of them: 2 used, 6 shards, enough.
    EXPECT_EQ(page->counts()->universalUsed(), 2);
    EXPECT_EQ(page->counts()->fragmentsUsed(), 6);
    ASSERT_TRUE(driver.tapPicture("data/piece/btncompair1.png"));
    EXPECT_EQ(host.sent.back(), "m_pieces_compose_tos");
    // The universal shards' caption lies wholly inside the page's frame, not on its edge.
    const auto box = [](const engine::Node* node) {
        return node->getNodeToWorldTransform().apply(engine::Rect({0, 0}, node->getContentSize()));
    };
    const auto* frame = driver.findPicture("data/piece/piece.png");
    const auto* caption = driver.findPicture("data/piece/xjsp.png");
    ASSERT_TRUE(frame && caption);
    // The comparisons are strict, so a caption flush with the frame's top or left edge fails.
    EXPECT_GT(box(frame).getMaxY(), box(caption).getMaxY());
    EXPECT_LT(box(frame).getMinX(), box(caption).getMinX());
}

TEST_F(ItemScreensTest, TheSellDialogsCountIsTypedOrSteppedWithinTheStack) {
    XBagSellLayer* dialog = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        dialog = XBagSellLayer::create();
        dialog->SetBuyGood(XBagCache::Instance()->GetBagGoodInfo(6));  // twelve elixirs
        dialog->show();
    });
    driver.tap(*dialog->countField());
    // Removes the digit the field starts with, so that the 0 typed next is the whole input.
    driver.backspace();
    driver.type("0");  // below one shows one
    EXPECT_EQ(dialog->count(), 1);
    // The corrected count is written back into the field. The 9 typed next is therefore added to
    // this 1 and reads as nineteen, which is cut to twelve.
    EXPECT_EQ(dialog->countField()->getString(), "1");
    driver.type("9");  // nineteen is more than the stack
    EXPECT_EQ(dialog->count(), 12);
    EXPECT_EQ(dialog->countField()->getString(), "12");
    // Deletes the 2 of 12 and leaves 1: the count follows deletions as it follows typing.
    driver.backspace();
    EXPECT_EQ(dialog->count(), 1);
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buyadd1.png"));
    EXPECT_EQ(dialog->countField()->getString(), "2");
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buysub1.png"));
    driver.step(24);  // a button takes one click a second
    // The first tap went from 2 down to 1. This one meets the lower bound and must change nothing.
    ASSERT_TRUE(driver.tapPicture("data/shop/shop/buysub1.png"));
    EXPECT_EQ(dialog->count(), 1);
    ASSERT_TRUE(driver.tapPicture("data/bag/sell1.png"));
    EXPECT_EQ(host.sent, std::vector<std::string>{"m_bag_sell_tos"});
}

TEST_F(ItemScreensTest, MaterialRowsShowTheirGoButtonOnlyForALinkThatLeadsSomewhere) {
    XEquipQualitylineItem* linked = nullptr;
    XBoostQualityUpLineItem* unlinked = nullptr;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(host);
        // Two row classes follow the same rule, so each is tried once: linked gets an item that
        // has a link, unlinked one that has none.
        linked = XEquipQualitylineItem::create();
        linked->SetInfo({.type_id = 40010001, .quality = 1, .sub_quality = 0, .count = 4}, false);
        scene.addChild(linked);
        unlinked = XBoostQualityUpLineItem::create();
        unlinked->SetInfo({.type_id = 70010001, .quality = 1, .sub_quality = 0, .count = 2}, true);
        // Moves the second row away from the first, so that it does not lie over the button to be
        // tapped.
        unlinked->setPosition({0, 300});
        scene.addChild(unlinked);
    });
    driver.step(1);
    EXPECT_TRUE(linked->goButton()->isVisible());
    EXPECT_FALSE(unlinked->goButton()->isVisible());  // the item has no where-to-get link
    EXPECT_NE(driver.findText("Drops in Misty Cave"), nullptr);
    ASSERT_TRUE(driver.tapPicture("data/bag/goto1.png"));
    // The row passes its link text to the host, which records it here, so the tap can be checked
    // without the target screen.
    EXPECT_EQ(host.links, std::vector<std::string>{"event:openui,fb_jiang_hu,1"});
}

TEST_F(ItemScreensTest, TheQualityRouteListsTheStepMaterialsAsRouteRows) {
    XBoostQualityUpLineLayer* route = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        route = XBoostQualityUpLineLayer::create();
        // The equipment is set before push(), so the layer knows whose step materials to list when
        // it appears.
        route->setSelectGoods(XBagCache::Instance()->GetBagGoodInfo(3));
        route->push();
    });
    driver.step(2);
    // Guards the loop below, which would pass on an empty list without having looked at a row.
    ASSERT_GT(route->materials()->size(), 0);
    for (int i = 0; i < route->materials()->size(); ++i) {
        EXPECT_NE(dynamic_cast<XBoostQualityUpLineItem*>(route->materials()->getItem(i)), nullptr) << i;
    }
}

TEST_F(ItemScreensTest, AHowToObtainPanelTakesThePlaceOfTheAttributesBelowTheHeader) {
    XGeneralDetails* popup = nullptr;
    driver.show([&](engine::Scene&) {
        items_sample::fillSampleBag(host);
        popup = XGeneralDetails::create();
        popup->setup(7, 40010001, 30, kFormMaterialSlot);
        popup->show();
    });
    driver.step(2);
    // Makes sure that the description is there before the switch; finding it gone afterwards would
    // otherwise prove nothing.
    ASSERT_NE(driver.findText("Feeds the forge."), nullptr);
    popup->onButtonGetWay();
    driver.step(2);
    EXPECT_EQ(driver.findText("Feeds the forge."), nullptr);  // the description is part of the attributes
    EXPECT_EQ(driver.findAll({.picture = "data/bag/details/lanmu.png"}).size(), 0u);
    const auto* row = driver.findText("Sold in the mall");
    const auto* amount = driver.findText("Amount: 30");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(amount, nullptr);
    // World y grows upward, so the top edge of the row has to lie below the bottom edge of the
    // amount, which is part of the header.
    EXPECT_LT(row->convertToWorldSpace({0, row->getContentSize().height}).y, amount->convertToWorldSpace({0, 0}).y);
}

/// The sample bag's host with a stand-in for the needle screens of the role's growth.
class NeedleHost : public items_sample::SampleHost {
public:
    // Notes the id and returns an empty layer. page keeps the latest one, so that the test can
    // compare it with what the panel shows.
    engine::Node* makeNeedlePage(const proto::p_jinzhen_info& needle) override {
        paged.push_back(needle.m_jinzhen_id);
        page = XLayer::create();
        page->setContentSize({440, 518});
        return page;
    }
    // This and the next method merely note the id, so a tap can be checked without another screen
    // opening.
    void openNeedleLevelUp(const proto::p_jinzhen_info& needle) override { levelled.push_back(needle.m_jinzhen_id); }
    void openNeedleGrowth(int needleId) override { grown.push_back(needleId); }

    XLayer* page = nullptr;
    std::vector<int> paged, levelled, grown;
};

TEST_F(ItemScreensTest, ANeedleInTheInfoPanelHasItsPageALevelUpAndAGrowthButtonAndGoodsTakeBackTheirButtons) {
    NeedleHost needles;
    XInfoLayer* info = nullptr;
    proto::p_jinzhen_info needle;
    needle.m_jinzhen_id = 7;
    needle.m_type_id = 50010001;
    driver.show([&](engine::Scene& scene) {
        items_sample::fillSampleBag(needles);
        info = XInfoLayer::create();
        scene.addChild(info);
        // Goods go in first and the needle follows in the same panel, so the sell button brought
        // by the goods has to be gone afterwards.
        info->setGoodInfo(items_sample::sampleGoods(3, 40010001, 30));
        info->setGoodInfo(needle);
    });
    driver.step();
    // One entry means that the host was asked for a single page, for the needle and not for the
    // goods set before it.
    ASSERT_EQ(needles.paged, std::vector<int>{7});
    EXPECT_EQ(info->page(), needles.page);
    ASSERT_NE(info->growthButton(), nullptr);
    // The growth button is a child of the host's page and not of the panel, so it is drawn along
    // with the needle's own content.
    EXPECT_EQ(info->growthButton()->getParent(), needles.page);
    EXPECT_EQ(info->boostOrUseButton()->getPositionX(), 150);
    // The button has two pictures, sell1 for a stack and sellmony1 for a single piece, so neither
    // may be on show.
    EXPECT_EQ(shown("data/bag/sell1.png") + shown("data/bag/sellmony1.png"), 0u) << "a needle is not sold here";
    driver.tap(*info->growthButton());
    driver.tap(*info->boostOrUseButton());
    // Each list must hold the one id 7, which shows that the two buttons are not mixed up and that
    // each tap counts once.
    EXPECT_EQ(needles.grown, std::vector<int>{7});
    EXPECT_EQ(needles.levelled, std::vector<int>{7});

    // Its Get It tab lists the needle's own places.
    info->onButtonGet();
    driver.step();
    // The tab puts the list of places where the needle's page was, so page() has to return another
    // type of node now.
    auto* way = dynamic_cast<XItemGetWay*>(info->page());
    ASSERT_NE(way, nullptr);
    EXPECT_GT(way->list()->size(), 0);

    // A goods chosen next has its use and sell buttons back where they stand.
    info->setGoodInfo(items_sample::sampleGoods(3, 40010001, 30));
    driver.step();
    // The growth button and the position 150 belong to the needle. The panel is reused for goods,
    // so it has to drop the one and move the other back to 31.
    EXPECT_EQ(info->growthButton(), nullptr);
    EXPECT_EQ(info->boostOrUseButton()->getPositionX(), 31);
    EXPECT_EQ(shown("data/bag/sell1.png"), 1u);
}

}  // namespace
