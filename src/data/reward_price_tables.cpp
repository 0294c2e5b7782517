/*
 * Loads four independent tables of rewards and prices, keyed by id, by rank or by a pair of
 * quality steps. Three of them keep their map private and answer lookups of an exact key; the
 * next-day rewards are a public map that callers read directly.
 */
#include "data/reward_price_tables.h"

namespace data {

void XOnlineRewardXml::loadXml() {
    loadMap(
        _steps, {"online_reward.xml", "online"},
        [](const XmlRow& row) {
            // The member is typeid_ because typeid is a C++ keyword; the attribute in the file has
            // no underscore.
            return XOnlineRewardData{row.integer("id"), row.integer("typeid"), row.integer("num"),
                                     row.integer("needtime")};
        },
        &XOnlineRewardData::id);
}

const XOnlineRewardData* XOnlineRewardXml::getData(int id) const {
    return findIn(_steps, id);
}

void XTomorrowXml::loadXml() {
    loadMap(
        rewards, {"tomorrow.xml", "reward"},
        [](const XmlRow& row) {
            // This record holds a single reward, built from four numbers in the member order of
            // XRewardEntry. The rank table below holds a list of them instead.
            const auto reward = row.values<4>("reward");
            return XTomorrowData{
                row.integer("id"), {reward[0], reward[1], reward[2], reward[3]}, row.text("name"), row.text("desc")};
        },
        &XTomorrowData::id);
}

void XHSLJRewardXml::loadXml() {
    loadMap(
        _ranks, {"dungeon_hslj.xml", "hslj"},
        [](const XmlRow& row) {
            return XHSLJRewardData{row.integer("rank"), row.text("pic"), row.text("desc"), row.rewards("reward")};
        },
        &XHSLJRewardData::rank);
}

const XHSLJRewardData* XHSLJRewardXml::gethsljDatabyRank(int rank) const {
    return findIn(_ranks, rank);
}

void XSellPriceXml::loadXml() {
    loadMap(
        _prices, {"sell_price.xml", "price"},
        [](const XmlRow& row) {
            return XSellPriceData{row.integer("quality"), row.integer("sub_quality"), row.integer("sell_price")};
        },
        [](const XSellPriceData& data) {
            // Ordering is by quality, then sub_quality: {2, 9} comes before {3, 0}.
            return XSellPriceKey{data.quality, data.sub_quality};
        });
}

const XSellPriceData* XSellPriceXml::GetPriceData(XSellPriceKey key) const {
    return findIn(_prices, key);
}

}  // namespace data
