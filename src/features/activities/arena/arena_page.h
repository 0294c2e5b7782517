#pragma once

#include <array>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/dungeon_arena/m_jingji_buy_times_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_clear_fight_time_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_info_toc.h"
#include "protocol/messages/dungeon_arena/m_jingji_update_toc.h"
#include "protocol/messages/dungeon_arena/p_jingji_enemy.h"
#include "protocol/messages/shared_records/p_skin.h"
#include "ui/layer.h"

class XAniButton;

// The arena's page of the dungeon hub: the own standing with its figure, the opponents the server offers as cards,
// the cool-down between challenges and the challenges left today. A tap on a card challenges it after the local
// checks; the buttons open the challenge purchase, the titles and score rewards, the rank reward preview and the
// help. Every arena state reply redraws it whole.

namespace activities {

/// One opponent: figure, name, place, strength and, for the first fifty places, its rank reward button.
class XHSLJItem : public XLayer {
public:
    static XHSLJItem* create();
    bool init() override;
    void setData(const proto::p_jingji_enemy& enemy, int ownRank);
    void onButtonClickRankReward();

    int roleId() const { return _roleId; }
    int rank() const { return _rank; }
    XButton* rankRewardButton() const { return _rankReward; }
    XTextNode* nameLabel() const { return _name; }

private:
    int _roleId = 0;
    int _rank = 0;
    XTextNode* _name = nullptr;
    std::array<XTextNode*, 3> _values{};
    XButton* _rankReward = nullptr;
};

class XHSLJPage : public XLayer {
public:
    /// The opponent last challenged; the fight's handlers ask for its companions.
    static int _HSLJTargetID;

    static XHSLJPage* create();
    XHSLJPage();
    ~XHSLJPage() override;
    bool init() override;

    void send_jingji_info();
    void clearTime();
    void recv_jingji_info(const proto::m_jingji_info_toc& reply);
    void recv_jingji_update(const proto::m_jingji_update_toc& reply);
    void recv_jingji_clear_fight_time(const proto::m_jingji_clear_fight_time_toc& reply);
    void recv_jingji_buy_times(const proto::m_jingji_buy_times_toc& reply);
    void updateTime(float dt);
    void onListItemSelected(engine::Node* card, int index);
    void OnButtonClickReward();
    void onButtonHelp();
    void onButtonClickRankReward();

    XTextNode* info(int row) const { return _info[row]; }
    XTextNode* countdown() const { return _countdown; }
    CCXList* list() const { return _list; }
    XAniButton* rewardButton() const { return _reward; }
    XButton* rankRewardButton() const { return _rankReward; }
    const proto::m_jingji_info_toc* held() const { return _held.get(); }
    std::int64_t coolDownBase() const { return _coolDownBase; }

private:
    void drawFigure(const proto::p_skin& skin);

    boost::intrusive_ptr<proto::m_jingji_info_toc> _held;
    int _ownRank = 0;
    std::int64_t _coolDownBase = 0;
    float _tick = 0;
    XTextNode* _countdown = nullptr;
    std::array<XTextNode*, 7> _info{};
    engine::Node* _figureHolder = nullptr;
    XTextNode* _power = nullptr;
    XAniButton* _reward = nullptr;
    XButton* _rankReward = nullptr;
    CCXList* _list = nullptr;
};

/// Sets a button's pictures from a rank's reward row; false when the rank has none.
bool setRankRewardPictures(XButton& button, int rank);
/// Opens the preview of a rank's reward.
void showRankReward(int rank);

}  // namespace activities
