#pragma once

#include <vector>

#include "protocol/messages/mission_welfare/m_level_gift_get_toc.h"
#include "protocol/messages/mission_welfare/m_level_gift_info_toc.h"
#include "protocol/messages/mission_welfare/p_level_gift.h"
#include "ui/layer.h"

// The level gifts of the activity hub: one row per role level step with the gift's picture, its level, the bound
// gold it gives and a claim button that opens once the role reaches the level. A claim plays the gain animation
// and asks for the list again.

namespace activities {

class XLevelGiftItem : public XLayer {
public:
    bool init() override;
    void setLevelGiftInfo(const proto::p_level_gift& gift);
    void onButtonClickGetGift();
    void send_level_gift_get();
    /// The gift is taken: the mark shows in place of the button.
    void showClaimed();

    XAniButton* button() const { return _button; }
    bool claimedShown() const;
    int level() const { return _level; }
    int amount() const { return _amount; }

private:
    XAniButton* _button = nullptr;
    engine::Sprite* _claimed = nullptr;
    XTextNode* _amountLabel = nullptr;
    int _level = 0;
    int _amount = 0;
};

class XLevelGift : public XLayer {
public:
    static constexpr int kTag = 17011;

    XLevelGift();
    ~XLevelGift() override;
    bool init() override;

    void send_level_gift_info();
    void recv_level_gift_info(const proto::m_level_gift_info_toc& reply);
    void recv_level_gift_get(const proto::m_level_gift_get_toc& reply);

    CCXList* list() const { return _list; }
    XLevelGiftItem* row(int index) const;

private:
    CCXList* _list = nullptr;
    std::vector<int> _levels;
};

}  // namespace activities
