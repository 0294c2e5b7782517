#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_item.h"
#include "ui/panel.h"

class XCheckBox;

namespace items {
class XBagItem;
}

// The level-up page of the maid detail: the level title, the five growth lines with their caps now and at the
// next level, and the price of the next level (a stack of a cost item and silver). Its button checks the price and
// goes on to the card roll, or first to the success-item dialog when the level-up can fail: that dialog offers the
// level's success item, which then travels with the request.

namespace companions {

class XMaidLevelupPage : public XLayer {
public:
    static XMaidLevelupPage* create();
    bool init() override;
    void reset();
    void recv_nvpu_jinhua();
    void onButtonClickLevelup();
    void onButtonHelp();

    const std::vector<proto::p_item>& costs() const { return _costs; }
    engine::Node* costGroup() const { return _costGroup; }
    engine::Node* lines() const { return _lines; }

private:
    std::vector<proto::p_item> _costs;
    int _owned = 0;
    engine::Node* _costGroup = nullptr;
    engine::Node* _lines = nullptr;
    XTextNode* _costName = nullptr;
    items::XBagItem* _costCell = nullptr;
    XTextNode* _ownedLabel = nullptr;
    engine::Sprite* _chanceImage = nullptr;
    XTextNode* _chance = nullptr;
    XTextNode* _silver = nullptr;
    XTextNode* _title = nullptr;
    engine::Sprite* _top = nullptr;
};

class XMaidLevelupSuccLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32008;
    static XMaidLevelupSuccLayer* create();
    XMaidLevelupSuccLayer();
    bool init() override;

    void setItemList(std::vector<proto::p_item> list, int itemId, int needed);
    /// Draws the count again after a purchase.
    void updateData();
    void OnButtonClickDefualt();
    void onButtonOK();
    void onButtonCancel();
    void openShopUi();

    bool enough() const { return _enough; }
    XTextNode* neededLabel() const { return _needed; }
    XCheckBox* checkBox() const { return _check; }

private:
    std::vector<proto::p_item> _list;
    int _itemId = 0;
    int _neededCount = 0;
    bool _enough = false;
    XCheckBox* _check = nullptr;
    items::XBagItem* _cell = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _needed = nullptr;
};

/// Opens the card roll with the goods to spend.
void openCardRoll(std::vector<proto::p_item> spend);

}  // namespace companions
