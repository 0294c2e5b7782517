#pragma once

#include <optional>
#include <vector>

#include "protocol/messages/mission_welfare/m_mission_list_toc.h"
#include "protocol/messages/mission_welfare/m_mission_listener_toc.h"
#include "protocol/messages/mission_welfare/m_mission_update_toc.h"
#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/layer.h"
#include "ui/rich_edit.h"

// The HUD's task tracker: the one mission the player should follow next (or the running escort) as rich text
// whose links start an automatic walk. It rebuilds itself on the mission list and its updates, and counts on
// progress messages.

/// Where the role stands, for the tracker's choice.
struct XTrackerPlace {
    int roleLevel = 0;
    /// The map's kind: 10 a family map, 0 a field map.
    int mapKind = 0;
    bool hasCountry = false;
    bool inOwnCapital = false;
    bool escorting = false;
};

/// The record the tracker shows, or nothing (escort line or an empty tracker are the caller's). `find` gives a
/// mission's big group and level, nothing for one the table lacks.
std::optional<proto::p_mission_info> trackedMission(const std::vector<proto::p_mission_info>& held,
                                                    const XTrackerPlace& place,
                                                    const std::function<std::optional<std::pair<int, int>>(int)>& find);

class XTaskInfoItem : public XLayer, public IEditEvent {
public:
    static XTaskInfoItem* create();
    bool init() override;
    void setTask(const proto::p_mission_info& record);
    void setTask(const std::string& text);
    void onEditClick(XRichEdit* edit, XEditElement* element) override;

    proto::p_mission_info _record;
    bool _hasRecord = false;
    XRichEdit* text() const { return _text; }

private:
    void showText(const std::string& markup);

    XRichEdit* _text = nullptr;
};

class XTaskInfoLayer : public XLayer {
public:
    static constexpr int kTag = 10005;
    static inline XTaskInfoLayer* instance = nullptr;

    static XTaskInfoLayer* create();
    XTaskInfoLayer();
    ~XTaskInfoLayer() override;
    bool init() override;
    void reset();
    void setTipVisible(bool visible);
    void recv_mission_listener(const proto::m_mission_listener_toc& progress);
    void recv_mission_list(const proto::m_mission_list_toc&) { reset(); }
    void recv_mission_update(const proto::m_mission_update_toc&) { reset(); }

    XTaskInfoItem* shown() const;
    bool tipVisible() const { return _tipVisible; }

private:
    CCXList* _list = nullptr;
    engine::Sprite* _tip = nullptr;
    bool _tipVisible = false;
};
