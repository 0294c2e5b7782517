#pragma once

#include "protocol/messages/growth/m_jingmai_jinzhen_load_toc.h"
#include "protocol/messages/growth/m_jingmai_jinzhen_unload_toc.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/panel.h"

// The popup of one needle of the meridian grid: its attributes or where to get it, and the actions insert or take
// out, and level up.

namespace proto {
class m_jingmai_jinzhen_load_toc;
class m_jingmai_jinzhen_unload_toc;
}  // namespace proto

namespace items {
class XBagItem;
class XItemGetWay;
}  // namespace items

namespace growth {

/// Where the details were opened from; the meridian grid is the only origin here, 0 and 2 hide the get-way button.
enum OpenJingZhenItemInfoFrom : int { kFromOther = 0, kFromGrid = 1, kFromElsewhere = 2 };

class XJinZhenDetails : public XPanel {
public:
    static constexpr PanelTag kTag = 11017;
    static XJinZhenDetails* create();
    XJinZhenDetails();
    bool init() override;

    void setData(const proto::p_jinzhen_info& needle, int origin);
    void onButtonClickLevelup();
    void onButtonGet();
    void onButtonWearAndDrop();
    void send_jingmai_jinzhen_load();
    static void send_jingmai_jinzhen_unload(int needleId);

    void recv_jingmai_jinzhen_load(const proto::m_jingmai_jinzhen_load_toc& reply);
    void recv_jingmai_jinzhen_unload(const proto::m_jingmai_jinzhen_unload_toc& reply);

    const proto::p_jinzhen_info& needle() const { return _needle; }
    XButton* wearButton() const { return _wear; }
    XButton* getWayButton() const { return _getWay; }
    engine::Node* attrs() const { return _attrs; }
    bool showingGetWay() const { return _way != nullptr; }

private:
    proto::p_jinzhen_info _needle;
    int _origin = kFromGrid;
    items::XItemGetWay* _way = nullptr;
    XTextNode* _title = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _level = nullptr;
    items::XBagItem* _icon = nullptr;
    XRichEdit* _desc = nullptr;
    engine::Node* _content = nullptr;
    engine::Node* _attrs = nullptr;
    XButton* _levelUp = nullptr;
    XButton* _getWay = nullptr;
    XButton* _wear = nullptr;
    XButton* _close = nullptr;
};

/// Shows the details of a needle of the grid (origin 1).
void showNeedleDetails(const proto::p_jinzhen_info& needle);

/// The level-up panel with that needle, pushed.
void openNeedleLevelUp(const proto::p_jinzhen_info& needle);

}  // namespace growth
