#pragma once

#include <map>
#include <string>
#include <vector>

#include "protocol/messages/mission_welfare/p_mission_info.h"
#include "ui/panel.h"

namespace data {
struct XNpcBase;
}
class XRichEdit;

// The dialogs of a static NPC: a talk line, or the NPC's missions and actions to choose from, or the lines of one
// mission ending in its accept or hand-in button. Both close when the player walks away. The mission dialog keeps
// its own copy of the NPC's missions, for the NPC itself goes with a map change while the dialog may stay.

/// What a dialog keeps of its NPC.
struct XNpcSpeaker {
    int id = 0;
    std::string name;
    int bust = 0;
    std::vector<std::string> talk;
    int tileX = 0;
    int tileY = 0;
    static XNpcSpeaker of(const data::XNpcBase& npc);
};

class XNPCTalkLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 9001;
    XNPCTalkLayer() { setTag(kTag); }
    bool init() override;
    void setTalkData(const data::XNpcBase& npc);

private:
    XNpcSpeaker _npc;
    engine::Sprite* _bust = nullptr;
    XTextNode* _name = nullptr;
    XRichEdit* _text = nullptr;
};

class XNPCTaskLayer;

/// The content of the mission dialog's list: talk, mission and action rows, or one mission's line and rewards.
class XNPCTaskContentItem : public XLayer {
public:
    static constexpr int kMissionRow = 999999999;
    static XNPCTaskContentItem* create(XNPCTaskLayer* owner);
    void setActionData(const XNpcSpeaker& npc, const std::vector<int>& actions);
    void setMissionAndActionData(const XNpcSpeaker& npc, const std::vector<std::string>& titles,
                                 const std::vector<int>& missions, const std::vector<int>& actions);
    void setMissionInfo(int missionId, const std::string& line);
    void onButtonSelect(int tag);
    /// The family-skill tip of a family mission, in a message box.
    void onButtonFamilyTip();
    /// The replies of the family invitations of actions 1006 and 1012.
    static void familyInvite();
    static void familyInvite2();

    struct Row {
        int action = 0;
        int mission = 0;
    };
    const std::vector<Row>& rows() const { return _rows; }

private:
    void start(float height);
    void talkAndSeparator(const XNpcSpeaker& npc, const char* separator);
    void SetMisson(int tag, const std::string& title, int missionId);
    void SetActions(int tag, int actionId, const std::string& name);
    XButton* rowButton(engine::Vec2 at, int tag);

    XNPCTaskLayer* _owner = nullptr;
    float _cursor = 0;
    std::vector<Row> _rows;
    std::vector<XButton*> _buttons;
};

class XNPCTaskLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 9002;
    XNPCTaskLayer() { setTag(kTag); }
    bool init() override;
    /// The NPC's missions, copied: the dialog outlives the NPC across a map change.
    void setMissionData(const data::XNpcBase& npc, std::map<int, proto::p_mission_info> missions,
                        const std::vector<int>& actions);
    void setActionData(const data::XNpcBase& npc, const std::vector<int>& actions);
    void onButtonMisson(int missionId, bool fromRow);
    void onButtonTask();
    void onButtonClose() { close(); }

    int shownMission() const { return _shown; }
    int line() const { return _line; }
    XButton* missionButton() const { return _button; }
    XNPCTaskContentItem* content() const { return _item; }
    const std::map<int, proto::p_mission_info>& missions() const { return _missions; }

private:
    void speaker(const std::string& line, TextId marker);
    void showNpc();
    void refill(std::function<void(XNPCTaskContentItem&)> fill);
    const std::vector<std::string>* dialogOf(int missionId, int step) const;

    XNpcSpeaker _npc;
    engine::Sprite* _bust = nullptr;
    XTextNode* _name = nullptr;
    XButton* _button = nullptr;
    CCXList* _list = nullptr;
    XNPCTaskContentItem* _item = nullptr;
    int _status = 1;
    int _step = 0;
    int _line = 0;
    std::vector<std::string> _lines;
    int _shown = 0;
    int _first = 0;
    std::vector<int> _actions;
    std::map<int, proto::p_mission_info> _missions;
};

/// Opens the dialog of a tapped NPC: missions (with or without actions), actions only, or a talk line.
void openNpcDialog(const data::XNpcBase& npc, const std::map<int, proto::p_mission_info>& missions,
                   const std::vector<int>& actions);
