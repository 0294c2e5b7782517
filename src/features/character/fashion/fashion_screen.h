#pragma once

#include <array>
#include <map>
#include <vector>

#include "data/fashion_table.h"
#include "protocol/messages/growth/m_shizhuang_shop_info_toc.h"
#include "protocol/messages/growth/p_shizhuang_info.h"
#include "ui/panel.h"

// The fashion screen: every fashion the role can wear, worn first, then owned, then the others; the chosen one on a
// standing figure with its name, description, how to get it, its bonuses and its time left; the summed bonuses of
// every owned fashion; and one button that buys, wears, takes off or leads to where the fashion is got. Every
// action's answer asks for the list again.

namespace character {

class XFashionRoleItemLayer;

class XFashionLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 19000;
    static XFashionLayer* create();
    XFashionLayer();
    ~XFashionLayer() override;
    bool init() override;

    void send_shizhuang_shop_info();
    void recv_shizhuang_shop_info(const proto::m_shizhuang_shop_info_toc& reply);
    void onButtonBuy();
    void onListItemSelected(XFashionRoleItemLayer* item, int index);
    void updateTime(float dt);

    CCXList* list() const { return _list; }
    XFashionRoleItemLayer* selected() const { return _selected; }
    int mode() const { return _mode; }
    XTextNode* priceOrTime() const { return _priceOrTime; }
    XButton* actionButton() const { return _action; }
    XTextNode* sumRow(int row) const { return _sums[static_cast<std::size_t>(row)]; }
    XTextNode* bonusRow(int row) const { return _bonuses[static_cast<std::size_t>(row)]; }
    const std::map<int, int>& sums() const { return _sum; }

private:
    void setButtonPictures(const std::string& normal, const std::string& pressed);
    void stopCountdown();

    CCXList* _list = nullptr;
    XFashionRoleItemLayer* _selected = nullptr;
    data::XFashionData _fashion;
    int _typeId = 0;
    std::vector<proto::p_shizhuang_info> _owned;
    std::map<int, int> _sum;
    int _remaining = 0;
    int _mode = 1;
    engine::Node* _figureHolder = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _desc = nullptr;
    XTextNode* _getWay = nullptr;
    XTextNode* _priceOrTime = nullptr;
    engine::Sprite* _priceIcon = nullptr;
    XButton* _action = nullptr;
    std::array<XTextNode*, 5> _sums{};
    std::array<XTextNode*, 4> _bonuses{};
};

/// One fashion of the list: its icon, its name and, while worn, a badge; greyed while not owned.
class XFashionRoleItemLayer : public XSelectLayer {
public:
    static XFashionRoleItemLayer* create();
    bool init() override;
    void setData(const data::XFashionData& fashion, int state);
    data::XFashionData getData() const { return _fashion; }
    void showHighlight(bool shown);

private:
    data::XFashionData _fashion;
    engine::Sprite* _icon = nullptr;
    engine::Sprite* _highlight = nullptr;
    XTextNode* _name = nullptr;
};

}  // namespace character
