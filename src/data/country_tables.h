#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

// The countries ("xmllib/faction.xml": join mission, capitals, treasure steps, offices, notices, activity links),
// the companion pets of each country office ("xmllib/country_job.xml") and the quality raises of golden needles
// ("xmllib/jinzhen_qualityup.xml").

namespace data {

struct XBaozangAttr {
    int id = 0;
    int min = 0;
    int max = 0;
    float add = 0.0f;
    int color = 0;
};

struct XFactionJobAttr {
    int id = 0;
    float add = 0.0f;
    int color = 0;
    std::string name;
};

struct XLoaclJump {
    int x = 0;
    int y = 0;
    int value = 0;
};

/// The five texts of one country activity.
struct XFactionActivity {
    std::string event1, event2, event3, desc1, desc2;
};

class XCountryXml {
public:
    static XCountryXml* Instance() {
        static XCountryXml table;
        return &table;
    }
    void loadXml();
    /// The first treasure step in id order that holds the value.
    const XBaozangAttr* getDataByBaozang(int value) const;
    const XFactionJobAttr* getDataByJob(int id) const;
    /// Nothing fills the local jumps: always null.
    const std::vector<XLoaclJump>* getLocalJumps(int id) const;
    /// The "tips" text read from the file now.
    std::string easyData() const;
    /// The capital of a country (1 to 3); 0 for another value.
    int mainCityOf(int country) const;

    int open_taskid = 0;
    int open_count = 0;
    int tmbz_limit_count_everyday = 0;
    float qizisub = 0.0f;
    int collectid = 0;
    int gjbz_openlv = 0;
    std::vector<int> main_city;  // country 1 first
    std::vector<std::string> notices;
    /// tmbz, gqch, swgt, jsmy, bcqd, ctqb.
    std::array<XFactionActivity, 6> activities;

private:
    std::map<int, XBaozangAttr> _treasures;
    std::map<int, XFactionJobAttr> _jobs;
    std::map<int, std::vector<XLoaclJump>> _localJumps;
};

struct XCountryJobData {
    int id = 0;
    int location = 0;
    std::string name;
    int plist = 0;
};

class XCountryJobPetsXml {
public:
    static XCountryJobPetsXml* Instance() {
        static XCountryJobPetsXml table;
        return &table;
    }
    void loadXml();
    const std::vector<XCountryJobData>* getJobs(int id) const;
    const std::map<int, std::vector<XCountryJobData>>& all() const { return _jobs; }

private:
    std::map<int, std::vector<XCountryJobData>> _jobs;
};

/// Ordered by the needle level alone: the type id takes no part.
struct XJinzhenQualityupKey {
    int type_id = 0;
    int jz_level = 0;
    bool operator<(const XJinzhenQualityupKey& other) const { return jz_level < other.jz_level; }
};

/// A needed item: type id, two further values, the amount and one more.
struct XJinzhenNeedItem {
    int type_id = 0;
    int quality = 0;
    int sub_quality = 0;
    int amount = 0;
    int level = 0;
};

struct XJinzhenQualityupData {
    int type_id = 0;
    int jz_level = 0;
    int min_level = 0;
    int max_level = 0;
    int silver = 0;
    std::vector<XJinzhenNeedItem> needitem;
};

class XJinzhenQualityupXml {
public:
    static XJinzhenQualityupXml* Instance() {
        static XJinzhenQualityupXml table;
        return &table;
    }
    void loadXml();
    /// The record of that needle level; the type id is not consulted.
    const XJinzhenQualityupData* getQualityupData(int type_id, int jz_level) const;
    const std::map<XJinzhenQualityupKey, XJinzhenQualityupData>& all() const { return _steps; }

private:
    std::map<XJinzhenQualityupKey, XJinzhenQualityupData> _steps;
};

}  // namespace data
