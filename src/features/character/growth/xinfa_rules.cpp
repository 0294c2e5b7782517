/*
 * Works out levels, totals, the pulse and the detail lines from the role's records and the art
 * table, without keeping any state. A record names a table row by id, and that row gives the type
 * and level; the trained amounts come from the record and the maxima from the row. xinfaLines and
 * isShowEffect both start from the art's highest recorded level and may look one level further.
 * The table has to be loaded before any of this is called.
 */
#include "features/character/growth/xinfa_rules.h"

#include <algorithm>

#include "data/item_table.h"
#include "data/xinfa_help_notice_tables.h"
#include "foundation/saturating.h"
#include "protocol/messages/growth/p_xin_fa_info.h"

namespace growth {

namespace {

const data::XXinfaData* row(int type, int level) {
    return data::XXinFaXml::Instance()->getData(data::XXinfaKey{type, level});
}

// The first record with that row id, or null. The pointer leads into the caller's vector and lasts
// no longer than its elements.
const proto::p_xin_fa_info* recordOf(const std::vector<proto::p_xin_fa_info>& records, int id) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const auto& r) { return r.m_xin_fa_id == id; });
    return found == records.end() ? nullptr : &*found;
}

// Cuts the fraction off, so 199 of 200 gives 99 and not 100. A maximum of 0 gives 0 instead of a
// division by zero.
int percentOf(int value, int max) {
    return max == 0 ? 0 : static_cast<int>(static_cast<float>(value) / static_cast<float>(max) * 100.0f);
}

}  // namespace

int xinfaLevel(int type, const std::vector<proto::p_xin_fa_info>& records) {
    // An art without a record counts as level 1, which lets an untrained art show its first row.
    int level = 1;
    for (const auto& record : records) {
        const auto* r = data::XXinFaXml::Instance()->getData(record.m_xin_fa_id);
        if (r && r->type == type) level = std::max(level, r->level);
    }
    return level;
}

int xinfaValue(const proto::p_xin_fa_info& record, int code) {
    switch (code) {
        case 1:
            return record.m_max_hp;
        case 5:
            return record.m_attack;
        case 7:
            return record.m_defense;
        case 9:
            return record.m_neigong_attack;
        case 11:
            return record.m_neigong_defense;
        default:
            return 0;
    }
}

int xinfaMax(const data::XXinfaData& r, int code) {
    switch (code) {
        case 1:
            return r.max_hp;
        case 5:
            return r.max_attack;
        case 7:
            return r.max_defence;
        case 9:
            return r.max_neigong;
        case 11:
            return r.max_neifang;
        default:
            return 0;
    }
}

// Takes every record of an unlocked art, lower levels included, and leaves out records whose id
// the table does not know. The order of the five sums is the one in which the page lays out its
// total lines.
std::array<int, 5> xinfaTotals(const std::vector<proto::p_xin_fa_info>& records, int roleLevel) {
    std::array<int, 5> totals{};
    for (int type = 1; type <= kXinfaArts; ++type) {
        const auto* first = row(type, 1);
        if (!first || roleLevel < first->pre_roleLevel) continue;
        for (const auto& record : records) {
            const auto* r = data::XXinFaXml::Instance()->getData(record.m_xin_fa_id);
            if (!r || r->type != type) continue;
            // Saturating, so very large values stop at the limit of int instead of overflowing.
            totals[0] = sat::add(totals[0], record.m_attack);
            totals[1] = sat::add(totals[1], record.m_defense);
            totals[2] = sat::add(totals[2], record.m_neigong_attack);
            totals[3] = sat::add(totals[3], record.m_neigong_defense);
            totals[4] = sat::add(totals[4], record.m_max_hp);
        }
    }
    return totals;
}

