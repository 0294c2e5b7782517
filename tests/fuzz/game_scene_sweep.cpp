// Every server message the client reads, handed to the assembled game in play with each of its fields in turn at
// an extreme: the int limits, 0 and -1, huge, negative and NaN floats, empty and over-long lists and texts, invalid
// UTF-8, ".." and absolute paths. The other fields hold plain values (1, "a", lists of one), so that the extreme
// reaches the code behind the checks a handler makes first. The messages that screens read are then swept again with
// each such screen opened after the message, sent plain values of all it reads and then the message once more while
// it is open, so that the screens' own reading of the numbers is reached too. The screens that list rows are sent
// only their long lists (the first pass has had the other extremes), a list of the message's records 100,000 entries
// long, each with a first number of its own, so that a screen that builds a row an entry is seen to. A screen whose
// requests have replies that change its rows (a purchase, a level-up, an interaction) is sent them too, plain, after
// the extreme, so that they meet the extreme rows: a number that a reply adds to or that bounds a loop is reached.
// Nothing may crash, overflow or stall: the sanitizers end the run at the first fault, and a message whose handler and
// frame take more processor time than the limit (MIREWOOD_SWEEP_SECONDS, 10 by default; processor time, so that a
// loaded machine does not count) is named and fails the sweep. A name on the command line sweeps only the messages (and
// the screens) whose names hold it; `--from NAME` starts at that message; `--shard K/N` sweeps the K-th (0 to N - 1) of
// N shares of even cost, so that N processes share the catalogue; MIREWOOD_SWEEP_VERBOSE names each message with the
// seconds its sweep took. The shares are dealt by the seconds that tests/fuzz/sweep_costs.txt gives each message (and
// screen), the costliest first, each to the share with the least so far; a message that the file lacks counts as
// kUnmeasuredCost. MIREWOOD_SWEEP_COSTS=FILE writes the processor seconds of this run's messages to FILE in that form,
// to measure them afresh: `MIREWOOD_SWEEP_COSTS=FILE game_scene_sweep`, then FILE over the old table.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "features/activities/dungeons/dungeon_hub.h"
#include "features/activities/welfare/welfare_rules.h"
#include "features/commerce/shop/shop_open.h"
#include "features/commerce/shop/shop_rules.h"
#include "features/family/family/family_build.h"
#include "features/family/family/family_members.h"
#include "features/family/family/family_rules.h"
#include "features/social/mail/mail_cache.h"
#include "fuzz/game_scene.h"
#include "game/navigation.h"
#include "hud/frame/relive_panels.h"
#include "net/message_factory.h"
#include "net/receive_queue.h"
#include "platform/engine/caches.h"
#include "platform/engine/texture.h"
#include "protocol/class_table.h"
#include "protocol/messages/shop/m_shop_all_goods_toc.h"
#include "protocol/messages/shop/m_shop_buy_toc.h"
#include "protocol/messages/shop/p_shop_goods_info.h"
#include "ui/layer_manager.h"

namespace {

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr std::size_t kLongList = 100000;
// A long list of records in the catalogue's sweep; on a screen that lists rows, as long as the plain lists.
constexpr std::size_t kLongRecordList = 5000;
constexpr std::size_t kLongScreenList = kLongList;
constexpr int kDeepest = 4;

const int kInts[] = {kIntMax, kIntMin, 0, -1};
const double kDoubles[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN()};
const std::string kTexts[] = {std::string(), std::string(65536, 'w'), "\xff\xfe\xc3(\xe2\x82", "../../../../etc/passwd",
                              "/etc/passwd"};

/// Fills a message with plain values, except for the field numbered `target` (in visiting order, nested records
/// and the first element of each list included), which takes its extreme numbered `variant`. Counts the fields.
class EdgeFiller final : public proto::FieldVisitor {
public:
    EdgeFiller(int target, int variant, std::size_t longRecords = kLongRecordList)
        : _target(target), _variant(variant), _longRecords(longRecords) {}

