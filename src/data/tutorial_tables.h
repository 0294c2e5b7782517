#pragma once

#include <array>
#include <map>
#include <string>

// The steps of the guided tutorial ("xmllib/tutorial.xml") and the notices shown when a game function opens
// ("xmllib/newfunc.xml"). Every child of the root is a record, whatever its name; each table keeps a current
// position beside its map.

namespace data {

struct XTutorialData {
    int id = 0;
    int missionid = 0;  // 0: the rectangle is absolute on the screen
    int equipid = 0;
    int dir = 0;
    int lockscreen = 0;
    int inwindow = 0;
    std::array<int, 4> clickrect{};  // x, y, width, height; only a list of exactly four numbers is taken
    float delay = 0.0f;
    std::string soundeffect;
    std::string text;
    std::string event;
};

class XTutorialXml {
public:
    static XTutorialXml* Instance() {
        static XTutorialXml table;
        return &table;
    }
    void loadXml();
    const XTutorialData* getTutorialData(int id) const;
    int getDataNum() const { return static_cast<int>(_steps.size()); }
    const std::map<int, XTutorialData>& all() const { return _steps; }
    /// Advances to the next step of the current main mission or of the role's level and returns it.
    int getNowPos();

private:
    std::map<int, XTutorialData> _steps;
    int _nowPos = 0;
};

struct XNewFuncData {
    int id = 0;
    int level = 0;      // 0: any
    int missionid = 0;  // 0: any
    std::string pic;
    std::string soundeffect;
    std::string event;
};

class XNewFuncXml {
public:
    static XNewFuncXml* Instance() {
        static XNewFuncXml table;
        return &table;
    }
    void loadXml();
    const XNewFuncData* getNewFuncData(int id) const;
    /// The first notice in id order whose level and mission match (0 matching any); 0 when none.
    int getNewFuncDataID(int level, int missionid) const;
    int getDataNum() const { return static_cast<int>(_notices.size()); }
    const std::map<int, XNewFuncData>& all() const { return _notices; }
    int getNowPos();

private:
    std::map<int, XNewFuncData> _notices;
    int _nowPos = 0;
};

}  // namespace data
