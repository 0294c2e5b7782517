#pragma once

#include <array>

#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_item_use_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

namespace proto {
class m_equip_load_toc;
class m_equip_unload_toc;
class m_equip_akey_replace_toc;
class m_item_use_toc;
}  // namespace proto

namespace engine {
class ProgressTimer;
}

// The attribute tab of the bag's info panel: for equipment its name, cell, stars, boost level with the experience
// bar, description, base statistics and level-up extras, weight and combat power, with the attribute details
// pop-up (growth rates, gains per level, wash lines) and the quality route; for other goods their name, amount,
// effect and description.

namespace items {

class XBagItem;

class XInfoEquipAttrPage : public XLayer {
public:
    static constexpr int kTag = 12005;
    static XInfoEquipAttrPage* create();
    XInfoEquipAttrPage();
    ~XInfoEquipAttrPage() override;
    bool init() override;
    void setData(const proto::p_goods& goods);
    void onButtonHelp();
    void onButtonQualityLine();
    /// Wearing, taking off and swapping groups draw the page's goods again.
    void recv_equip_load(const proto::m_equip_load_toc& reply);
    void recv_equip_unload(const proto::m_equip_unload_toc& reply);
    void recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& reply);
    XButton* routeButton() const { return _route; }

private:
    proto::p_goods _goods;
    XTextNode* _name = nullptr;
    XBagItem* _cell = nullptr;
    XTextNode* _weight = nullptr;
    XTextNode* _power = nullptr;
    XButton* _route = nullptr;
    XTextNode* _level = nullptr;
    engine::ProgressTimer* _bar = nullptr;
    XTextNode* _exp = nullptr;
    std::array<engine::Sprite*, 3> _baseBoxes{};
    std::array<XTextNode*, 3> _baseNames{}, _baseValues{};
    XRichEdit* _desc = nullptr;
    engine::Node* _content = nullptr;
};

class XInfoEquipAttrPageHelp : public XPanel {
public:
    static constexpr PanelTag kTag = 15028;
    static XInfoEquipAttrPageHelp* create();
    XInfoEquipAttrPageHelp();
    bool init() override;
    void setData(const proto::p_goods& goods);

private:
    XTextNode* _effect = nullptr;
    std::array<XTextNode*, 3> _names{}, _values{}, _rates{};
    engine::Node* _content = nullptr;
};

class XInfoGeneralAttrPage : public XLayer {
public:
    static constexpr int kTag = 12010;
    static XInfoGeneralAttrPage* create();
    XInfoGeneralAttrPage();
    bool init() override;
    void setData(const proto::p_goods& goods);
    /// The amount left after a use; after the last unit the label keeps the old count.
    void recv_item_use(const proto::m_item_use_toc& reply);

private:
    proto::p_goods _goods;
    XTextNode* _name = nullptr;
    XBagItem* _cell = nullptr;
    XTextNode* _amount = nullptr;
    XRichEdit* _effect = nullptr;
    XRichEdit* _desc = nullptr;
};

}  // namespace items
