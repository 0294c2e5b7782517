// The character screen, its pages, the suit list, another player's view and the photo dialog, with the sample role
// of each school, through real taps on the headless driver.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "features/character/head_picture.h"
#include "features/character/role/change_head.h"
#include "features/character/role/equip_group.h"
#include "features/character/role/other_role.h"
#include "features/character/role/role_attr_page.h"
#include "features/character/role/role_rules.h"
#include "features/character/role/role_screen.h"
#include "features/character/sample_role.h"
#include "features/items/item_cells.h"
#include "features/support/model_fixture.h"
#include "foundation/message_dispatcher.h"
#include "game/navigation.h"
#include "platform/engine/label.h"
#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_akey_replace_tos.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_toc.h"
#include "protocol/messages/role/m_role2_getroleattr_tos.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_submit_tos.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/m_role2_rename_tos.h"
#include "protocol/messages/shared_records/p_equip_info.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "support/driver.h"
#include "ui/layer_manager.h"
#include "ui/text_field.h"

namespace {

using namespace character;

// Drives the character screen and its neighbours from a sample role: the worn equipment, the
// attribute and equipment pages, the suit rules, another player's view, and the photo and rename
// dialogs. A test fills the shared role and bag caches, opens a layer inside the driver's scene,
// then calls its click handlers or dispatches a server message by name. Results are read from the
// layer's labels and cells, from the requests the fake services recorded, or from the role cache.
// The services and the items host are fixture members reached through global pointers, so the
// layers are closed and the pointers cleared before the members go.
class RoleScreenTest : public ::testing::Test {
protected:
    RoleScreenTest() { features::setGameServices(&services); }
    // Panels close first, while the services and the host they may use are still in place; then
    // both global pointers are cleared, because the members behind them die after this body.
    ~RoleScreenTest() override {
        for (int tag : {XChangeHeadLayer::kTag, XChangeNameLayer::kTag}) LayerManager::Instance()->closePanel(tag);
        LayerManager::Instance()->closeAllPanel();
        features::setGameServices(nullptr);
        items::setItemsHost(nullptr);
    }
    // Fills the caches and opens the screen in one scene. The result is null if the screen did not
    // open, and it belongs to the layer manager, not to the test.
    XRoleLayer* openRole(int school = 1) {
        driver.show([this, school](engine::Scene&) {
            // The sample role and bag must be in place before the screen opens, so that it is
            // built over filled caches.
            character_sample::fillRoleAndBag(host, school);
            nav::openRoleScreen();
        });
        return dynamic_cast<XRoleLayer*>(LayerManager::Instance()->getDialogByTag(XRoleLayer::kTag));
    }
    static std::vector<int> ids(const std::vector<proto::p_goods>& goods) {
        std::vector<int> result;
        for (const auto& g : goods) result.push_back(g.m_id);
        return result;
    }

