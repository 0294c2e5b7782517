#pragma once

#include "ui/panel.h"

class XRichEdit;

// The two widgets of the daily activity screen: the row of one activity with its points, its count and a go button
// that jumps to the activity through its link; and the detail popup opened by touching a row.

namespace activities {

class XDailyItem : public XLayer {
public:
    static constexpr engine::Size kSize{351, 97};

    bool init() override;
    /// Fills the row; nothing for an id without a record.
    void setData(int id, int value, int mode);
    void onButtonGoTo();
    void onButtonGet();
    void send_huo_yue_task_reward();

    int id() const { return _id; }
    XAniButton* goButton() const { return _go; }
    const XTextNode* countLabel() const { return _countLabel; }
    /// The reason text of a locked or closed row; null when the row is open.
    const XTextNode* reasonLabel() const { return _reason; }

private:
    void lock(const std::string& reason);

    int _id = 0;
    XTextNode* _name = nullptr;
    XTextNode* _pointsLabel = nullptr;
    XTextNode* _countLabel = nullptr;
    XAniButton* _go = nullptr;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _lock = nullptr;
    XTextNode* _reason = nullptr;
};

class XDailyInfo : public XPanel {
public:
    static constexpr PanelTag kTag = 17002;

    XDailyInfo();
    bool init() override;
    void setData(int id);

    CCXList* list() const { return _list; }

private:
    engine::Sprite* _icon = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _total = nullptr;
    XTextNode* _extra = nullptr;
    XTextNode* _type = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _pointsLine = nullptr;
    XRichEdit* _desc = nullptr;
    CCXList* _list = nullptr;
};

}  // namespace activities
