/*
 * Loads a weighted drop list per monster and turns a kill into goods. Loading drops entries
 * without positive weight and raises a negative draw count to zero. drawDrops first filters a list
 * for one class and sums what is left, then makes its draws against that sum.
 */
#include "server/handlers/monster_drops.h"

#include <algorithm>

#include "data/table_reader.h"

namespace server {

namespace {

MonsterDrop readDrop(const data::XmlRow& row) {
    MonsterDrop drop{.monster_id = row.integer("monster_id"), .draws = std::max(0, row.integer("draws"))};
    for (const auto& [typeId, amount, weight] : row.entries<DropEntry, 3>("items")) {
        if (weight > 0) drop.items.push_back({typeId, amount, weight});
    }
    return drop;
}

// An empty category list or one holding 0 fits every class.
bool forClass(const data::XItemData& item, int category) {
    const auto& classes = item.category;
    return classes.empty() || std::find(classes.begin(), classes.end(), 0) != classes.end() ||
           std::find(classes.begin(), classes.end(), category) != classes.end();
}

}  // namespace

void MonsterDropXml::loadXml() {
    data::loadMap(_drops, {"monster_drop.xml", "drop"}, readDrop, &MonsterDrop::monster_id);
}

const MonsterDrop* MonsterDropXml::getData(int monsterId) const {
    return data::findIn(_drops, monsterId);
}

std::vector<DroppedGoods> drawDrops(const MonsterDrop& drop, int category, const data::XItemXml& items,
                                    const std::function<int(int)>& random) {
    std::vector<DropEntry> open;
    int total = 0;
    for (const auto& entry : drop.items) {
        // Blank entries skip the item checks, so their weight still counts towards an empty draw.
        if (entry.type_id != 0) {
            const auto* item = items.getData(entry.type_id);
            if (!item || entry.amount <= 0 || !forClass(*item, category)) continue;
        }
        open.push_back(entry);
        total += entry.weight;
    }
    std::vector<DroppedGoods> out;
    if (total <= 0) return out;
    for (int draw = 0; draw < drop.draws; ++draw) {
        int at = random(total);
        // Walks the weights, subtracting each one passed: with weights 30 and 70, a roll of 45
        // passes the first, leaving 15, and hits the second.
        const auto hit = std::find_if(open.begin(), open.end(), [&at](const DropEntry& e) {
            if (at < e.weight) return true;
            at -= e.weight;
            return false;
        });
        if (hit == open.end() || hit->type_id == 0) continue;
        out.emplace_back(hit->type_id, hit->amount);
    }
    return out;
}

}  // namespace server