    mirewood_test::Driver driver;
    FakeServices services;
    items::XItemsUiHost host;
};

TEST_F(RoleScreenTest, TheSwitchCyclesTheGroupsFromTheConfiguredLevel) {
    // The groups run 1, 2, 3 and back to 1; the last step is the wrap that the request below
    // relies on.
    EXPECT_EQ(nextEquipGroup(1), 2);
    EXPECT_EQ(nextEquipGroup(2), 3);
    EXPECT_EQ(nextEquipGroup(3), 1);

    auto* role = openRole();
    auto& attr = XRoleCache::Instance()->_role.m_attr;
    attr.m_level = 39;  // the sample configuration opens the switch at 40
    // One level short of the configured one, the click sends nothing at all.
    role->OnButtonClickChangeEquip();
    EXPECT_TRUE(services.sentOf<proto::m_equip_akey_replace_tos>().empty());
    attr.m_level = 40;
    // Starting from group 3 makes the expected request group 1, so the wrap is tested through the
    // button as well.
    attr.m_cur_equip_group_id = 3;
    role->OnButtonClickChangeEquip();
    ASSERT_EQ(services.sentOf<proto::m_equip_akey_replace_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_equip_akey_replace_tos>()[0].m_group, 1);
}

TEST_F(RoleScreenTest, TheDollShowsTheWornGroupAndFollowsASwitch) {
    auto* role = openRole();
    // In the sample, group 1 wears goods 1 to 7 in slots 1 to 7, so slot and goods id can be
    // compared directly.
    for (int slot = 1; slot <= 7; ++slot) EXPECT_EQ(role->cell(slot)->goods().m_id, slot) << slot;
    // Group 1 weighs the staff and the robe (14 each); the limit is 200.
    EXPECT_EQ(role->weightLabel()->getString(), formatText(TextId{11000115}, 28, 200));

    // The cached group and the reply both name group 2, and the reply goes through the dispatcher,
    // so the open screen has to react by itself; the test calls no refresh.
    XRoleCache::Instance()->_role.m_attr.m_cur_equip_group_id = 2;
    proto::m_equip_akey_replace_toc reply;
    reply.m_group = 2;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_equip_akey_replace_toc::kName, &reply);
    EXPECT_EQ(role->cell(1)->goods().m_id, 8);
    EXPECT_EQ(role->cell(2)->goods().m_id, 9);
    // Goods 3 is worn in both groups and stays in its slot, while slot 4 has nothing in group 2.
    // An empty cell shows as a goods id below 1.
    EXPECT_EQ(role->cell(3)->goods().m_id, 3);
    EXPECT_LT(role->cell(4)->goods().m_id, 1);
    EXPECT_NE(driver.findPicture("data/role/suit2_1.png"), nullptr);
}

TEST_F(RoleScreenTest, TheListShowsOtherGroupsAsPlainCellsAndPiecesWornInBothOnlyAsWorn) {
    openRole();
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    // Equipment records hold goods ids, so the list rules take a function that turns an id into
    // the full goods record.
    const auto lookup = [](int id) { return items::XBagCache::Instance()->GetBagGoodInfo(id); };
    const auto list =
        allSlotsList(attr.m_equips, 1, items::XBagCache::Instance()->GetBagEquipItems(0, items::kSortNone), lookup);
    EXPECT_EQ(list.worn.size(), 7u);
    // Goods 3 is worn in both groups: only among the worn. The sword and armour of group 2 are plain cells.
    const auto others = ids(list.others);
    // Counting, where a plain search would do for presence, also catches a piece that is listed
    // twice.
    EXPECT_EQ(std::count(others.begin(), others.end(), 3), 0);
    EXPECT_EQ(std::count(others.begin(), others.end(), 8), 1);
    EXPECT_EQ(std::count(others.begin(), others.end(), 9), 1);
}

TEST_F(RoleScreenTest, AnEmptySlotSwapsTheAttributePageForItsFilteredList) {
    auto* role = openRole();
    // The first click on this button brings up the attribute page, the starting point for the swap
    // tested below.
    role->OnButtonClickAttribOrBag();
    ASSERT_NE(role->attrPage(), nullptr);
    EXPECT_EQ(role->equipPage(), nullptr);

    // Goods 2 (the robe) comes off in the worn group: the body slot is empty.
    auto& equips = XRoleCache::Instance()->_role.m_attr.m_equips;
    // Just the record of group 1 goes. The goods stays in the bag, which is why the robe can turn
    // up in the list as a plain cell.
    std::erase_if(equips, [](const proto::p_equip_info& e) { return e.m_group == 1 && e.m_type == 2; });
    // The doll has to be redrawn before the cell is selected: the list opens for an empty slot,
    // and cell 2 would still hold the robe.
    role->updateEquip();
    role->onBagItemSelect(role->cell(2));
    // The two pages share one place, so opening the list must remove the attribute page, and the
    // filter must be the slot that was clicked.
    EXPECT_EQ(role->attrPage(), nullptr);
    ASSERT_NE(role->equipPage(), nullptr);
    EXPECT_EQ(role->equipPage()->slotFilter(), 2);
    // The plain robe of the bag, and group 2's armour, whose record lists every class and so shows once.
    EXPECT_EQ(role->equipPage()->list()->size(), 2);
}

