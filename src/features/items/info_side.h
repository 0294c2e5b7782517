#pragma once

#include <vector>

#include "protocol/messages/shared_records/p_goods.h"
#include "protocol/messages/shared_records/p_jinzhen_info.h"
#include "ui/layer.h"

namespace items {

enum XGoodsInfoPages : int { kInfoAttributes = 1, kInfoGetWay = 2, kInfoSuits = 3 };

/// The side panel of the bag and of the needle bag: the selected goods' (or needle's) details with boost-or-use,
/// sell and the multi-sell controls; a needle has its level-up and growth buttons instead.
class XInfoLayer : public XLayer {
public:
    static constexpr int kTag = 12003;
    static XInfoLayer* create();
    bool init() override;
    void setGoodInfo(const proto::p_goods& goods);
    void setGoodInfo(const proto::p_jinzhen_info& needle);
    /// Shows a tab (`XGoodsInfoPages`).
    void setChild(int page);
    void OnButtonClickAttr() { setChild(kInfoAttributes); }
    void onButtonGet() { setChild(kInfoGetWay); }
    void onButtonFamily() { setChild(kInfoSuits); }
    void UpSellState(int silver, int count);
    XTabHost* tabs() const { return _tabs; }

    void onButtonDaZao();
    void OnButtonClickSell();
    void OnButtonClickSelectAll();
    void OnButtonClickAskOk();
    void onButtonJinzhenGrowup();

    engine::Node* page() const { return _page; }
    XButton* boostOrUseButton() const { return _boostOrUse; }
    XButton* growthButton() const { return _growth; }

private:
    void showMultiSell(bool on);
    void showNeedlePage();

    proto::p_goods _goods;
    proto::p_jinzhen_info _needle;
    engine::Node* _page = nullptr;
    XButton* _growth = nullptr;
    XTabHost* _tabs = nullptr;
    XButton* _boostOrUse = nullptr;
    XButton* _sell = nullptr;
    XButton* _selectAll = nullptr;
    XButton* _confirm = nullptr;
    std::vector<engine::Node*> _multiSell;
    XTextNode* _count = nullptr;
    XTextNode* _sum = nullptr;
};

}  // namespace items