    /// The fields visited, and the variants the target field has (0 once past all of them).
    int fields() const { return _field; }
    int variants() const { return _variants; }
    /// Whether the target field is a list, whose variant 1 is the long one; whether it is a number.
    bool targetIsList() const { return _targetList; }
    bool targetIsNumber() const { return _targetNumber; }

    void field(int, int& v) override {
        v = 1;
        if (hitNumber(std::size(kInts))) v = kInts[_variant];
    }
    void field(int, bool& v) override {
        v = true;
        if (hit(1)) v = false;
    }
    void field(int, double& v) override {
        v = 1;
        if (hitNumber(std::size(kDoubles))) v = kDoubles[_variant];
    }
    void field(int, std::string& v) override {
        v = "a";
        if (hit(std::size(kTexts))) v = kTexts[_variant];
    }
    void field(int, std::vector<int>& v) override {
        v = {1};
        if (!hitList(2 + std::size(kInts))) return;
        if (_variant == 0) v.clear();
        if (_variant == 1) v.assign(kLongList, 1);
        if (_variant >= 2) v = {kInts[_variant - 2]};
    }
    void field(int, std::vector<bool>& v) override {
        v = {true};
        if (!hitList(2)) return;
        if (_variant == 0) v.clear();
        if (_variant == 1) v.assign(kLongList, true);
    }
    void field(int, std::vector<std::string>& v) override {
        v = {"a"};
        if (!hitList(2 + std::size(kTexts))) return;
        if (_variant == 0) v.clear();
        if (_variant == 1) v.assign(kLongList, "a");
        if (_variant >= 2) v = {kTexts[_variant - 2]};
    }
    void record(int, proto::RecordRef r) override {
        ++_depth;
        if (_depth <= kDeepest) r.visit(r.object, *this);
        --_depth;
    }
    void records(int, proto::RecordListRef r) override {
        if (_depth >= kDeepest) return;
        const bool mine = hitList(2);
        if (mine && _variant == 0) return;
        record(0, r.append(r.list));
        if (!mine || _variant != 1) return;
        // The first element is filled; the copies come out plain, as a long list from the server would.
        // On a screen that lists rows, a list of the message itself (its rows) is as long as the plain lists,
        // and each copy takes a number of its own in its first int (mostly its id), so that a cache keyed by it keeps
        // every row rather than one; a list inside a record stays at the catalogue's length.
        const bool rows = _longRecords == kLongScreenList && _depth == 0;
        const std::size_t count = rows ? _longRecords : kLongRecordList;
        r.reserve(r.list, count);
        for (std::size_t i = 1; i < count; ++i) {
            PlainFiller plain(rows ? static_cast<int>(i) + 1 : 1);
            auto element = r.append(r.list);
            element.visit(element.object, plain);
        }
    }

private:
    // The plain values of the copies in a long list of records.
    class PlainFiller final : public proto::FieldVisitor {
    public:
        explicit PlainFiller(int first = 1) : _first(first) {}

        void field(int, int& v) override {
            v = _first;
            _first = 1;
        }
        void field(int, bool& v) override { v = true; }
        void field(int, double& v) override { v = 1; }
        void field(int, std::string& v) override { v = "a"; }
        void field(int, std::vector<int>& v) override { v = {1}; }
        void field(int, std::vector<bool>& v) override { v = {true}; }
        void field(int, std::vector<std::string>& v) override { v = {"a"}; }
        void record(int, proto::RecordRef r) override {
            if (++_depth <= kDeepest) r.visit(r.object, *this);
            --_depth;
        }
        void records(int, proto::RecordListRef r) override {
            if (_depth < kDeepest) record(0, r.append(r.list));
        }

    private:
        int _first;
        int _depth = 0;
    };

    // Whether this field is the target; counts it, and notes how many variants it has.
    bool hit(std::size_t variants) {
        const bool target = _field++ == _target;
        if (target) _variants = static_cast<int>(variants);
        return target;
    }
    bool hitList(std::size_t variants) {
        const bool target = hit(variants);
        _targetList = _targetList || target;
        return target;
    }
    bool hitNumber(std::size_t variants) {
        const bool target = hit(variants);
        _targetNumber = _targetNumber || target;
        return target;
    }

