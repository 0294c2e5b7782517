// The sample items as the item screens and the local server need them: equipment for each class in every quality,
// each naming its class once, the other goods kinds, an unbroken line of quality steps with a level record for
// every level below each cap, and missions that hand them out.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/equip_tables.h"
#include "data/game_config.h"
#include "data/guide_book_tables.h"
#include "data/item_table.h"
#include "data/map_trap_tables.h"
#include "data/mission_tables.h"
#include "data/monster_table.h"
#include "features/items/item_types.h"
#include "platform/engine/files/file_utils.h"
#include "server/handlers/monster_drops.h"

namespace {

using namespace items;

class SampleItems : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::FileUtils::Instance()->setResourceRoot(MIREWOOD_SAMPLE_TABLES);
        engine::FileUtils::Instance()->setSearchPaths({MIREWOOD_SAMPLE_TABLES, MIREWOOD_SAMPLE_SERVER_TABLES});
        data::XItemXml::Instance()->loadXml();
        data::XEquipBoostQualityupXml::Instance()->loadXml();
        data::XEquipBoostLevelupXml::Instance()->loadXml();
        data::XMissionXml::Instance()->loadXml();
        data::XItemSuperLinkXml::Instance()->loadXml();
        data::XGameConfigXml::Instance()->loadXml();
    }
    static const std::map<int, data::XItemData>& items() { return data::XItemXml::Instance()->all(); }
};

TEST_F(SampleItems, EachClassHasWeaponAndArmourInEveryQualityNamingItsClassOnce) {
    for (const auto& [id, item] : items()) {
        if (!isEquipment(item.type)) continue;
        // The wear prompt asks once for each matching entry: one entry may match a class, never two.
        for (int school = 1; school <= 3; ++school) {
            const auto matching = std::count_if(item.category.begin(), item.category.end(),
                                                [school](int entry) { return entry == 0 || entry == school; });
            EXPECT_LE(matching, 1) << id << " class " << school;
        }
        EXPECT_FALSE(item.category.empty()) << id;
    }
    for (int school = 1; school <= 3; ++school) {
        for (int slot : {1, 2}) {
            for (int quality = 1; quality <= 6; ++quality) {
                const bool found = std::any_of(items().begin(), items().end(), [&](const auto& entry) {
                    const auto& item = entry.second;
                    return item.type == slot && item.quality == quality &&
                           std::find(item.category.begin(), item.category.end(), school) != item.category.end();
                });
                EXPECT_TRUE(found) << "class " << school << " slot " << slot << " quality " << quality;
            }
        }
    }
}

TEST_F(SampleItems, OtherGoodsKindsQualityStepsLevelsAndRewards) {
    for (int kind : {kHpPotion, kEquipExpMaterial, kFragment}) {
        EXPECT_TRUE(std::any_of(items().begin(), items().end(), [kind](const auto& entry) {
            return entry.second.type == kind;
        })) << kind;
    }

    const auto* steps = data::XEquipBoostQualityupXml::Instance();
    const auto* levels = data::XEquipBoostLevelupXml::Instance();
    for (int quality = 1; quality <= 6; ++quality) {
        const int first = steps->getMinSubQuality(quality);
        const int last = steps->getMaxSubQuality(quality);
        // The next quality begins one sub-quality on, as the quality-up goes.
        if (quality > 1) {
            EXPECT_EQ(first, steps->getMaxSubQuality(quality - 1) + 1) << quality;
        }
        for (int sub = first; sub <= last; ++sub) {
            const auto* step = steps->getQualityupData(quality, sub);
            ASSERT_NE(step, nullptr) << quality << "/" << sub;
            for (int level = 1; level < step->max_level; ++level) {
                EXPECT_NE(levels->getLevelupData({quality, level}), nullptr)
                    << "quality " << quality << " level " << level;
            }
        }
    }

    std::set<int> handedOut;
    for (const auto& [id, mission] : data::XMissionXml::Instance()->all()) {
        for (const auto& prop : mission.reward.props) handedOut.insert(items().at(prop.prop_id).type);
    }
    EXPECT_TRUE(std::any_of(handedOut.begin(), handedOut.end(), [](int type) { return isEquipment(type); }));
    EXPECT_TRUE(handedOut.contains(kHpPotion));
}

TEST_F(SampleItems, EveryGoodsMonstersDropHasAGetItPageThatNamesTheFieldsMonstersAndShardsShowFromTheFirstLevel) {
    data::XMonsterXml::Instance()->loadXml();
    data::XMapXml::Instance()->loadXml();
    server::MonsterDropXml drops;
    drops.loadXml();
    ASSERT_FALSE(drops.all().empty());
    // A monster of an ordinary map is walked to from the page; one of an instanced map is named by the way in.
    const auto inTheField = [](int monster) {
        const auto* record = data::XMonsterXml::Instance()->getData(monster);
        if (!record || record->map_id.empty()) return false;
        const auto* map = data::XMapXml::Instance()->getMapData(record->map_id.front());
        return map && map->type == 0;
    };
    bool shardDropped = false;
    int fieldMonsters = 0;
    for (const auto& [monster, drop] : drops.all()) {
        fieldMonsters += inTheField(monster) ? 1 : 0;
        const std::string walk = "event:gotomonster," + std::to_string(monster) + ",";
        for (const auto& entry : drop.items) {
            if (entry.type_id == 0) continue;
            ASSERT_TRUE(items().contains(entry.type_id)) << entry.type_id;
            shardDropped |= items().at(entry.type_id).type == kFragment;
            const auto* links = data::XItemSuperLinkXml::Instance()->GetItemSuperLinkData(entry.type_id);
            ASSERT_TRUE(links != nullptr && !links->empty()) << entry.type_id << " has an empty Get It page";
            if (!inTheField(monster)) continue;
            EXPECT_TRUE(std::any_of(links->begin(), links->end(),
                                    [&](const auto& link) { return link.event.starts_with(walk); }))
                << entry.type_id << " does not lead to monster " << monster;
        }
    }
    EXPECT_GT(fieldMonsters, 0);
    // Shards picked up go to the shard bag, which must be open from the first fight on.
    EXPECT_TRUE(shardDropped);
    EXPECT_LE(data::XGameConfigXml::Instance()->openUI.Piece.level, 1);
}

}  // namespace