TEST_F(RoleScreenTest, ARecordListingEveryClassAndTheOwnIsListedTwice) {
    openRole();
    // Loading first gives the test a fresh table to alter.
    data::XItemXml::Instance()->loadXml();
    proto::p_goods twice = items_sample::sampleGoods(50, 10040001);
    auto* item = const_cast<data::XItemData*>(data::XItemXml::Instance()->getData(10040001));
    // The shared item table is changed in place, through a const_cast, so that one record names
    // both 0, every class, and 1, the player's own. Each entry matches by itself, so one goods
    // gives two rows. The table must be loaded again at the end, or later tests would read the
    // altered record.
    item->category = {0, 1};
    // No equipment is passed, so the lookup has nothing to resolve and can return an empty goods.
    const auto shown = slotList({}, 1, 4, 1, {twice}, [](int) { return proto::p_goods{}; });
    EXPECT_EQ(shown.size(), 2u);
    data::XItemXml::Instance()->loadXml();
}

TEST_F(RoleScreenTest, SuitsCountTheirMembersUntilOneTheClassCannotWear) {
    openRole();
    // findSuits works on goods records, so groupGoods first turns the ids worn in a group into
    // goods through this lookup.
    const auto lookup = [](int id) { return items::XBagCache::Instance()->GetBagGoodInfo(id); };
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    // Group 2: the iron sword, armour and greaves make the iron suit complete for class 1.
    auto lists = findSuits(groupGoods(attr.m_equips, 2, lookup), 1);
    EXPECT_EQ(lists.complete, std::vector<int>{1});
    EXPECT_TRUE(lists.partial.empty());
    // For class 2 the suit's first member (the sword, class 1 only) ends the count at 0: not listed at all.
    lists = findSuits(groupGoods(attr.m_equips, 2, lookup), 2);
    EXPECT_TRUE(lists.complete.empty());
    EXPECT_TRUE(lists.partial.empty());
    // Group 1: the jade suit complete, the iron suit partial (the greaves alone), each once.
    lists = findSuits(groupGoods(attr.m_equips, 1, lookup), 1);
    EXPECT_EQ(lists.complete, std::vector<int>{2});
    EXPECT_EQ(lists.partial, std::vector<int>{1});
    // With nothing worn there is no complete suit either; the empty list is a valid input.
    EXPECT_TRUE(findSuits({}, 1).complete.empty());
}

