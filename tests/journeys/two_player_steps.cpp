/*
 * Drives the game client through its screens while a second player answers over a bare link, in
 * steps that several journeys use. Each step acts on a panel, then polls the client frame by frame
 * or blocks on the other player's next message until the effect shows. The family step goes back
 * and forth between the two sides, and its order keeps a request from overtaking what it asks
 * about. Failures are recorded in the running test, and callers still have to check for null or
 * stop after a fatal failure.
 */
#include "journeys/two_player_steps.h"

#include "features/character/role_cache.h"
#include "features/commerce/stall/own_stall.h"
#include "features/commerce/stall/stall_listing.h"
#include "features/family/family/family_list.h"
#include "features/items/item_cells.h"
#include "features/social/friends/add_friend.h"
#include "game/navigation.h"
#include "journeys/new_role.h"
#include "protocol/messages/chat_friend_mail/m_letter_get_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_toc.h"
#include "protocol/messages/family_country/m_family_apply_deal_tos.h"
#include "protocol/messages/family_country/m_family_apply_info_toc.h"
#include "protocol/messages/family_country/m_family_apply_info_tos.h"
#include "protocol/messages/family_country/m_family_info_toc.h"
#include "ui/edit_box.h"
#include "ui/layer_manager.h"
#include "ui/list.h"
#include "ui/text_field.h"

namespace mirewood_test {

// Finds the first cell holding the type, taps it and takes the dialog that comes up on top of the
// panels.
commerce::XStallUpSettingLayer* openListing(Driver& driver, int typeId) {
    auto* stall = dynamic_cast<commerce::XStallParentLayer*>(
        LayerManager::Instance()->getDialogByTag(commerce::XStallParentLayer::kTag));
    if (stall == nullptr) {
        ADD_FAILURE() << "no own stall";
        return nullptr;
    }
    items::XBagItem2* good = nullptr;
    auto* bag = stall->bagList();
    for (int i = 0; i < bag->size() && good == nullptr; ++i) {
        auto* cell = dynamic_cast<items::XBagItem2*>(bag->getItem(i));
        // Cells that are no bag item are passed over, and the loop ends at the first match, so one
        // stack is tapped even if the type fills several.
        if (cell != nullptr && cell->goods().m_type_id == typeId) good = cell;
    }
    if (good == nullptr) {
        ADD_FAILURE() << "no " << typeId << " on the stall's bag page";
        return nullptr;
    }
    driver.tap(*good);
    commerce::XStallUpSettingLayer* listing = nullptr;
    // The result is not tested here: when the time runs out, listing is still null and goes back
    // to the caller that way.
    driver.waitFor(
        [&] {
            listing = dynamic_cast<commerce::XStallUpSettingLayer*>(LayerManager::Instance()->panels().back().get());
            return listing != nullptr;
        },
        24, "the listing dialog");
    return listing;
}

// A failed ASSERT leaves this function but not the test that called it, so a caller that must not
// go on has to check for fatal failures.
void applyAndBeAccepted(Driver& driver, OtherPlayer& head, int familyId, const std::string& familyName,
                        bool fromTheRow) {
    family::XFamilyListLayer* list = nullptr;
    ASSERT_TRUE(driver.waitFor(
        [&] {
            list = dynamic_cast<family::XFamilyListLayer*>(LayerManager::Instance()->getDialogByTag(family::kTagList));
            // Exactly one family is expected, which is why row 0 can be taken as the head's family
            // below.
            return list != nullptr && list->held() && list->list()->size() == 1;
        },
        kReplyFrames, "the family list"));
    if (fromTheRow) {
        auto* row = dynamic_cast<family::XGroupItem*>(list->list()->getItem(0));
        ASSERT_NE(row, nullptr);
        driver.tap(*row);
        ASSERT_TRUE(list->applyButton()->isEnabled()) << "the apply button of the family's row";
        driver.tap(*list->applyButton());
    } else {
        list->searchField()->setString(familyName);
        // No apply button is pressed on this path; the search by name has to lead to the
        // application by itself.
        list->OnButtonClickSearch();
    }
    const int playerId = XRoleCache::Instance()->_role.m_base.m_role_id;
    // The two links are independent, so without this wait the list could be asked for before the
    // application has reached the server.
    head.next<proto::m_family_info_toc>();  // the head hears of the application
    proto::m_family_apply_info_tos waiting;
    waiting.m_family_id = familyId;
    head.send(waiting);
    const auto applies = head.next<proto::m_family_apply_info_toc>();
    ASSERT_EQ(applies.m_applies.size(), 1u);
    EXPECT_EQ(applies.m_applies[0].m_role_id, playerId);

    proto::m_family_apply_deal_tos accept;
    accept.m_role_id = playerId;
    accept.m_deal = 1;
    head.send(accept);
    ASSERT_TRUE(head.next<proto::m_family_apply_deal_toc>().m_succ);
    ASSERT_TRUE(driver.waitFor([&] { return XRoleCache::Instance()->_role.m_base.m_family_id == familyId; },
                               kReplyFrames, "the player's family"));
}

FriendshipAsked askFriendship(OtherPlayer& asked, const std::string& name) {
    nav::openFriends();
    auto* add = XAddFriend::create();
    add->push();
    add->nameBox()->setText(name);
    add->onButtonAdd();
    constexpr int kFriendRequest = 5;  // the letter kind of a friend request
    // Letter messages that are empty or begin with another kind are skipped, so an earlier mailbox
    // update is not taken for the request.
    const auto letters = asked.next<proto::m_letter_get_toc>(
        [](const auto& m) { return !m.m_letters.empty() && m.m_letters[0].m_kind == kFriendRequest; });
    // After a timeout next returns an empty message; the check avoids reading letter 0 of an empty
    // list and hands back a blank letter.
    return {add, letters.m_letters.empty() ? proto::p_letter_info{} : letters.m_letters[0]};
}

}  // namespace mirewood_test
