#pragma once

#include <string>

#include "journeys/second_player.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "support/driver.h"

// Steps that journeys between two players share: the own stall's listing dialog for a good of the bag, a family
// application made from the open family list and accepted by the head, a bare game link, and a friend request asked
// by name.

class XAddFriend;
namespace commerce {
class XStallUpSettingLayer;
}

namespace mirewood_test {

/// With the own stall open on its bag page: taps the good of the type and waits for its listing dialog; null (and a
/// failure) when the good or the dialog is missing.
commerce::XStallUpSettingLayer* openListing(Driver& driver, int typeId);

/// With the family list open: finds the head's family by its name (or, `fromTheRow`, taps its row and the apply
/// button, which must be enabled), applies, and has the head see the application and accept it; the player then
/// belongs to the family.
void applyAndBeAccepted(Driver& driver, OtherPlayer& head, int familyId, const std::string& familyName,
                        bool fromTheRow = false);

/// A friendship asked for: the add-friend panel it was asked from, still open over the friends, and the friend
/// request letter that the other player received, for it to accept or refuse.
struct FriendshipAsked {
    XAddFriend* panel = nullptr;
    proto::p_letter_info letter;
};
/// Opens the friends and asks for the named player's friendship from the add-friend panel over them.
FriendshipAsked askFriendship(OtherPlayer& asked, const std::string& name);

}  // namespace mirewood_test
