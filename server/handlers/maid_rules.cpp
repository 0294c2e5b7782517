/*
 * Works out the result of each maid action on records the caller has loaded, and leaves saving and
 * payment to the caller. A rule makes its checks before it changes a record, so a refused call
 * leaves that record as it was. New maids, level-ups and washes share drawnLine() for their
 * values, and the randomness comes from the caller's Draw. A level-up runs levelUpPrice(), then
 * levelUpSucceeds(), then raiseLevel(); wash() fills a waiting list that keepWash() later moves
 * over the current lines. The tables load on the first MaidTables::get() and are shared behind one
 * mutex.
 */
#include "server/handlers/maid_rules.h"
#include "protocol/messages/maid_pet/p_nvpu_grid.h"
#include "protocol/messages/maid_pet/p_nvpu_pos.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_nvpu_exp.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <set>

namespace server::maids {

namespace {

// An empty string means that a rule went through, so none of these texts may be empty.
constexpr const char* kUnknownMaid = "No such maid.";
constexpr const char* kNoneLeft = "She has had all her interactions today.";
constexpr const char* kResting = "She is resting; come back later.";
constexpr const char* kHighest = "She has reached her highest level.";
constexpr const char* kNothingFed = "Put growth goods into the cells first.";
constexpr const char* kTooMuchFed = "Six cells hold six goods at most.";
constexpr const char* kBadLock = "Only her own lines can be locked, each once.";
constexpr const char* kAllLocked = "Leave at least one line unlocked.";
constexpr const char* kNothingToKeep = "There is no wash result to keep.";
constexpr const char* kNoGrid = "No such formation grid.";
constexpr const char* kGridClosed = "That formation grid is not open yet.";
constexpr const char* kBadPlace = "A grid has five places.";

std::mutex g_mutex;
std::unique_ptr<MaidTables> g_tables;

// The slot counts from 1 and must lie in 1 to kLines, as it indexes kLineTypes. The upper end is
// at least 1000: growth 0 gives exactly 1000, growth 2500 gives a value from 1000 to 2500.
proto::p_fu_hun_attr drawnLine(int slot, int growth, const Draw& draw) {
    proto::p_fu_hun_attr line;
    line.m_slot = slot;
    line.m_attr_type = kLineTypes[slot - 1];
    const int top = std::max(growth, 1000);
    line.m_attr_value = draw(1000, top);
    line.m_max_value = top;
    return line;
}

int growthOf(const proto::p_nvpu_info& maid, int slot) {
    for (const auto& exp : maid.m_exps) {
        if (exp.m_type == slot) return exp.m_exp;
    }
    // A slot without a growth entry counts as ungrown, so drawnLine() falls back to its minimum.
    return 0;
}

}  // namespace

const MaidTables& MaidTables::get() {
    std::lock_guard lock(g_mutex);
    if (!g_tables) {
        g_tables = std::make_unique<MaidTables>();
        g_tables->maids.loadXml();
        g_tables->levels.loadXml();
        g_tables->bands.loadXml();
        g_tables->grids.loadXml();
        g_tables->config.loadXml();
    }
    return *g_tables;
}

// Destroys the current tables, so a reference taken from get() earlier must not be used
// afterwards.
void MaidTables::reload() {
    {
        // The inner scope releases the lock before get() takes the same mutex, which is not
        // recursive; holding it would deadlock.
        std::lock_guard lock(g_mutex);
        g_tables.reset();
    }
    get();
}

int openLines(const MaidTables& tables, int levelId) {
    const auto* level = tables.levels.getData(levelId);
    return level ? std::clamp(level->quality, 0, kLines) : 0;
}

int growthCap(const MaidTables& tables, const data::XMaidData& maid, int levelId, int line) {
    const auto* level = tables.levels.getData(levelId);
    if (!level) return 0;
    const int factors[kLines] = {level->cz1, level->cz2, level->cz3, level->cz4, level->cz5};
    if (line < 1 || line > kLines) return 0;
    // The product is formed in 64 bits before the division, which drops the remainder: factor 333
    // with a bonus of 150 gives 49950 / 100 = 499.
    return static_cast<int>(static_cast<long long>(factors[line - 1]) * maid.staradd / 100);
}

proto::p_nvpu_info newMaid(const MaidTables& tables, int maidId, int uniqueId, const Draw& draw) {
    proto::p_nvpu_info maid;
    maid.m_id = uniqueId;
    maid.m_nvpu_id = maidId;
    maid.m_level = kFirstLevel;
    // All five growth entries exist from the start, even for lines still closed, because feed()
    // only raises entries it finds and adds none.
    for (int slot = 1; slot <= kLines; ++slot) {
        proto::p_nvpu_exp exp;
        exp.m_type = slot;
        maid.m_exps.push_back(exp);
    }
    for (int slot = 1; slot <= openLines(tables, kFirstLevel); ++slot) {
        maid.m_xilian_attrs.push_back(drawnLine(slot, 0, draw));
    }
    return maid;
}

std::string interact(const MaidTables& tables, proto::p_nvpu_info& maid, long long now) {
    const auto* record = tables.maids.getData(maid.m_nvpu_id);
    if (!record) return kUnknownMaid;
    if (maid.m_shenjiao_times >= record->maxtimes) return kNoneLeft;
    if (now < maid.m_next_shenjiao_time) return kResting;
    // A table value of 0 or less means no upper limit, so the limit becomes exactly what this
    // interaction would reach. With a limit of 1000, 980 rises to 1000 and not to 1010.
    const int most = record->maxfriendly > 0 ? record->maxfriendly : maid.m_friendly + kFriendlinessGain;
    maid.m_friendly = std::min(maid.m_friendly + kFriendlinessGain, most);
    ++maid.m_shenjiao_times;
    maid.m_next_shenjiao_time = static_cast<int>(now + kRestSeconds);
    return {};
}

void newDay(proto::p_nvpu_info& maid) {
    maid.m_shenjiao_times = 0;
}

std::string levelUpPrice(const MaidTables& tables, const proto::p_nvpu_info& maid, LevelUpPrice& price) {
    const auto* record = tables.maids.getData(maid.m_nvpu_id);
    const auto* level = tables.levels.getData(maid.m_level);
    if (!record || !level) return kUnknownMaid;
    // The highest level is the one whose successor has no row, so level ids must run without gaps.
    // The price is still untouched at this point.
    if (!tables.levels.getData(maid.m_level + 1)) return kHighest;
    price.itemType = level->costitem[0] != 0 ? level->costitem[0] : record->getid;
    price.itemCount = level->costitem[1];
    price.successItem = level->costsuccitem[0];
    price.successCount = level->costsuccitem[1];
    price.silver = level->costsilver;
    price.chance = level->succ;
    return {};
}

bool levelUpSucceeds(const LevelUpPrice& price, bool withSuccessItem, const Draw& draw) {
    if (withSuccessItem || price.chance >= kSureChance) return true;
    // The draw starts at 1, so a chance of 0 never succeeds and 2500 wins on 1 to 2500, a quarter
    // of the draws.
    return draw(1, kSureChance) <= price.chance;
}

void raiseLevel(const MaidTables& tables, proto::p_nvpu_info& maid, const Draw& draw) {
    ++maid.m_level;
    const int open = openLines(tables, maid.m_level);
    // Counts on the existing lines filling slots 1 to n: with two lines and three open, only slot
    // 3 is drawn. Lines already there keep their values, and a level that opens fewer removes
    // none.
    for (int slot = static_cast<int>(maid.m_xilian_attrs.size()) + 1; slot <= open; ++slot) {
        maid.m_xilian_attrs.push_back(drawnLine(slot, growthOf(maid, slot), draw));
    }
}

long long feedPrice(const std::vector<int>& unitQualities, int rate) {
    long long price = 0;
    for (const int quality : unitQualities) price += static_cast<long long>(quality) * rate;
    return price;
}

std::string feed(const MaidTables& tables, proto::p_nvpu_info& maid, const std::vector<int>& unitQualities) {
    const auto* record = tables.maids.getData(maid.m_nvpu_id);
    if (!record) return kUnknownMaid;
    if (unitQualities.empty()) return kNothingFed;
    if (unitQualities.size() > kFeedCells) return kTooMuchFed;
    long long gain = 0;
    // The gain is summed over the units and then given in full to each open line: qualities 2 and
    // 3 give 5 * 400 = 2000. A quality below 1 counts as 1.
    for (const int quality : unitQualities) gain += static_cast<long long>(std::max(quality, 1)) * kGrowthPerQuality;
    const int open = static_cast<int>(maid.m_xilian_attrs.size());
    for (auto& exp : maid.m_exps) {
        if (exp.m_type < 1 || exp.m_type > open) continue;
        const long long cap = growthCap(tables, *record, maid.m_level, exp.m_type);
        // Growth already above the cap stays where it is instead of being cut back. From 1500 with
        // a gain of 2000, a cap of 3000 gives 3000 and a cap of 1200 leaves 1500.
        exp.m_exp = static_cast<int>(std::min<long long>(exp.m_exp + gain, std::max<long long>(cap, exp.m_exp)));
    }
    return {};
}

long long washPrice(const MaidTables& tables, int locks) {
    return tables.config.maidWash.price(std::max(locks, 0));
}

std::string wash(proto::p_nvpu_info& maid, const std::vector<int>& locks, const Draw& draw) {
    std::set<int> locked;
    for (const int slot : locks) {
        const bool held = std::any_of(maid.m_xilian_attrs.begin(), maid.m_xilian_attrs.end(),
                                      [&](const auto& line) { return line.m_slot == slot; });
        // The insert fails for a slot already in the set, which is how a repeated lock is caught.
        if (!held || !locked.insert(slot).second) return kBadLock;
    }
    if (maid.m_xilian_attrs.empty() || locked.size() >= maid.m_xilian_attrs.size()) return kAllLocked;
    // Cleared only after the checks, so a refused wash keeps an earlier waiting result, while an
    // accepted one replaces it.
    maid.m_xilian_new_attrs.clear();
    for (const auto& line : maid.m_xilian_attrs) {
        if (locked.contains(line.m_slot)) {
            maid.m_xilian_new_attrs.push_back(line);
            continue;
        }
        auto drawn = drawnLine(line.m_slot, growthOf(maid, line.m_slot), draw);
        // A wash changes the value and its maximum but not the attribute type, so the type that
        // drawnLine() took from the table is overwritten.
        drawn.m_attr_type = line.m_attr_type;
        maid.m_xilian_new_attrs.push_back(drawn);
    }
    return {};
}

std::string keepWash(proto::p_nvpu_info& maid) {
    if (maid.m_xilian_new_attrs.empty()) return kNothingToKeep;
    maid.m_xilian_attrs = std::move(maid.m_xilian_new_attrs);
    // A moved-from vector has unspecified contents; clearing it ensures that a second keep is
    // refused.
    maid.m_xilian_new_attrs.clear();
    return {};
}

std::string gridOpen(const MaidTables& tables, int gridId, int roleLevel, int roleVip) {
    const auto* grid = tables.grids.getData(gridId);
    if (!grid) return kNoGrid;
    if (roleLevel < grid->level || roleVip < grid->vip) return kGridClosed;
    return {};
}

std::string place(const MaidTables& tables, std::vector<proto::p_nvpu_grid>& grids, int gridId, int position,
                  int maidId, int roleLevel, int roleVip) {
    if (auto refusal = gridOpen(tables, gridId, roleLevel, roleVip); !refusal.empty()) return refusal;
    if (position < 0 || position >= kLines) return kBadPlace;
    auto found = std::find_if(grids.begin(), grids.end(), [&](const auto& grid) { return grid.m_grid_id == gridId; });
    if (found == grids.end()) {
        proto::p_nvpu_grid grid;
        grid.m_grid_id = gridId;
        grids.push_back(grid);
        // Looked up again because push_back may have moved the elements and made the old iterator
        // invalid.
        found = grids.end() - 1;
    }
    auto& places = found->m_pos_list;
    // Removes both the maid standing at this position and the mover's earlier position in this
    // grid, so neither appears twice in it.
    std::erase_if(places, [&](const auto& p) { return p.m_pos == position || p.m_nvpu_id == maidId; });
    proto::p_nvpu_pos spot;
    spot.m_pos = position;
    spot.m_nvpu_id = maidId;
    places.push_back(spot);
    std::sort(places.begin(), places.end(), [](const auto& a, const auto& b) { return a.m_pos < b.m_pos; });
    // Sorting the grids comes last because it moves elements, after which found and places no
    // longer refer to the grid just edited.
    std::sort(grids.begin(), grids.end(), [](const auto& a, const auto& b) { return a.m_grid_id < b.m_grid_id; });
    return {};
}

bool unload(std::vector<proto::p_nvpu_grid>& grids, int maidId) {
    bool stood = false;
    for (auto& grid : grids) {
        // The erase stands left of the || so that it still runs on later grids once stood is true.
        stood = std::erase_if(grid.m_pos_list, [&](const auto& p) { return p.m_nvpu_id == maidId; }) > 0 || stood;
    }
    std::erase_if(grids, [](const auto& grid) { return grid.m_pos_list.empty(); });
    return stood;
}

}  // namespace server::maids
