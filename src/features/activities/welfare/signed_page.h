#pragma once

#include <array>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/mission_welfare/m_qian_dao_bu_qian_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_get_reward_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_info_toc.h"
#include "protocol/messages/mission_welfare/m_qian_dao_qian_dao_toc.h"
#include "protocol/messages/mission_welfare/p_qian_dao_config.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

// The daily sign-in page of the activity hub: the month in a calendar, the signed-day counter, the sign and
// re-sign buttons with the re-sign price, and five reward groups reached at 3, 5, 10, 20 and 30 signed days. A group
// button opens the popup of the group's goods, with a claim button while the group can be claimed.

namespace activities {

class XCalendar;

class XSigned : public XLayer {
public:
    static constexpr int kTag = 17003;

    XSigned();
    ~XSigned() override;
    bool init() override;

    void send_qian_dao_info();
    void send_qian_dao_qian_dao();
    void send_qian_dao_bu_qian();
    void OnButtonClickSign();
    void OnButtonClickAddSign();
    void OnButtonClickSelectRewardGroup(int index);
    void setupCalendar(long long time, int count, const int* days);

    void recv_qian_dao_info(const proto::m_qian_dao_info_toc& reply);
    void recv_qian_dao_qian_dao(const proto::m_qian_dao_qian_dao_toc& reply);
    void recv_qian_dao_bu_qian(const proto::m_qian_dao_bu_qian_toc& reply);

    /// Marks a group claimed after the popup's claim went through.
    void groupClaimed(int groupNumber);

    XCalendar* calendar() const { return _calendar; }
    XButton* signButton() const { return _sign; }
    XButton* addSignButton() const { return _addSign; }
    XButton* groupButton(int index) const { return _groups[static_cast<std::size_t>(index)]; }
    bool groupClaimedMarkShown(int index) const;
    bool claimable(int index) const { return _claimable[static_cast<std::size_t>(index)]; }
    const XTextNode* countLabel() const { return _count; }
    const XTextNode* priceLabel() const { return _price; }
    const engine::Sprite* priceIcon() const { return _moneyIcon; }
    const engine::Sprite* priceFrame() const { return _moneyBg; }
    int selectedGroup() const { return _selected; }

private:
    void applyGroups(bool openOnThreshold);
    void showResign(bool shown);
    void hideResignWhenAllSigned();
    void setCountLabel();
    int todayOfMonth() const;

    boost::intrusive_ptr<proto::m_qian_dao_info_toc> _info;
    XCalendar* _calendar = nullptr;
    XTextNode* _count = nullptr;
    XTextNode* _price = nullptr;
    engine::Sprite* _month = nullptr;
    engine::Sprite* _moneyBg = nullptr;
    engine::Sprite* _moneyIcon = nullptr;
    XButton* _sign = nullptr;
    XButton* _addSign = nullptr;
    std::array<XButton*, 5> _groups{};
    std::array<engine::Sprite*, 5> _claimedMarks{};
    std::array<bool, 5> _claimable{true, true, true, true, true};
    int _selected = 0;
};

class XSignedReward : public XPanel {
public:
    static constexpr PanelTag kTag = 17004;

    XSignedReward();
    bool init() override;

    void SetReward(const proto::p_qian_dao_config& config, bool claimable);
    void onButtonClickOk();
    void onButtonClickCancel();
    void recv_qian_dao_get_reward(const proto::m_qian_dao_get_reward_toc& reply);

    CCXList* list() const { return _list; }
    XButton* okButton() const { return _ok; }
    XButton* cancelButton() const { return _cancel; }

private:
    proto::p_qian_dao_config _config;
    int _group = 0;
    CCXList* _list = nullptr;
    XButton* _ok = nullptr;
    XButton* _cancel = nullptr;
};

/// The goods a sign-in group gives, as the gain animation shows them.
std::vector<proto::p_goods> signGroupGoods(const proto::p_qian_dao_config& config);

}  // namespace activities
