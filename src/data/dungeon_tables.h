#pragma once

#include <array>
#include <map>
#include <span>
#include <string>
#include <vector>

// The story dungeons: "xmllib/dungeon.xml" (one record per dungeon and difficulty), "xmllib/dungeon_chapter.xml"
// and "xmllib/dungeon_stronghold.xml". Beside the file's values each record carries run-time marks that the
// dungeon panel data writes when the server's panel arrives.

namespace data {

/// One entry of the role's dungeon list, as the server's panel reports it.
struct XDungeonProgress {
    int id = 0;
    int best_time = 0;
    int used = 0;
    bool passed = false;
};

struct XDungeonData {
    int dungeon = 0;
    int chapter = 0;
    int hard = 0;  // 1 to 3
    int fight_times = 0;
    int tili_cost = 0;
    int type = 0;
    int rq_value = 0;
    int sd_value = 0;
    int cz_value = 0;
    bool is_fix = false;
    int boo_goods_dorp = 0;
    std::string title;
    int pre_dungoen = 0;  // 0: none
    int pre_star = 0;
    int next_dungoen = 0;
    int max_resetcount = 0;
    int max_challengeCount = 0;
    int brushcount_cooltime = 0;
    int brushgold_cooltime = 0;
    int resetcount_gold = 0;
    int reward_exp = 0;
    int reward_silver = 0;
    int condition_type = 0;
    std::string condition_desc;
    int condition_num = 0;
    std::vector<int> type_id;
    std::string position;
    std::string start_event;
    std::string finished_event;
    std::string moster_attr;
    std::string moster_skill;
    std::string best_role;
    // Run time.
    bool opened = false;
    bool passed = false;
    int stars = 0;
    bool boxPending = false;
    int timesLeft = 0;
    int isNew = 0;
};

class XDungeonXml {
public:
    static XDungeonXml* Instance() {
        static XDungeonXml table;
        return &table;
    }
    void loadXml();
    XDungeonData* getDungoenData(int id);
    std::map<int, XDungeonData>& all() { return _dungeons; }

    /// The star grade of a clear time against the configuration's limits: 0 for no time, then 3, 2 or 1.
    static int time2stars(int seconds);
    /// True without a prerequisite, or when the role's list holds it passed.
    static bool isOpen(std::span<const XDungeonProgress> list, const XDungeonData* dungeon);

private:
    std::map<int, XDungeonData> _dungeons;
};

struct XDungeonChapterData {
    int chapter = 0;
    int max_hard = 0;
    int pre_dungeon = 0;
    int blink_dungeon = 0;
    std::string icon;
    std::string title;
    std::vector<int> silver;
    // Run time, per difficulty 1 to 3.
    bool opened = false;
    bool rewardPending = false;
    std::array<int, 3> hardStars{};
    std::array<bool, 3> hardOpen{};

    /// The stars of a difficulty; 0 outside 1 to 3.
    int starsOf(int hard) const;
    /// Adds to the stars of a difficulty; a difficulty outside 1 to 3 changes nothing.
    void addStars(int hard, int stars);
    bool isHardOpen(int hard) const;
    void setHardOpen(int hard, bool open);
};

class XDungeonChapterXml {
public:
    static XDungeonChapterXml* Instance() {
        static XDungeonChapterXml table;
        return &table;
    }
    void loadXml();
    XDungeonChapterData* getData(int chapter);
    std::map<int, XDungeonChapterData>& all() { return _chapters; }
    static bool isOpen(std::span<const XDungeonProgress> list, const XDungeonChapterData& chapter);

private:
    std::map<int, XDungeonChapterData> _chapters;
};

struct XDungeonStrongholdData {
    int stronghold = 0;
    int chapter = 0;
    std::vector<int> dungoens;
    int max_hard = 0;
    std::string png;
    int type = 0;  // 0 ordinary; else it opens only with enough stars
    std::string type_png;
    int pre_taskid = 0;
    std::string name;
    // Run time.
    bool available = false;
    bool passed = false;
    int stars = 0;
    int passedCount = 0;
    bool isNew = false;
    bool rewardPending = false;
};

class XDungeonStrongholdXml {
public:
    static XDungeonStrongholdXml* Instance() {
        static XDungeonStrongholdXml table;
        return &table;
    }
    void loadXml();
    XDungeonStrongholdData* getStrongholdData(int id);
    /// The chapter's strongholds in key order, their available and new marks refreshed.
    std::vector<XDungeonStrongholdData*> getStrongholds(int chapter);
    std::map<int, XDungeonStrongholdData>& all() { return _strongholds; }

private:
    std::map<int, XDungeonStrongholdData> _strongholds;
};

}  // namespace data