TEST_F(RoleScreenTest, AnotherPlayersViewFillsFromTheAnswerAndKeepsOnePowerLabel) {
    // Opening the view sends the question and shows the layer at once; the contents come later
    // with the answer.
    driver.show([this](engine::Scene&) {
        character_sample::fillRoleAndBag(host, 1);
        nav::openOtherRole(2002);
    });
    ASSERT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_role2_getroleattr_tos>()[0].m_type, 1);
    auto* other = dynamic_cast<XOtherRoleLayer*>(LayerManager::Instance()->getDialogByTag(XOtherRoleLayer::kTag));
    ASSERT_NE(other, nullptr);

    proto::m_role2_getroleattr_toc reply;
    // The answer has the type that was asked for. The same message also serves the chat lookup,
    // which asks with type 2.
    reply.m_type = 1;
    auto& info = reply.m_role_info;
    info.m_role_id = 2002;
    info.m_category = 2;
    info.m_level = 38;
    info.m_score = 18420;
    info.m_load_weight = 180;
    info.m_hit = 61;
    info.m_ren_xing = 72;
    info.m_miss = 83;
    // Three goods come with the answer, but just 101 lands in one of the slots 1 to 7: 102 is worn
    // at place 9, and 103 is not worn at all. The weight label still adds up all three, 14 + 14 +
    // 10 = 38.
    info.m_goods = {items_sample::sampleGoods(101, 10012301), items_sample::sampleGoods(102, 10022301),
                    items_sample::sampleGoods(103, 10021101)};
    info.m_equips = {character_sample::worn(1, 1, 101), character_sample::worn(1, 9, 102)};
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_role2_getroleattr_toc::kName, &reply);
    // The same answer arrives twice on purpose. A page that added a score label on every answer
    // would hold two of them; the count by tag below must give one.
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_role2_getroleattr_toc::kName, &reply);
    EXPECT_EQ(other->cell(1)->goods().m_id, 101);
    for (int slot = 2; slot <= 7; ++slot) EXPECT_LT(other->cell(slot)->goods().m_id, 1) << slot;
    // Every goods of the answer weighs in, also those that no slot shows.
    EXPECT_EQ(other->weightLabel()->getString(), formatText(TextId{11000115}, 14 + 14 + 10, 180));
    int scores = 0;
    // The comparison counts as 0 or 1, so the sum is the number of children with the score tag.
    for (const auto& child : other->getChildren()) scores += child->getTag() == XOtherRoleLayer::kScoreTag;
    EXPECT_EQ(scores, 1);
    // This page lists toughness before hit and dodge.
    const std::array<std::pair<int, const char*>, 3> rows = {{{11000107, "72"}, {11000105, "61"}, {11000106, "83"}}};
    // The rows checked are 6, 7 and 8. The three values 72, 61 and 83 differ, so two rows in the
    // wrong order would fail.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(other->caption(6 + i)->getString(), textOf(TextId{rows[i].first})) << i;
        EXPECT_EQ(other->value(6 + i)->getString(), rows[i].second) << i;
    }
}

TEST_F(RoleScreenTest, TheAttributePageIgnoresOtherPhotosAndShowsNoFamilyWithoutOne) {
    auto* role = openRole();
    auto& base = XRoleCache::Instance()->_role.m_base;
    // Family 0 shows the fixed text for no family, and faction 0 hides the country label instead
    // of leaving it empty.
    base.m_family_id = 0;
    base.m_faction_id = 0;
    role->OnButtonClickAttribOrBag();
    auto* page = role->attrPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->family()->getString(), textOf(TextId{11000087}));
    EXPECT_FALSE(page->country()->isVisible());
    EXPECT_EQ(page->photoHint()->getString(), textOf(TextId{11000367}));
    EXPECT_EQ(page->value(0)->getString(), "1250");
    EXPECT_EQ(page->value(7)->getString(), "150");  // toughness before dodge

    proto::m_role2_head_get_toc other;
    // Photo answers reach every listener through the dispatcher, so the page has to compare the
    // head id. 777 is not the one it waits for, and the hint must stay.
    other.m_head = 777;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_role2_head_get_toc::kName, &other);
    EXPECT_EQ(page->photoHint()->getString(), textOf(TextId{11000367}));
}

TEST_F(RoleScreenTest, PhotoBytesAreCheckedBeforeTheyAreDrawn) {
    // A JPEG start, an application segment, then a frame header of 64 x 48.
    std::string good = "\xFF\xD8\xFF\xE0";
    // The length is given because these bytes contain zeros: built from the bare literal, the
    // string would end at the first zero and this segment would be lost.
    good += std::string("\x00\x04\x00\x00", 4);
    good += std::string("\xFF\xC0\x00\x0B\x08\x00\x30\x00\x40\x01\x01\x11\x00", 13);
    EXPECT_TRUE(XHeadPicture::usablePhoto(good));
    std::string huge = good;
    // Byte 13 is the high byte of the frame height: it follows 4 bytes of start and marker, 4 of
    // the segment, the 2-byte frame marker, the 2-byte length and the 1-byte precision.
    huge[13] = '\x7F';  // 32,576 pixels tall
    EXPECT_FALSE(XHeadPicture::usablePhoto(huge));
    EXPECT_FALSE(XHeadPicture::usablePhoto("not a picture"));
    // Ten bytes end right after the frame marker, so the picture never states its size and is
    // refused.
    EXPECT_FALSE(XHeadPicture::usablePhoto(good.substr(0, 10)));
    // The header is still the good one; the 70,000 bytes added behind it are enough to have it
    // refused for its length.
    EXPECT_FALSE(XHeadPicture::usablePhoto(good + std::string(70000, '\0')));
}

