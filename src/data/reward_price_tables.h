#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_reader.h"

// Rewards and prices: the online-time reward steps ("xmllib/online_reward.xml"), the next-day login reward
// ("xmllib/tomorrow.xml"), the arena's rank rewards ("xmllib/dungeon_hslj.xml") and the silver an item sells for by
// its quality step ("xmllib/sell_price.xml").

namespace data {

struct XOnlineRewardData {
    int id = 0;
    int typeid_ = 0;  // item type of the reward ("typeid" in the file)
    int num = 0;
    int needtime = 0;
};

class XOnlineRewardXml {
public:
    static XOnlineRewardXml* Instance() {
        static XOnlineRewardXml table;
        return &table;
    }
    void loadXml();
    const XOnlineRewardData* getData(int id) const;
    const std::map<int, XOnlineRewardData>& all() const { return _steps; }

private:
    std::map<int, XOnlineRewardData> _steps;
};

struct XTomorrowData {
    int id = 0;
    XRewardEntry reward;
    std::string name;
    std::string desc;
};

class XTomorrowXml {
public:
    static XTomorrowXml* Instance() {
        static XTomorrowXml table;
        return &table;
    }
    void loadXml();

    /// Read directly: the screen shows the first two records.
    std::map<int, XTomorrowData> rewards;
};

struct XHSLJRewardData {
    int rank = 0;
    std::string pic;
    std::string desc;
    std::vector<XRewardEntry> reward;
};

class XHSLJRewardXml {
public:
    static XHSLJRewardXml* Instance() {
        static XHSLJRewardXml table;
        return &table;
    }
    virtual ~XHSLJRewardXml() = default;
    void loadXml();
    void clearXml() { _ranks.clear(); }
    /// Exactly that rank; no range search.
    const XHSLJRewardData* gethsljDatabyRank(int rank) const;
    const std::map<int, XHSLJRewardData>& all() const { return _ranks; }

private:
    std::map<int, XHSLJRewardData> _ranks;
};

struct XSellPriceKey {
    int quality = 0;
    int sub_quality = 0;
    auto operator<=>(const XSellPriceKey&) const = default;
};

struct XSellPriceData {
    int quality = 0;
    int sub_quality = 0;
    int sell_price = 0;
};

class XSellPriceXml {
public:
    static XSellPriceXml* Instance() {
        static XSellPriceXml table;
        return &table;
    }
    void loadXml();
    const XSellPriceData* GetPriceData(XSellPriceKey key) const;
    const std::map<XSellPriceKey, XSellPriceData>& all() const { return _prices; }

private:
    std::map<XSellPriceKey, XSellPriceData> _prices;
};

}  // namespace data
