#pragma once

#include <array>
#include <map>
#include <vector>

#include "data/dungeon_detail_tables.h"
#include "protocol/messages/dungeon_arena/m_jingji_cur_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_get_reward_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_level_toc.h"
#include "protocol/messages/dungeon_arena/p_jingji_self.h"
#include "ui/panel.h"

class XAniButton;
namespace engine {
class ProgressTimer;
}
namespace items {
class XBagItem;
}

// The arena's two progressions: the score rewards of the configuration in six slots, each unlocked at its
// threshold and taken once, and the title ladder with the current and the next title, the rise that title points
// and silver pay for, and the current title's daily gold. It redraws from every arena state reply.

namespace activities {

class XHSLJRewardLayer : public XPanel {
public:
    static constexpr int kSlots = 6;
    static XHSLJRewardLayer* create();
    XHSLJRewardLayer();
    ~XHSLJRewardLayer() override;
    bool init() override;

    void set(const proto::p_jingji_self& self);
    void send_jingji_info();
    void recv_jingji_info(const proto::m_jingji_info_toc& reply);
    void recv_jingji_level(const proto::m_jingji_level_toc& reply);
    void recv_jingji_get_reward(const proto::m_jingji_get_reward_toc& reply);
    void recv_jingji_cur_reward(const proto::m_jingji_cur_reward_toc& reply);
    void OnButtonClickUp();
    void onButtonGet();
    void onBagItemSelect(items::XBagItem* cell);

    struct Slot {
        items::XBagItem* cell = nullptr;
        engine::Sprite* veil = nullptr;
        engine::Sprite* mark = nullptr;
        XTextNode* threshold = nullptr;
        engine::Sprite* star = nullptr;
        engine::Sprite* arrow = nullptr;  // towards the next slot
        bool blinking = false;
    };
    const Slot& slot(int i) const { return _slots[i]; }
    XAniButton* upButton() const { return _up; }
    XAniButton* getButton() const { return _get; }
    XTextNode* silverLabel() const { return _silver; }
    XTextNode* scoreLabel() const { return _score; }
    bool nextShown() const { return _next != nullptr; }
    bool maxShown() const { return _max != nullptr; }

private:
    struct TitleGroup {
        XTextNode* name = nullptr;
        engine::ProgressTimer* bar = nullptr;
        XTextNode* progress = nullptr;
        XTextNode* bonus1 = nullptr;
        XTextNode* bonus2 = nullptr;
        XTextNode* gold = nullptr;
        XTextNode* silver = nullptr;
    };
    TitleGroup buildTitle(engine::Node* parent, float x, const char* caption);
    void fillTitle(TitleGroup& group, const data::XDungeonTitleData& row);

    proto::p_jingji_self _self;
    std::map<int, std::vector<int>> _rewards;
    const data::XDungeonTitleData* _title = nullptr;
    std::array<Slot, kSlots> _slots{};
    XTextNode* _score = nullptr;
    TitleGroup _now;
    TitleGroup _nextGroup;
    engine::Node* _next = nullptr;
    engine::Sprite* _max = nullptr;
    XTextNode* _silver = nullptr;
    engine::Node* _dailyHolder = nullptr;
    XAniButton* _up = nullptr;
    XAniButton* _get = nullptr;
};

}  // namespace activities