    int _target;
    int _variant;
    std::size_t _longRecords;
    int _field = 0;
    int _variants = 0;
    bool _targetList = false;
    bool _targetNumber = false;
    int _depth = 0;
};

/// A screen that reads what the server sends: how it is opened, and the messages it reads, from its cache or while
/// it is open.
struct Screen {
    std::string name;
    std::function<void()> open;
    std::vector<std::string> messages;
    /// Only the long lists, for a screen that lists rows: the catalogue's pass has swept the other extremes.
    bool longListsOnly = false;
    /// The replies to the screen's requests, sent plain after the extreme, so that they name the rows it left (the
    /// plain ids are those of the lists' first rows).
    std::vector<std::string> replies = {};
    /// Only the numbers, for a page of one goods, which reads the goods' numbers: the catalogue's pass and the bag's
    /// screens have had its texts and lists.
    bool numbersOnly = false;
    /// Gives each message sent to the screen the ids the screen keeps its rows by, where they are fixed (a shop's).
    std::function<void(nudol::Message&)> aim = [](nudol::Message&) {};
};

// The mall keeps the rows of its own shop only.
void aimAtTheMall(nudol::Message& message) {
    if (auto* list = dynamic_cast<proto::m_shop_all_goods_toc*>(&message)) {
        list->m_shop_id = commerce::kShopMall;
        for (auto& row : list->m_goods) row.m_shop_id = commerce::kShopMall;
    }
    if (auto* bought = dynamic_cast<proto::m_shop_buy_toc*>(&message)) bought->m_shop_id = commerce::kShopMall;
}

const std::vector<std::string> kFamilyMessages = {"m_family_info_toc", "m_family_apply_info_toc",
                                                  "m_family_event_list_toc", "m_family_member_change_toc"};
const std::vector<std::string> kCountryMessages = {"m_faction_info_toc", "m_faction_cabinet_change_toc",
                                                   "m_faction_appointed_toc"};

// The messages of a screen that also reads the own role's country.
std::vector<std::string> withOwnCountry(std::vector<std::string> messages) {
    messages.push_back("m_faction_single_change_toc");
    return messages;
}

std::vector<Screen> screens() {
    std::vector<Screen> list = {
        {"online reward",
         [] { nav::openActivity(activities::kActivityOnlineReward); },
         {"m_system_reward_online_reward_panel_toc", "m_system_reward_online_reward_toc"}},
        {"daily", [] { nav::openDaily(); }, {"m_huo_yue_task_panel_toc", "m_huo_yue_task_reward_toc"}},
        {"family list", [] { nav::openFamilyList(); }, {"m_family_list_toc"}},
        {"country overview", [] { nav::openCountry(1, 0); }, withOwnCountry(kCountryMessages)},
        {"country activities", [] { nav::openCountry(2, 0); }, kCountryMessages},
        {"adventure dungeons", [] { nav::openDungeonHub(1); }, {"m_jh_fb_panel_toc"}},
        {"arena",
         [] { nav::openDungeonHub(2); },
         {"m_jingji_info_toc", "m_jingji_update_toc", "m_jingji_buy_times_toc", "m_jingji_level_toc",
          "m_jingji_cur_reward_toc"}},
        {"relive", [] { showRelivePanel(1, 1, 1, "a"); }, {"m_login_role_toc"}},
        {"meditation", [] { nav::openRoleBoost(3); }, {"m_zazen_info_toc"}},
        // The pages of one needle or goods, and the screens whose replies change the rows of their lists.
        {.name = "needle level-up",
         .open = [] { game_scene::openNeedleLevelUp(1); },
         .messages = {"m_jingmai_jinzhen_update_toc"},
         .replies = {"m_jingmai_jinzhen_level_up_toc", "m_jingmai_jinzhen_quality_toc"}},
        {.name = "boost level-up",
         .open = [] { game_scene::openBoostLevelUp(1); },
         .messages = {"m_goods_update_toc"},
         .replies = {"m_equip_level_up_toc"},
         .numbersOnly = true},
        {.name = "quality route",
         .open = [] { game_scene::openQualityRoute(1); },
         .messages = {"m_goods_update_toc"},
         .numbersOnly = true},
        {.name = "maids",
         .open = [] { nav::openMaids(); },
         .messages = {"m_nvpu_info_toc"},
         .replies = {"m_nvpu_akey_shenjiao_toc"}},
        {.name = "mall purchases",
         .open = [] { nav::openShop(commerce::kPageMall); },
         .messages = {"m_shop_all_goods_toc", "m_shop_buy_toc"},
         .replies = {"m_shop_buy_toc"},
         .aim = aimAtTheMall},
        {.name = "family building",
         .open =
             [] {
                 if (auto* build = family::XFamilyBuildLayer::create()) build->push();
             },
         .messages = kFamilyMessages,
         .replies = {"m_family_build_level_up_toc"}},
    };
    // The screens that list what the server sends, a row or a cell each, with lists of 100,000 entries.
    const std::vector<Screen> lists = {
        {"mail box", [] { nav::openMail(kMailSystem); }, {"m_letter_get_toc"}},
        {"friends", [] { nav::openFriends(); }, {"m_friend_list_toc", "m_chat_in_pairs_toc"}},
        {"rankings", [] { nav::openRank(); }, {"m_ranking_get_rank_toc"}},
        {"mall", [] { nav::openShop(commerce::kPageMall); }, {"m_shop_all_goods_toc"}},
        {"mystery shop", [] { nav::openMysteryShop(); }, {"m_shop_all_goods_toc"}},
        {"own stall",
         [] { nav::openOwnStall(); },
         {"m_role_stall_request_toc", "m_role_stall_update_toc", "m_role_stall_history_toc"}},
        {"a stall's goods", [] { nav::openOtherStall(1, "a"); }, {"m_role_stall_guangtan_toc"}},
        {"team", [] { nav::openTeam(); }, {"m_team_query_toc", "m_team_auto_list_toc", "m_team_apply_toc"}},
        {"chat", [] { nav::openChat(); }, {"m_chat_in_channel_toc"}},
        {"family records", [] { nav::openFamily(family::kPageRecords, 0); }, {"m_family_event_list_toc"}},
        {"family shop", [] { nav::openFamily(family::kPageShop, 0); }, {"m_shop_all_goods_toc"}},
        {"world boss", [] { nav::openDungeonHub(activities::kPageWorldBoss); }, {"m_ranking_get_rank_toc"}},
        {"drops", [] { nav::openDropList(); }, {"m_map_dropthing_enter_toc"}},
        {"titles", [] { nav::openTitles(); }, {"m_title_info_toc"}},
        {"bag", [] { nav::openBag(); }, {"m_bag_update_toc", "m_goods_update_toc"}},
        {"depot", [] { nav::openDepot(); }, {"m_depot_info_toc"}},
    };
    for (auto screen : lists) {
        screen.longListsOnly = true;
        list.push_back(std::move(screen));
    }
    // The pages that name posts, careers and countries by the numbers of the family record.
    list.push_back({"family info", [] { nav::openFamily(family::kPageInfo, 0); }, kFamilyMessages});
    for (const int page : {family::kPageMembers, family::kPageApplies}) {
        list.push_back({"family members page " + std::to_string(page),
                        [page] {
                            if (auto* members = family::XFamilyMemberLayer::create()) {
                                members->push();
                                members->setChild(page);
                            }
                        },
                        kFamilyMessages});
    }
    return list;
}

/// What a message, or a message on a screen, is called in the table of costs.
std::string jobName(const std::string& message, const Screen* screen) {
    return screen != nullptr ? message + " on the screen " + screen->name : message;
}

/// The seconds a message counts as when the table of costs lacks it: about what most messages take.
constexpr double kUnmeasuredCost = 0.2;

/// The table of costs: lines of seconds, a space and a job's name.
std::map<std::string, double> readCosts(const char* path) {
    std::map<std::string, double> costs;
    std::ifstream file(path);
    double seconds = 0;
    std::string name;
    while (file >> seconds && std::getline(file >> std::ws, name)) costs[name] = seconds;
    return costs;
}

/// Deals the jobs to `shards` shares of even cost, the costliest first to the share with the least so far; every
/// process deals the same, so that each sweeps its own share.
std::vector<std::size_t> dealShares(const std::vector<std::string>& names, std::size_t shards) {
    const auto costs = readCosts(MIREWOOD_SWEEP_COSTS);
    std::vector<double> cost(names.size(), kUnmeasuredCost);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (const auto found = costs.find(names[i]); found != costs.end()) cost[i] = found->second;
    }
    std::vector<std::size_t> order(names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cost[a] > cost[b]; });
    std::vector<double> load(shards, 0.0);
    std::vector<std::size_t> share(names.size(), 0);
    for (const std::size_t job : order) {
        const auto least = std::min_element(load.begin(), load.end()) - load.begin();
        share[job] = static_cast<std::size_t>(least);
        load[static_cast<std::size_t>(least)] += cost[job];
    }
    return share;
}

}  // namespace

