#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_reader.h"

// The escort's values per role level and cart colour ("xmllib/yabiao.xml") and the VIP levels' extra counts and
// rewards ("xmllib/vip.xml").

namespace data {

struct XYaBiaoData {
    int level = 0;
    std::vector<int> biaoshi;  // escort NPCs; the second is where a running escort is handed in
    std::vector<int> reward;   // by cart colour, colour 1 first
    std::vector<int> exreward;
    std::vector<int> bjb_drop;
    std::vector<int> add_hp;
    int bjb_count = 0;
    int jb_count = 0;
    int yb_count = 0;
    int pricetype = 0;  // 1 silver, 2 gold
    int price = 0;

    /// The value of a list for a cart colour (from 1); 0 outside it.
    static int ofColour(const std::vector<int>& list, int colour) { return valueAt(list, colour - 1); }
};

class XYaBiaoXml {
public:
    static XYaBiaoXml* Instance() {
        static XYaBiaoXml table;
        return &table;
    }
    void loadXml();
    const XYaBiaoData* getYaBiaoData(int level) const;
    const std::map<int, XYaBiaoData>& all() const { return _levels; }

private:
    std::map<int, XYaBiaoData> _levels;
};

struct XVipData {
    int level = 0;
    int add_jhll_recount = 0;
    int add_hslj_count = 0;
    int max_gold = 0;
    std::string name;
    std::string desc;
    std::vector<XRewardEntry> reward;
    int add_jhqy_lhfd_count = 0;
    int add_jhqy_zngm_count = 0;
    int add_jhqy_zngmkn_count = 0;
    int add_jhqy_thcc_count = 0;
    int add_jhqy_thcckn_count = 0;
    int add_jhqy_llbk_count = 0;
    int add_jhqy_llbkkn_count = 0;
    int add_jhqy_wmyz1_count = 0;
    int add_jhqy_wmyz2_count = 0;
    int add_jhqy_wmyz3_count = 0;
};

class XVipXml {
public:
    static XVipXml* Instance() {
        static XVipXml table;
        return &table;
    }
    void loadXml();
    const XVipData* getQualityupData(int level) const;
    /// Walked in level order by the VIP reward list and the reward reminder.
    const std::map<int, XVipData>& all() const { return _levels; }

private:
    std::map<int, XVipData> _levels;
};

}  // namespace data
