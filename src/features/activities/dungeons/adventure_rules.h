#pragma once

#include <string>

// The rules of the adventure dungeons, apart from their screens: the message family of a dungeon kind, the VIP cap
// of extra entries of a dungeon and the entries line of the detail dialog.

namespace data {
struct XJHQYData;
struct XVipData;
}  // namespace data

namespace activities {

/// The message families of the adventure dungeon kinds.
enum class XAdventureKind { None, InnerArt, Needle, Treasure, Equipment };

/// 1 inner art; 2, 5 needles; 3, 6, 7, 8 treasure; 4 equipment; others none.
XAdventureKind adventureKind(int type);

/// The VIP row's cap of extra entries of a dungeon of that kind; -1 for an id the kind doesn't list.
int vipExtraCap(XAdventureKind kind, int dungeonId, const data::XVipData& vip);

/// What the detail dialog reads from a panel reply.
struct XAdventureEntries {
    /// Entries still free today, shown while the free entries last or the dungeon has no extra item.
    int freeLeft = 0;
    bool showFree = true;
    /// Extra entries possible now, and the extra items in the bag (-1 while free entries are left).
    int extraEntries = 0;
    int extraItems = -1;
};

/// The entries of a dungeon from the entries and extra entries used today, the extra items held and the VIP row
/// (null: none for the role's level).
XAdventureEntries adventureEntries(const data::XJHQYData& dungeon, int used, int extraUsed, int itemsHeld,
                                   const data::XVipData* vip);

}  // namespace activities
