#pragma once

// The maid card seam of the item use request: a card of a maid the role has not met yet brings her to the role.

namespace server {

struct Request;

/// Whether the item is the card of a maid that the role already has; false for an item that is no maid card.
bool ownsMaidOfCard(Request& r, int typeId);
/// Brings the maid of the card to the role (nothing for an item that is no maid card or a maid she has) and sends
/// the role's maids again.
void gainMaidOfCard(Request& r, int typeId);

}  // namespace server
