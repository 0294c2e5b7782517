#pragma once

#include <vector>

#include "protocol/messages/role/m_role_stall_finish_toc.h"
#include "protocol/messages/role/m_role_stall_request_toc.h"
#include "protocol/messages/role/m_role_stall_update_toc.h"
#include "protocol/messages/shared_records/p_stall_goods_info.h"
#include "protocol/messages/shared_records/p_xiajia_goods_info.h"
#include "ui/panel.h"

namespace proto {
class m_role_stall_update_toc;
class m_role_stall_request_toc;
class m_role_stall_finish_toc;
}  // namespace proto

class XTextField;

namespace items {
class XBagItem;
class XBagItem2;
}  // namespace items

// The own stall: on the left the stall's name, the goods on sale (up to 20) with the take-off, record and help
// buttons; on the right the role's bag in three tabs, whose goods go on sale through the listing dialog while the
// stall runs. A button starts the stall under its name and then closes it; a clock shows the time it has left.

namespace commerce {

/// One goods on sale, in the own stall and in another player's.
class XStallSellingItemLayer : public XLayer {
public:
    static XStallSellingItemLayer* create();
    bool init() override;

    void setData(const proto::p_stall_goods_info& info);
    void setSelect(bool selected);
    bool getSelect() const { return _selected; }
    proto::p_stall_goods_info getgoodsinfo() const { return _info; }

private:
    proto::p_stall_goods_info _info;
    bool _selected = false;
    engine::Sprite* _check = nullptr;
    engine::Sprite* _highlight = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _amount = nullptr;
    XTextNode* _price = nullptr;
};

class XStallSellingLayer : public XLayer {
public:
    static constexpr int kNodeTag = 31002;
    static XStallSellingLayer* create();
    XStallSellingLayer();
    bool init() override;

    std::string getStallName() const;
    void setStallName(const std::string& name);
    int getItemNum() const { return _count; }
    void stallFinish();

    void recv_m_role_stall_update_toc(const proto::m_role_stall_update_toc& reply);
    void onListItemSelected(int index);
    void OnButtonClickDown();
    void OnButtonClickInfo();
    void onButtonHelp();

    CCXList* list() const { return _list; }
    const std::vector<proto::p_xiajia_goods_info>& selection() const { return _selection; }
    XButton* takeOffButton() const { return _takeOff; }
    XTextNode* countLabel() const { return _countLabel; }

private:
    XTextField* _name = nullptr;
    CCXList* _list = nullptr;
    XTextNode* _countLabel = nullptr;
    XButton* _takeOff = nullptr;
    std::vector<proto::p_xiajia_goods_info> _selection;
    int _count = 0;
};

enum XStallBagTab : int { kStallTabEquipment = 0, kStallTabGoods = 1, kStallTabFragments = 2 };

class XStallParentLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 31001;
    static XStallParentLayer* create();
    XStallParentLayer();
    bool init() override;

    int getChildType() const { return _tab; }
    void OnButtonClickEquip() { showBag(kStallTabEquipment); }
    void OnButtonClickItem() { showBag(kStallTabGoods); }
    void OnButtonClickSuiPian() { showBag(kStallTabFragments); }
    void onListItemSelected(items::XBagItem2* cell);
    void onButtonStall();
    void OnButtonClickShoutan();
    void update(float dt) override;

    void recv_m_role_stall_request_toc(const proto::m_role_stall_request_toc& reply);
    void recv_m_role_stall_finish_toc(const proto::m_role_stall_finish_toc& reply);
    /// The stall ended, by the server's reply or by its clock running out.
    void stallFinished();
    /// Shows the bag's gold again.
    void refreshGold();
    void showBag(int tab);

    bool stalling() const { return _stalling; }
    XStallSellingLayer* selling() const { return _selling; }
    CCXList* bagList() const { return _bag; }
    XButton* tabButton(int tab) const { return _tabs[tab]; }
    XButton* startButton() const { return _start; }
    XButton* closeButton() const { return _close; }
    XTextNode* countdownLabel() const { return _countdown; }

private:
    bool _stalling = false;
    int _tab = kStallTabEquipment;
    XStallSellingLayer* _selling = nullptr;
    XButton* _tabs[3] = {nullptr, nullptr, nullptr};
    CCXList* _bag = nullptr;
    XTextNode* _countdown = nullptr;
    XTextNode* _gold = nullptr;
    XButton* _start = nullptr;
    XButton* _close = nullptr;
    static float _elapsed;
};

}  // namespace commerce
