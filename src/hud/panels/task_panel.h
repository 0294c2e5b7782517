#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/panel.h"

class XRichEdit;

// The mission panel: the player's missions in a list; the chosen one's description with its links, its level range
// and its rewards; buttons to walk to its target and to give it up. It rebuilds itself on every mission message.

/// The order of the list: main line, branch and group missions the role's level meets, then every mission above
/// the role's level. `kindOf` and `levelOf` give a mission's kind and level, nothing for one the table lacks.
std::vector<proto::p_mission_info> taskPanelOrder(const std::vector<proto::p_mission_info>& sorted, int roleLevel,
                                                  const std::function<std::optional<std::pair<int, int>>(int)>& find);

/// One list row.
class XTaskItem : public XCommonSelectLayer {
public:
    static XTaskItem* create(const proto::p_mission_info& record);
    proto::p_mission_info _record;
};

class XTask : public XPanel {
public:
    static constexpr PanelTag kTag = 33001;
    static XTask* create();
    XTask();
    bool init() override;
    void reset();
    void onListItemSelected(engine::Node* row, int index);
    void onButtonGoTo();
    void onButtonDel();
    void send_mission_cancel();
    void recv_mission_listener(const proto::m_mission_listener_toc&) { reset(); }
    void recv_mission_update(const proto::m_mission_update_toc&) { reset(); }
    void recv_mission_list(const proto::m_mission_list_toc&) { reset(); }

    CCXList* list() const { return _list; }
    int selected() const { return _selected; }
    XButton* deleteButton() const { return _del; }
    XButton* goButton() const { return _goto; }

private:
    void showRewards(const proto::p_mission_info& record);

    CCXList* _list = nullptr;
    XRichEdit* _desc = nullptr;
    XTextNode* _levels = nullptr;
    XButton* _del = nullptr;
    XButton* _do = nullptr;
    XButton* _goto = nullptr;
    XButton* _done = nullptr;
    std::vector<engine::Node*> _cells;
    int _selected = 0;
};

// The card of a mission that somebody shared in chat: its kind, name, the shared description and who shared it.
class XTaskInfoLink : public XPanel {
public:
    static constexpr PanelTag kTag = 33003;
    static XTaskInfoLink* create();
    XTaskInfoLink() { setTag(kTag); }
    bool init() override;
    void setup(int missionId, int number, const std::string& sharer, const std::string& description);

private:
    XTextNode* _kind = nullptr;
    XTextNode* _name = nullptr;
    XRichEdit* _desc = nullptr;
    XTextNode* _sharer = nullptr;
};
