#pragma once

#include <functional>
#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

// The small panels of the new-player guide: the welcome picture, the prompt to put on (or use) a newly gained item,
// and the short skill hint that the shortcut bar shows.

namespace items {
class XBagItem;
}
class XButton;
class XTextNode;

/// The welcome picture; its button moves the guide on from the welcome state.
class XWelcome : public XPanel {
public:
    static constexpr PanelTag kTag = 10011;
    XWelcome();
    bool init() override;
    void onButtonBegin();
};

/// Offers to put on (or use) one new item.
class XNewHandPutonLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 10010;
    XNewHandPutonLayer();
    bool init() override;
    void onEnter() override;

    void SetGoods(const proto::p_goods& goods);
    /// The bag cache calls it when the role wears nothing in the item's slot.
    void setBtnCancleDisEnable();
    void onButtonPuton();
    void onButtonCancel();
    /// Runs the waiting screens' openings once the prompt is gone.
    void close() override;
    /// Holds the opening of a screen that would stand over the prompt until the prompt has closed.
    void openAfterClose(std::function<void()> open) { _afterClose.push_back(std::move(open)); }

    proto::p_goods _goods;

private:
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XButton* _buttonPuton = nullptr;
    XButton* _buttonCancel = nullptr;
    std::vector<std::function<void()>> _afterClose;
};