// First the records of the art are walked for its level, then the costs of that level's row are
// checked, and last whether anything is left to train.
bool isShowEffect(int index, const std::vector<proto::p_xin_fa_info>& records, const XinfaPurse& purse) {
    const int type = index + 1;
    const auto affords = [&](const data::XXinfaData& r) {
        // An item id missing from the item table counts as no item cost.
        return !data::XItemXml::Instance()->getData(r.cl_id) || (purse.held && purse.held(r.cl_id) >= r.cl_num);
    };
    int level = 1;
    for (const auto& record : records) {
        const auto* r = data::XXinFaXml::Instance()->getData(record.m_xin_fa_id);
        if (!r || r->type != type) continue;
        level = std::max(level, r->level);
        // For a finished record, training goes on at the next level, so that row has to exist and
        // its item cost has to be met.
        if (record.m_field7) {
            const auto* next = row(type, level + 1);
            if (!next || !affords(*next)) return false;
        }
    }
    const auto* current = row(type, level);
    if (!current || !data::XItemXml::Instance()->getData(current->cl_id)) return false;
    if (!purse.held || purse.held(current->cl_id) < current->cl_num || purse.silver < current->silver) return false;
    std::array<int, 3> percent{};
    // Without a record for the current row the percentages stay 0, so an untrained art whose costs
    // are met pulses.
    if (const auto* record = recordOf(records, current->id)) {
        for (std::size_t i = 0; i < current->attr_list.size() && i < 3; ++i) {
            const int code = current->attr_list[i];
            percent[i] = percentOf(xinfaValue(*record, code), xinfaMax(*current, code));
        }
    }
    // Since percentOf rounds down, 99 still means unfinished. With every line full, the pulse
    // depends on there being a next level.
    if (std::any_of(percent.begin(), percent.end(), [](int p) { return p <= 99; })) return true;
    return row(type, level + 1) != nullptr;
}

XinfaLines xinfaLines(int index, const std::vector<proto::p_xin_fa_info>& records) {
    XinfaLines lines;
    const int type = index + 1;
    const int level = xinfaLevel(type, records);
    lines.row = row(type, level);
    // Callers must check row: it is null when the table has no such level.
    if (!lines.row) return lines;
    if (const auto* record = recordOf(records, lines.row->id)) {
        for (std::size_t i = 0; i < lines.row->attr_list.size() && i < 3; ++i) {
            const int code = lines.row->attr_list[i];
            // The total starts as this level's own value; the lower levels are added at the end.
            lines.current[i] = lines.total[i] = xinfaValue(*record, code);
            lines.full[i] = xinfaMax(*lines.row, code);
            lines.percent[i] = percentOf(lines.current[i], lines.full[i]);
        }
        lines.finished = record->m_field7;
    }
    if (lines.finished) {
        if (const auto* next = row(type, level + 1)) {
            lines.row = next;
            // The new level starts empty. The total is cleared too, because the loop below adds
            // the maxima of the level just finished, which would otherwise count twice.
            lines.current = lines.total = lines.percent = {};
            for (std::size_t i = 0; i < next->attr_list.size() && i < 3; ++i) {
                lines.full[i] = xinfaMax(*next, next->attr_list[i]);
            }
        } else {
            lines.ended = true;
        }
    }
    // A special row is shown with full bars, whatever the record holds.
    if (lines.row->special) {
        lines.current = lines.total = lines.full;
        lines.percent = {100, 100, 100};
    }
    // Adds what the lower levels gave: on level 3 with 50 trained, and maxima of 100 and 200
    // below, the total is 350. Line i takes slot i of each lower row, so an art's rows need their
    // attributes in the same order. Special levels add nothing.
    for (int lv = 1; lv < lines.row->level; ++lv) {
        const auto* lower = row(type, lv);
        if (!lower || lower->special) continue;
        for (std::size_t i = 0; i < lower->attr_list.size() && i < 3; ++i) {
            lines.total[i] += xinfaMax(*lower, lower->attr_list[i]);
        }
    }
    return lines;
}

}  // namespace growth
