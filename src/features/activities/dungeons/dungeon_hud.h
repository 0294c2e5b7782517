#pragma once

#include <cstdint>
#include <string>

#include "ui/panel.h"

// The strips that the HUD shows inside a dungeon, the dungeon's goal with its progress and the time left: one for
// the story dungeons and one for the adventure dungeons; and the pop-up that tells when an adventure dungeon kind
// opens. The enter replies add a strip, the result and quit replies take it away. Arena and world-boss layers
// take after them.

class XRichEdit;

namespace data {
struct XDungeonData;
}

namespace activities {

/// Seconds from now until a server end time; 0 when it has passed.
std::uint64_t secondsUntil(std::int64_t endTime);

/// The goal progress of a story dungeon of that condition type, from the in-dungeon counters.
int storyGoalProgress(int conditionType);

class XJHLLFightLayer : public XLayer {
public:
    static inline XJHLLFightLayer* instance = nullptr;
    static XJHLLFightLayer* create();
    XJHLLFightLayer();
    ~XJHLLFightLayer() override;
    bool init() override;

    /// Makes the strip, starts it at the end time and puts it on the HUD.
    static void EnterFB(std::uint64_t endTime);
    /// Takes the last strip off the HUD, stops auto-battle and clears the route.
    static void LeaveFB();

    void enter(std::uint64_t endTime);
    void UpdateTime();

    std::uint64_t remaining() const { return _remaining; }
    std::string timeText() const;
    std::string goalText() const { return _goalText; }

private:
    std::uint64_t _remaining = 0;
    const data::XDungeonData* _dungeon = nullptr;
    XRichEdit* _goal = nullptr;
    XTextNode* _time = nullptr;
    std::string _goalText;
};

class XJHQYFightLayer : public XLayer {
public:
    static inline XJHQYFightLayer* instance = nullptr;
    static XJHQYFightLayer* create();
    XJHQYFightLayer();
    ~XJHQYFightLayer() override;
    bool init() override;

    static void EnterFB(std::uint64_t endTime, int dungeonId);
    static void LeaveFB();

    void enter(std::uint64_t endTime, int dungeonId);
    void scheduleTime();

    std::uint64_t remaining() const { return _remaining; }
    std::string timeText() const;
    std::string goalText() const { return _goalText; }

private:
    void setGoal(const std::string& text);

    XRichEdit* _goal = nullptr;
    XTextNode* _time = nullptr;
    std::uint64_t _remaining = 0;
    int _type = 0;
    std::string _conditionDesc;
    int _conditionNum = 0;
    std::string _goalText;
};

/// The adventure kinds that the opening pop-up names: 1 inner art, 2 needles.
class XJHQYOpenTips : public XPanel {
public:
    static constexpr PanelTag kTag = 15062;
    static XJHQYOpenTips* create();
    XJHQYOpenTips();
    bool init() override;
    void setType(int kind);
    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int kind() const { return _kind; }

private:
    int _kind = 0;
};

/// Shows the opening pop-up of a kind.
void showAdventureOpenTips(int kind);

}  // namespace activities