int main(int argc, char** argv) {
    std::string only;
    std::string from;
    std::size_t shard = 0;
    std::size_t shards = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--from" && i + 1 < argc) {
            from = argv[++i];
        } else if (std::string(argv[i]) == "--shard" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%zu/%zu", &shard, &shards) != 2 || shards == 0 || shard >= shards) {
                std::fprintf(stderr, "sweep: --shard K/N with K below N\n");
                return 2;
            }
        } else {
            only = argv[i];
        }
    }
    const bool verbose = std::getenv("MIREWOOD_SWEEP_VERBOSE") != nullptr;
    const char* framesText = std::getenv("MIREWOOD_SWEEP_FRAMES");
    const int frames = framesText ? std::atoi(framesText) : 1;
    const char* limitText = std::getenv("MIREWOOD_SWEEP_SECONDS");
    const double limit = limitText ? std::strtod(limitText, nullptr) : 10.0;
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();

    auto& g = game_scene::game();
    // Every message runs a frame of logic; every eighth frame is drawn too, which is where most of the time goes.
    engine::Director::getInstance()->setDrawInterval(8);
    // The panels' backgrounds and frames stay decoded from one opening to the next, as while a player goes from
    // screen to screen: the sweep weighs how the screens take the numbers, not the decoding of their pictures.
    std::vector<engine::Ptr<engine::Texture2D>> dressing;
    for (const char* picture : {"data/commonui/screenfull.png", "data/commonui/frame3.png",
                                "data/commonui/screenhalf.png", "data/commonui/frame12.png"}) {
        if (auto* texture = engine::TextureCache::getInstance()->addImage(picture)) dressing.emplace_back(texture);
    }
    g.enterMapIfGone();
    // The catalogue first, then each screen with each of its messages.
    struct Job {
        std::string name;
        const Screen* screen;
    };
    const auto withScreens = screens();
    std::vector<Job> jobs;
    for (const auto& name : g.names) jobs.push_back({name, nullptr});
    std::vector<Job> onScreen;
    for (const auto& screen : withScreens) {
        for (const auto& name : screen.messages) onScreen.push_back({name, &screen});
    }
    // By message, so that the screens that read one message are shared among the processes.
    std::stable_sort(onScreen.begin(), onScreen.end(), [](const Job& a, const Job& b) { return a.name < b.name; });
    jobs.insert(jobs.end(), onScreen.begin(), onScreen.end());
    std::vector<std::string> jobNames;
    for (const auto& job : jobs) jobNames.push_back(jobName(job.name, job.screen));
    const auto shares = dealShares(jobNames, shards);
    std::FILE* costsOut = nullptr;
    if (const char* path = std::getenv("MIREWOOD_SWEEP_COSTS"); path && *path) costsOut = std::fopen(path, "w");
    std::size_t messages = 0;
    std::size_t classes = 0;
    std::size_t onScreens = 0;
    std::size_t slow = 0;
    for (std::size_t index = 0; index < jobs.size(); ++index) {
        const auto& [name, screen] = jobs[index];
        if (shares[index] != shard) continue;
        if (!from.empty()) {
            if (name != from) continue;
            from.clear();
        }
        if (!only.empty() && name.find(only) == std::string::npos &&
            (screen == nullptr || screen->name.find(only) == std::string::npos))
            continue;
        const auto* info = proto::findClass(name);
        if (info == nullptr) {
            std::fprintf(stderr, "sweep: no message %s in the catalogue\n", name.c_str());
            return 2;
        }
        ++(screen ? onScreens : classes);
        const auto classBegan = Clock::now();
        const std::clock_t classProcessor = std::clock();
        for (int target = 0;; ++target) {
            int variants = 0;
            for (int variant = 0; variant == 0 || variant < variants; ++variant) {
                const boost::intrusive_ptr<nudol::Message> message(proto::g_factory_create(name));
                EdgeFiller filler(target, variant,
                                  screen != nullptr && screen->longListsOnly ? kLongScreenList : kLongRecordList);
                info->visit(*message, filler);
                variants = filler.variants();
                if (variants == 0) break;
                if (screen != nullptr) screen->aim(*message);
                if (screen != nullptr && screen->longListsOnly && !(filler.targetIsList() && variant == 1)) continue;
                if (screen != nullptr && screen->numbersOnly && !filler.targetIsNumber()) continue;
                const std::clock_t start = std::clock();
                proto::g_dispatch_msg(message.get());
                game_scene::Game::step(frames);
                if (screen != nullptr) {
                    screen->open();
                    game_scene::Game::step(frames);
                    // The screen first holds plain values of all it reads, then takes the extreme once more.
                    const auto sendPlain = [screen](const std::string& name) {
                        const boost::intrusive_ptr<nudol::Message> plain(proto::g_factory_create(name));
                        EdgeFiller none(-1, 0);
                        proto::findClass(name)->visit(*plain, none);
                        screen->aim(*plain);
                        proto::g_dispatch_msg(plain.get());
                    };
                    for (const auto& other : screen->messages) sendPlain(other);
                    proto::g_dispatch_msg(message.get());
                    for (const auto& reply : screen->replies) sendPlain(reply);
                    game_scene::Game::step(frames);
                    LayerManager::Instance()->closeAllPanel();
                    game_scene::Game::step(1);  // which lets the closed screens go
                }
                ++messages;
                const double took = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
                if (took > limit) {
                    ++slow;
                    std::fprintf(stderr, "sweep: %s%s%s, field %d, extreme %d took %.1f s\n", name.c_str(),
                                 screen ? " on the screen " : "", screen ? screen->name.c_str() : "", target, variant,
                                 took);
                }
                g.enterMapIfGone();
            }
            if (variants == 0) break;
        }
        const double jobSeconds = std::chrono::duration<double>(Clock::now() - classBegan).count();
        if (verbose) {
            std::fprintf(stderr, "sweep: %zu %s %.1f s\n", classes + onScreens, jobNames[index].c_str(), jobSeconds);
        }
        // Processor time, which a loaded machine does not stretch.
        if (costsOut != nullptr) {
            std::fprintf(costsOut, "%.2f %s\n", static_cast<double>(std::clock() - classProcessor) / CLOCKS_PER_SEC,
                         jobNames[index].c_str());
        }
    }
    if (costsOut != nullptr) std::fclose(costsOut);
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    std::printf("swept %zu messages of %zu classes, %zu of them with a screen open, in %.0f s\n", messages,
                classes + onScreens, onScreens, seconds);
    std::fflush(nullptr);
    return slow == 0 ? 0 : 1;
}
