/*
 * Turns the rows of the escort and VIP files into records kept by level, and finds a record again
 * by that level.
 */
#include "data/escort_vip_tables.h"

namespace data {

namespace {

XYaBiaoData readEscort(const XmlRow& row) {
    // The five lists are stored as read, without comparing their lengths; XYaBiaoData::ofColour
    // picks an entry, so colour 2 reads index 1.
    return {.level = row.integer("level"),
            .biaoshi = row.integers("biaoshi"),
            .reward = row.integers("reward"),
            .exreward = row.integers("exreward"),
            .bjb_drop = row.integers("bjb_drop"),
            .add_hp = row.integers("add_hp"),
            .bjb_count = row.integer("bjb_count"),
            .jb_count = row.integer("jb_count"),
            .yb_count = row.integer("yb_count"),
            .pricetype = row.integer("pricetype"),
            .price = row.integer("price")};
}

XVipData readVip(const XmlRow& row) {
    // A new count needs both a field in XVipData and a line here, in the same order; without the
    // line it compiles and stays 0.
    return {.level = row.integer("level"),
            .add_jhll_recount = row.integer("add_jhll_recount"),
            .add_hslj_count = row.integer("add_hslj_count"),
            .max_gold = row.integer("max_gold"),
            .name = row.text("name"),
            .desc = row.text("desc"),
            .reward = row.rewards("reward"),
            .add_jhqy_lhfd_count = row.integer("add_jhqy_lhfd_count"),
            .add_jhqy_zngm_count = row.integer("add_jhqy_zngm_count"),
            .add_jhqy_zngmkn_count = row.integer("add_jhqy_zngmkn_count"),
            .add_jhqy_thcc_count = row.integer("add_jhqy_thcc_count"),
            .add_jhqy_thcckn_count = row.integer("add_jhqy_thcckn_count"),
            .add_jhqy_llbk_count = row.integer("add_jhqy_llbk_count"),
            .add_jhqy_llbkkn_count = row.integer("add_jhqy_llbkkn_count"),
            .add_jhqy_wmyz1_count = row.integer("add_jhqy_wmyz1_count"),
            .add_jhqy_wmyz2_count = row.integer("add_jhqy_wmyz2_count"),
            .add_jhqy_wmyz3_count = row.integer("add_jhqy_wmyz3_count")};
}

}  // namespace

void XYaBiaoXml::loadXml() {
    // The member pointer names the field that becomes the map key, so the record's own level and
    // its key agree.
    loadMap(_levels, {"yabiao.xml", "yabiao"}, readEscort, &XYaBiaoData::level);
}

const XYaBiaoData* XYaBiaoXml::getYaBiaoData(int level) const {
    return findIn(_levels, level);
}

void XVipXml::loadXml() {
    loadMap(_levels, {"vip.xml", "vip"}, readVip, &XVipData::level);
}

// Despite its name this looks up a VIP level, not a quality step.
const XVipData* XVipXml::getQualityupData(int level) const {
    return findIn(_levels, level);
}

}  // namespace data
