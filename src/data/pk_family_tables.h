#pragma once

#include <map>
#include <string>
#include <vector>

// The PK value's grades ("xmllib/pkmode.xml") and the family screens' tables: the main building
// ("xmllib/familybuildlevelup.xml"), the skill building ("xmllib/familyskilllevelup.xml"), the family skills
// ("xmllib/familyskill.xml") and the three family activities ("xmllib/family_activity.xml", kept while their
// screen is open).

namespace data {

struct XPkData {
    int id = 0;  // also the badge "data/pkmode/%d.png"
    int min = 0;
    int max = 0;
    int cdtime = 0;
    int subattr = 0;
};

class XPkXml {
public:
    static XPkXml* Instance() {
        static XPkXml table;
        return &table;
    }
    void loadXml();
    /// The first grade in id order that holds the value.
    const XPkData* getData(int value) const;
    const std::map<int, XPkData>& all() const { return _grades; }

private:
    std::map<int, XPkData> _grades;
};

struct XFamilyBulidFamilyData {
    int id = 0;  // the level
    int max = 0;
    int levelupcost = 0;
    int fixcost = 0;
    int xtmax = 0;  // member cap
};

class XFamilyBulidFamilyXml {
public:
    static XFamilyBulidFamilyXml* Instance() {
        static XFamilyBulidFamilyXml table;
        return &table;
    }
    void loadXml();
    const XFamilyBulidFamilyData* getData(int level) const;
    const std::map<int, XFamilyBulidFamilyData>& all() const { return _levels; }

private:
    std::map<int, XFamilyBulidFamilyData> _levels;
};

struct XFamilyBulidSkillData {
    int id = 0;  // the level
    int max = 0;
    int levelupcost = 0;
    int needbuildlevel = 0;
};

class XFamilyBulidSkillXml {
public:
    static XFamilyBulidSkillXml* Instance() {
        static XFamilyBulidSkillXml table;
        return &table;
    }
    void loadXml();
    const XFamilyBulidSkillData* getData(int level) const;
    const std::map<int, XFamilyBulidSkillData>& all() const { return _levels; }

private:
    std::map<int, XFamilyBulidSkillData> _levels;
};

struct XFamilySkillData {
    int id = 0;
    int icon = 0;
    int skillid = 0;
    int skilllevel = 0;  // 0: the skill's first record
    int addtype = 0;
    int addvar = 0;
    int levelupcost = 0;
    int needbuildid = 0;
    int needbuildlevel = 0;
    int nextid = 0;  // 0: top level
    int addvalue = 0;
    float addrate = 0.0f;
    std::string name;
    std::string desc;
    std::string effect;
};

class XFamilySkillXml {
public:
    static XFamilySkillXml* Instance() {
        static XFamilySkillXml table;
        return &table;
    }
    /// Replaces the map and the skill list with the file's records.
    void loadXml();
    const XFamilySkillData* getData(int id) const;
    const XFamilySkillData* getData(int skillid, int skilllevel) const;
    std::vector<int> getSkillList() const { return _skillIds; }
    const std::map<int, XFamilySkillData>& all() const { return _skills; }

private:
    std::map<int, XFamilySkillData> _skills;
    std::vector<int> _skillIds;
};

class XFamilyActivityXml {
public:
    static XFamilyActivityXml* Instance() {
        static XFamilyActivityXml table;
        return &table;
    }
    void loadXml();
    /// Empties the nine texts (the screen's destructor).
    void clear() { *this = XFamilyActivityXml{}; }

    std::string activity_hczb_event, activity_hczb_desc1, activity_hczb_desc2;
    std::string activity_wzsj_event, activity_wzsj_desc1, activity_wzsj_desc2;
    std::string activity_bprw_event, activity_bprw_desc1, activity_bprw_desc2;
};

}  // namespace data
