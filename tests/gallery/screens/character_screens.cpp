// The character screens with a sample role of each school: the character screen on both pages and one slot, the
// suit lists, another player's view, the photo and rename dialogs, fashion, and the target head's menu of actions.

#include "assembly/character_port.h"
#include "features/character/fashion/fashion_screen.h"
#include "features/character/role/change_head.h"
#include "features/character/role/equip_group.h"
#include "features/character/role/other_role.h"
#include "features/character/role/role_func.h"
#include "features/character/role/role_screen.h"
#include "features/character/sample_role.h"
#include "features/character/skills/equip_skill.h"
#include "features/character/skills/skill_panel.h"
#include "features/character/titles/title_panel.h"
#include "features/social/friends/friend_cache.h"
#include "foundation/message_dispatcher.h"
#include "gallery/gallery.h"
#include "game/navigation.h"
#include "hud/widgets/shortcut_cache.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/m_skill_category_learn_toc.h"
#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/p_shortcut.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/p_other_role_info.h"
#include "ui/layer_manager.h"

namespace {

// Kept at namespace scope because the build lambdas in screen use it without capturing it, after
// the registering call has long returned.
items::XItemsUiHost g_host;
// The world's side of the screens: the fashion figure.
assembly::CharacterPort g_world;

// Withdraws the world, then closes four dialogs by tag and finally the remaining panels. It serves
// all screens of this group, so the tags are tried even where that dialog was never opened.
void closeDialogs(mirewood_test::Driver&) {
    setCharacterWorld(nullptr);
    for (int tag : {XRoleHeadMenu::kTag, character::XChangeHeadLayer::kTag, character::XChangeNameLayer::kTag,
                    character::XEquipSkill::kTag}) {
        LayerManager::Instance()->closePanel(tag);
    }
    LayerManager::Instance()->closeAllPanel();
}

/// The school's area skill on the bar's second slot.
void fillShortcuts(int school) {
    // The cache takes the message as a counted pointer, so it is allocated on the heap. It goes
    // straight into the shortcut cache and not through the dispatcher.
    auto layout = boost::intrusive_ptr<proto::m_shortcut_init_toc>(new proto::m_shortcut_init_toc);
    proto::p_shortcut entry;
    entry.m_kind = 1;
    // The school supplies the thousands: school 1 gives 1102 and school 3 gives 3102. The skill
    // has to belong to the school that fillSkills was given.
    entry.m_skill_id = school * 1000 + 102;
    entry.m_slot = 2;
    layout->m_shortcuts.push_back(entry);
    XShortcutCache::Instance()->recv_shortcut_init(layout);
}

// Wraps a build with the setup the character screens share. The name, school and build are stored
// by value, because the lambda runs after this call has returned and after its arguments are gone.
void screen(const std::string& name, int school, std::function<void()> build) {
    mirewood_test::registerScreen({.name = name,
                                   .build =
                                       [school, build](mirewood_test::Driver&, engine::Scene&) {
                                           // World, role, bag, skills, titles and shortcuts are in
                                           // place before build() opens a layer, so a build only
                                           // has to open and drive its own screen.
                                           setCharacterWorld(&g_world);
                                           character_sample::fillRoleAndBag(g_host, school);
                                           character_sample::fillSkills(school);
                                           character_sample::fillTitles();
                                           fillShortcuts(school);
                                           build();
                                       },
                                   .close = closeDialogs,
                                   .settleFrames = 4});
}

// Describes a school 2 role with id 2002, used both for the other player's screen and for that
// player's suit list.
proto::p_other_role_info otherRole() {
    proto::p_other_role_info info;
    info.m_role_id = 2002;
    info.m_role_name = "Su Xiaoyue";
    info.m_skin.m_head = 2;
    info.m_level = 38;
    info.m_category = 2;
    info.m_family_name = "Hundred Blossoms";
    info.m_score = 18420;
    info.m_attack = 980;
    info.m_defense = 720;
    info.m_max_hp = 8100;
    info.m_neigong_attack = 610;
    info.m_neigong_defense = 530;
    info.m_critical = 160;
    info.m_hit = 280;
    info.m_miss = 240;
    info.m_ren_xing = 120;
    info.m_load_weight = 180;
    // One type for each of the seven slots, read as types[slot - 1], so the order of the array is
    // the order of the slots.
    const int types[] = {10012301, 10022301, 10030001, 10040001, 10050001, 10060001, 10070001};
    for (int slot = 1; slot <= 7; ++slot) {
        info.m_goods.push_back(items_sample::sampleGoods(100 + slot, types[slot - 1], 1, 25));
        // The id 100 + slot ties the worn entry to the goods added just before it: slot 3 refers
        // to goods 103. If the two differed, a slot would point at goods that are not in the list.
        info.m_equips.push_back(character_sample::worn(2, slot, 100 + slot));
    }
    return info;
}

[[maybe_unused]] const bool registered = [] {
    // The school is captured by value inside screen, so the three entries character_role_school1
    // to character_role_school3 each keep their own number.
    for (int school = 1; school <= 3; ++school) {
        screen("character_role_school" + std::to_string(school), school, [] { nav::openRoleScreen(); });
    }
    screen("character_role_attributes", 1, [] {
        nav::openRoleScreen();
        // The navigation call gives the build no layer, so it is fetched by tag. The tag must
        // belong to an XRoleLayer: dynamic_cast yields null for another type, and the result is
        // used directly.
        auto* role = dynamic_cast<character::XRoleLayer*>(LayerManager::Instance()->getDialogByTag(11000));
        role->OnButtonClickAttribOrBag();
    });
    screen("character_role_one_slot", 2, [] {
        nav::openRoleScreen();
        auto* role = dynamic_cast<character::XRoleLayer*>(LayerManager::Instance()->getDialogByTag(11000));
        // Selects a single slot after the screen is open, through the equipment page that the role
        // layer owns.
        role->equipPage()->SetBagItem(1);
    });
    screen("character_suits", 1, [] { nav::openRoleEquipGroup(); });
    screen("character_other_role", 1, [] {
        // Opens the screen for id 2002 first and then supplies the data by hand, with the same id
        // in it, in place of a server reply.
        nav::openOtherRole(2002);
        auto* other = dynamic_cast<character::XOtherRoleLayer*>(LayerManager::Instance()->getDialogByTag(11003));
        other->setInfo(otherRole());
    });
    screen("character_other_role_suits", 1, [] {
        auto* suits = character::XRoleEquipGroup::create();
        // The data is set before show, so the list is built from the other role and not shown
        // empty.
        suits->setData(otherRole());
        suits->show();
    });
    screen("character_change_head", 3, [] { character::XChangeHeadLayer::create()->show(); });
    screen("character_change_name", 1, [] {
        auto* dialog = character::XChangeNameLayer::create();
        dialog->show();
        // The button's handler is called directly, once the dialog is showing, to present the
        // state after a press.
        dialog->onButtonTouzi();
    });
    screen("character_fashion", 1, [] {
        character::XFashionLayer::create()->push();
        // Held in a named variable because the dispatcher takes its address; the layer was pushed
        // first so that it can receive the reply.
        auto reply = character_sample::sampleFashions();
        CMessageDispatcher::Instance()->dispatchMsg(proto::m_shizhuang_shop_info_toc::kName, &reply);
    });
    screen("character_skills", 1, [] { nav::openSkills(); });
    screen("character_skills_unlearned", 3, [] {
        nav::openSkills();
        auto* skills = dynamic_cast<character::XSkill*>(LayerManager::Instance()->getDialogByTag(14060));
        // The item and its index are passed together and must agree, so both use 2; passing a
        // different index would select one row and describe another.
        skills->onListItemSelect(skills->list()->getItem(2), 2);
    });
    screen("character_skills_next_level", 2, [] {
        nav::openSkills();
        auto* skills = dynamic_cast<character::XSkill*>(LayerManager::Instance()->getDialogByTag(14060));
        // Presses the next-level button on the info part of the skill screen, which exists only
        // after openSkills has run.
        skills->info()->onButtonNext();
    });
    screen("character_skill_slots", 1, [] {
        nav::openSkills();
        auto* skills = dynamic_cast<character::XSkill*>(LayerManager::Instance()->getDialogByTag(14060));
        skills->info()->onButtonEquipSkill();
    });
    screen("character_titles", 1, [] { nav::openTitles(); });
    screen("character_titles_not_owned", 1, [] {
        nav::openTitles();
        auto* titles = dynamic_cast<character::XTitle*>(LayerManager::Instance()->getDialogByTag(32600));
        // Selects the row at index 4 as a tap would, with the same number for the item and the
        // index.
        titles->OnListItemSelected(titles->list()->getItem(4), 4);
    });
    screen("character_role_head_menu", 1, [] {
        // The friend cache is shared by all screens, so it is emptied first and the menu does not
        // depend on friends left by an earlier one.
        XFriendCache::Instance()->clear();
        nav::openTargetMenu(9001, "Lin Qingfeng", 2, 2, 420, 560);
    });
    // The value only completes the initialization; the registrations above are the reason the
    // lambda runs.
    return true;
}();

}  // namespace
