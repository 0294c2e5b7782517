#pragma once

#include "features/character/growth/meditation_rules.h"
#include "protocol/messages/growth/m_zazen_get_reward_toc.h"
#include "protocol/messages/growth/m_zazen_info_toc.h"
#include "protocol/messages/growth/m_zazen_stop_toc.h"
#include "ui/layer.h"

// The meditation page of the growth panel: the time sat on a meditation tile of the capital, the experience and
// silver it has earned, counted on here once a second from the server's figures, the button that collects them,
// the walk to a free meditation tile and the family skill that helps.

namespace proto {
class m_zazen_info_toc;
class m_zazen_get_reward_toc;
class m_zazen_stop_toc;
}  // namespace proto

namespace engine {
class ProgressTimer;
}

class XAniButton;

namespace growth {

class XXiuLian : public XLayer {
public:
    static XXiuLian* create();
    XXiuLian();
    ~XXiuLian() override;
    bool init() override;

    /// Redraws the reward part from the counters held.
    void setData();
    /// The one-second step: counts on while the own character meditates, else asks once for fresh counters.
    void UpdateIsSit(float seconds);
    void onButtonGet();
    void onButtonGoto();
    void onButtonFamilyTip();
    void onButtonHelp();
    void recv_zazen_info(const proto::m_zazen_info_toc& reply);
    void recv_zazen_get_reward(const proto::m_zazen_get_reward_toc& reply);
    void recv_zazen_stop(const proto::m_zazen_stop_toc& reply);

    int seconds() const { return _seconds; }
    int lowSeconds() const { return _lowSeconds; }
    const MeditationReward& reward() const { return _reward; }
    bool stopped() const { return _stopped; }
    XAniButton* rewardButton() const { return _get; }
    XButton* gotoButton() const { return _goto; }
    XTextNode* timeLabel() const { return _time; }
    XTextNode* expLabel() const { return _exp; }
    XTextNode* silverLabel() const { return _silver; }
    engine::ProgressTimer* bar() const { return _bar; }

private:
    void recompute();

    int _seconds = 0;
    int _lowSeconds = 0;
    MeditationReward _reward;
    bool _stopped = false;
    bool _counting = false;
    engine::Sprite* _expPicture = nullptr;
    XTextNode* _exp = nullptr;
    XTextNode* _silver = nullptr;
    XTextNode* _time = nullptr;
    engine::ProgressTimer* _bar = nullptr;
    XAniButton* _get = nullptr;
    XButton* _goto = nullptr;
};

}  // namespace growth
