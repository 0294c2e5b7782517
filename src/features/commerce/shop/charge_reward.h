#pragma once

#include <vector>

#include "protocol/messages/growth/m_vip_get_reward_toc.h"
#include "ui/layer.h"

namespace proto {
class m_vip_get_reward_toc;
}
namespace data {
struct XVipData;
}
namespace items {
class XBagItem;
}
class XRichEdit;
class XAniButton;

// The recharge rewards, page 4 of the shop: one row per VIP level with its name, the role's recharged gold against
// the level's threshold, up to three reward goods and a button that collects the level's reward once. Beside the
// list stand the chosen level's name and description, a help button and a button to the recharge page.

namespace commerce {

/// The progress a row shows: the recharged gold held to the threshold, and the threshold.
struct ChargeProgress {
    int shown = 0;
    int threshold = 0;
    float percent = 0;
};
ChargeProgress chargeProgress(int rechargedGold, int threshold);

enum class ChargeRowState { Locked, Collectable, Collected };
ChargeRowState chargeRowState(int rowLevel, int vipLevel, const std::vector<int>& collected);

class XChargeRewardItem : public XLayer {
public:
    static XChargeRewardItem* create();
    bool init() override;

    void setData(const data::XVipData& vip);
    void onButtonGeted();
    void setHighlighted(bool on);

    int level() const { return _level; }
    XAniButton* collectButton() const { return _collect; }
    engine::Sprite* collectedMark() const { return _collected; }
    XTextNode* progressLabel() const { return _progress; }

private:
    int _level = 0;
    XTextNode* _name = nullptr;
    engine::Sprite* _collected = nullptr;
    engine::Sprite* _bar = nullptr;
    XTextNode* _progress = nullptr;
    items::XBagItem* _cells[3] = {nullptr, nullptr, nullptr};
    XAniButton* _collect = nullptr;
};

class XChargeReward : public XLayer {
public:
    static XChargeReward* create();
    XChargeReward();
    ~XChargeReward() override;
    bool init() override;

    void setData();
    void onListItemSelected(int index);
    void recv_vip_get_reward(const proto::m_vip_get_reward_toc& reply);
    void onButtonHelp();
    void OnButtonClickRecharge();

    const std::vector<XChargeRewardItem*>& rows() const { return _rows; }
    XTextNode* levelName() const { return _levelName; }

private:
    void showLevel(int level);

    CCXList* _list = nullptr;
    std::vector<XChargeRewardItem*> _rows;
    XRichEdit* _desc = nullptr;
    XTextNode* _levelName = nullptr;
};

}  // namespace commerce
