#pragma once

#include <map>
#include <string>
#include <vector>

// The non-player characters: "xmllib/npc_base.xml" (name, job, actions, pictures, talk, the map per country),
// "xmllib/npc_action.xml" (action names) and "xmllib/npc_job.xml" (job pictures). Records not enabled are left out.

namespace data {

struct XNpcBase {
    int npc_id = 0;
    std::string npc_name;
    int job_id = 0;
    std::vector<int> action_id;
    int plist = 0;
    int head = 0;
    int bust = 0;  // shown as "data/uiframe/bust/%d.png"
    std::vector<std::string> content;
    std::string bubble;
    int npc_type = 0;
    std::vector<int> map_id;  // by the own country's position, 0 none to 3
    int find_path = 0;
    int sort = 0;
    std::string effect;

    /// The map where the NPC stands for a role of that country; 0 none.
    int mapFor(int country) const;
};

struct XNpcAction {
    int action_id = 0;
    std::string action_name;
};

struct XNpcJob {
    int job_id = 0;
    std::string job_png;
};

class XNpcXml {
public:
    static XNpcXml* Instance() {
        static XNpcXml table;
        return &table;
    }
    void LoadNpcData();
    void LoadNpcBaseXml();
    void LoadNpcActionXml();
    void LoadNpcJobXml();

    const XNpcBase* getNpcBase(int npc_id) const;
    const XNpcAction* getNpcAction(int action_id) const;
    const XNpcJob* getNpcJob(int job_id) const;
    /// The tile of the NPC in its map for the own country; false, leaving x and y, when it is not found.
    bool getNpcPosition(int npc_id, int& x, int& y) const;
    const std::map<int, XNpcBase>& all() const { return _npcs; }

private:
    std::map<int, XNpcBase> _npcs;
    std::map<int, XNpcJob> _jobs;
    std::map<int, XNpcAction> _actions;
};

}  // namespace data
