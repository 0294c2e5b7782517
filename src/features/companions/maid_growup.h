#pragma once

#include <array>
#include <vector>

#include "features/items/item_host.h"
#include "protocol/messages/maid_pet/m_nvpu_chengzhang_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

namespace items {
class XBagItem2;
}
namespace proto {
class m_nvpu_chengzhang_toc;
}

// The grow-up page of the maid detail: up to six units of growth material go into six cells, by the one-key button
// or from the material list, and the grow-up button feeds them to the maid. Each wash line shows its growth against
// its cap at the current level; a line whose growth changed while the page stays open counts up to the new value.

namespace companions {

class XMaidGrowupPage : public XLayer {
public:
    static constexpr int kCells = 6;
    static XMaidGrowupPage* create();
    XMaidGrowupPage();
    bool init() override;

    void reset();
    void updateSelect(const std::vector<proto::p_goods>& stacks);
    std::vector<proto::p_goods> GetCarialVec() const;
    void onBagItemSelect(items::XBagItem2* cell);
    void onButtonClickSelect();
    void onButtonClickGrowup();
    void send_nvpu_chengzhang();
    void recv_nvpu_chengzhang(const proto::m_nvpu_chengzhang_toc& reply);
    void onButtonHelp();

    items::XBagItem2* cell(int k) const { return _cells[static_cast<std::size_t>(k)]; }
    XTextNode* silver() const { return _silver; }
    XButton* oneKeyButton() const { return _oneKey; }
    XButton* growButton() const { return _grow; }
    engine::Node* lines() const { return _lines; }

private:
    void showSilver(long long amount);

    std::array<items::XBagItem2*, kCells> _cells{};
    std::array<XTextNode*, kCells> _counts{};
    std::array<int, 5> _last{};
    engine::Node* _lines = nullptr;
    XTextNode* _title = nullptr;
    XTextNode* _silver = nullptr;
    XButton* _oneKey = nullptr;
    XButton* _grow = nullptr;
};

class XMaidGrowupSelectLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 32005;
    static constexpr std::size_t kMaxChosen = 6;
    static XMaidGrowupSelectLayer* create();
    XMaidGrowupSelectLayer();
    bool init() override;

    void setSelectGoods(const std::vector<proto::p_goods>& goods);
    void onListItemSelected(items::XBagItem2* cell, int index);
    void onButtonClickOk();

    const std::vector<proto::p_goods>& chosen() const { return _chosen; }
    CCXList* list() const { return _list; }

private:
    std::vector<proto::p_goods> _chosen;
    CCXList* _list = nullptr;
};

}  // namespace companions