TEST_F(RoleScreenTest, ThePhotoDialogSendsNothingWithoutAPhotoAndRefusesOneTooLarge) {
    driver.show([this](engine::Scene&) {
        character_sample::fillRoleAndBag(host, 1);
        XChangeHeadLayer::create()->show();
    });
    auto* dialog = XChangeHeadLayer::instance;
    ASSERT_NE(dialog, nullptr);
    // No photo has been picked yet, so the click must not send an empty one.
    dialog->onButtonClickApply();
    EXPECT_TRUE(services.sent.empty());

    // The process number keeps test runs that go on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("photos_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto large = (folder / "large.jpg").string();
    // One byte over the limit, the smallest file that must be refused. The stream is a temporary,
    // so the file is closed, and its bytes written, before the path is handed over.
    std::ofstream(large, std::ios::binary) << std::string(XChangeHeadLayer::kMostPhotoBytes + 1, 'x');
    XChangeHeadLayer::photoPicked(large);
    dialog->onButtonClickApply();
    EXPECT_TRUE(services.sent.empty());
    // After a refusal the same dialog stays open, so another photo can be picked in it, as the
    // next step does.
    EXPECT_EQ(XChangeHeadLayer::instance, dialog);

    const auto small = (folder / "small.jpg").string();
    std::ofstream(small, std::ios::binary) << "\xFF\xD8 some bytes";
    XChangeHeadLayer::photoPicked(small);
    driver.step(30);  // the preview comes a second later; these bytes draw none
    dialog->onButtonClickApply();
    ASSERT_EQ(services.sentOf<proto::m_role2_head_submit_tos>().size(), 1u);
    // The bytes of the file go out unchanged, even though they gave no preview.
    EXPECT_EQ(services.sentOf<proto::m_role2_head_submit_tos>()[0].m_data, "\xFF\xD8 some bytes");
    // The dialog closes within this frame, which clears the static pointer; the local one must not
    // be used from here on.
    driver.step();
    EXPECT_EQ(XChangeHeadLayer::instance, nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(RoleScreenTest, ARenameOnlyWritesTheNameOnceTheServerAgrees) {
    driver.show([this](engine::Scene&) {
        character_sample::fillRoleAndBag(host, 1);
        XChangeNameLayer::create()->show();
    });
    auto* dialog = dynamic_cast<XChangeNameLayer*>(LayerManager::Instance()->getDialogByTag(XChangeNameLayer::kTag));
    ASSERT_NE(dialog, nullptr);
    dialog->nameField()->setString("Wanderer");
    dialog->onButtonClickOk();
    ASSERT_EQ(services.sentOf<proto::m_role2_rename_tos>().size(), 1u);
    EXPECT_EQ(services.sentOf<proto::m_role2_rename_tos>()[0].m_name, "Wanderer");
    // Sending the request leaves the cached name alone, since the server may still refuse it.
    EXPECT_NE(XRoleCache::Instance()->_role.m_base.m_role_name, "Wanderer");
    // The answer is left at its defaults and no name is set in it, so the name written to the
    // cache has to be the one the dialog sent.
    proto::m_role2_rename_toc agreed;
    CMessageDispatcher::Instance()->dispatchMsg(proto::m_role2_rename_toc::kName, &agreed);
    EXPECT_EQ(XRoleCache::Instance()->_role.m_base.m_role_name, "Wanderer");
}

}  // namespace
