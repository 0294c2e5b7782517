/*
 * Pure rules for the adventure dungeons, with no state or messages. A dungeon's type gives its
 * kind, the kind and id give the VIP cap, and adventureEntries combines that cap with the counts
 * used and items held to decide what the dialog shows.
 */
#include "features/activities/dungeons/adventure_rules.h"

#include <algorithm>

#include "data/adventure_tables.h"
#include "data/escort_vip_tables.h"

namespace activities {

// Several types share one kind and so the same messages: 2 and 5 are both Needle. An unlisted type
// gives None.
XAdventureKind adventureKind(int type) {
    switch (type) {
        case 1:
            return XAdventureKind::InnerArt;
        case 2:
        case 5:
            return XAdventureKind::Needle;
        case 3:
        case 6:
        case 7:
        case 8:
            return XAdventureKind::Treasure;
        case 4:
            return XAdventureKind::Equipment;
        default:
            return XAdventureKind::None;
    }
}

// An id counts only under its own kind. The result -1 means no cap is defined, unlike 0, which is
// a cap allowing no extra entries.
int vipExtraCap(XAdventureKind kind, int dungeonId, const data::XVipData& vip) {
    switch (kind) {
        case XAdventureKind::InnerArt:
            if (dungeonId == 401) return vip.add_jhqy_lhfd_count;
            break;
        case XAdventureKind::Needle:
            if (dungeonId == 501) return vip.add_jhqy_zngm_count;
            if (dungeonId == 502) return vip.add_jhqy_zngmkn_count;
            break;
        case XAdventureKind::Treasure:
            if (dungeonId == 101) return vip.add_jhqy_thcc_count;
            if (dungeonId == 102) return vip.add_jhqy_thcckn_count;
            if (dungeonId == 201) return vip.add_jhqy_llbk_count;
            if (dungeonId == 202) return vip.add_jhqy_llbkkn_count;
            break;
        case XAdventureKind::Equipment:
            if (dungeonId == 301) return vip.add_jhqy_wmyz1_count;
            if (dungeonId == 302) return vip.add_jhqy_wmyz2_count;
            if (dungeonId == 303) return vip.add_jhqy_wmyz3_count;
            break;
        case XAdventureKind::None:
            break;
    }
    return -1;
}

XAdventureEntries adventureEntries(const data::XJHQYData& dungeon, int used, int extraUsed, int itemsHeld,
                                   const data::XVipData* vip) {
    XAdventureEntries entries;
    // A dungeon without an extra-entry item stays on free entries even when they are used up:
    // count 2 with 2 used gives 0 left.
    if (used < dungeon.count || dungeon.item_ext < 1) {
        entries.freeLeft = dungeon.count - used;
        return entries;
    }
    entries.showFree = false;
    if (vip == nullptr) return entries;
    const int cap = vipExtraCap(adventureKind(dungeon.type), dungeon.id, *vip);
    // Testing extraUsed against the cap first keeps the result from going negative. Cap 3, 1 used
    // and 5 items give min(5, 2) = 2.
    if (cap >= 0) entries.extraEntries = extraUsed >= cap ? 0 : std::min(itemsHeld, cap - extraUsed);
    entries.extraItems = itemsHeld;
    return entries;
}

}  // namespace activities
