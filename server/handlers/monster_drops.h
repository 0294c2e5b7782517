#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "data/item_table.h"

// What monsters leave beside their money ("xmllib/monster_drop.xml", a table of the server's own): per monster type
// a number of draws and a weighted list of goods, one of which each draw gives.

namespace server {

struct DropEntry {
    int type_id = 0;  // 0: the draw gives nothing
    int amount = 0;
    int weight = 0;
};

struct MonsterDrop {
    int monster_id = 0;
    int draws = 0;
    std::vector<DropEntry> items;
};

class MonsterDropXml {
public:
    void loadXml();
    const MonsterDrop* getData(int monsterId) const;
    const std::map<int, MonsterDrop>& all() const { return _drops; }

private:
    std::map<int, MonsterDrop> _drops;
};

/// A goods type and how many of it.
using DroppedGoods = std::pair<int, int>;

/// The goods a kill of a role of that class leaves: each draw picks an entry by weight among those the class may
/// have (items the table doesn't know and equipment of another class are left out). `random(bound)` gives a number
/// in 0 .. bound - 1.
std::vector<DroppedGoods> drawDrops(const MonsterDrop& drop, int category, const data::XItemXml& items,
                                    const std::function<int(int)>& random);

}  // namespace server
