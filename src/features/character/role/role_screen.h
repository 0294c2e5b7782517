#pragma once

#include <array>

#include "protocol/messages/items/m_equip_akey_replace_toc.h"
#include "protocol/messages/items/m_equip_level_up_toc.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_quality_up_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/items/m_equip_xilian_save_toc.h"
#include "protocol/messages/items/m_goods_update_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

namespace proto {
class m_equip_load_toc;
class m_equip_unload_toc;
class m_equip_level_up_toc;
class m_equip_quality_up_toc;
class m_equip_xilian_save_toc;
class m_equip_akey_replace_toc;
class m_goods_update_toc;
}  // namespace proto

namespace items {
class XBagItem;
class XBagItem2;
}  // namespace items

// The character screen: a paper doll of the seven slots of the equipment group the role wears, its name and the
// worn weight against the limit, and on the right either the list of the equipment the role can wear or its
// attribute page. Buttons switch the worn group (1, 2, 3 and round), swap the two pages, open the suit list, a help
// text and, behind its gate, the fashion screen.

namespace character {

class XRoleAttrPage;
class XRoleEquipPage;

class XRoleLayer : public XPanel {
public:
    static constexpr PanelTag kTag = 11000;
    static XRoleLayer* create();
    XRoleLayer();
    bool init() override;

    /// Redraws the doll, the name and the weight from the own role, then the page shown.
    void updateEquip();
    void send_equip_akey_replace(int group);
    /// Takes the goods off in the worn group; no button of the screen sends it.
    void send_equip_unload(const proto::p_goods& goods);

    void OnButtonClickChangeEquip();
    void OnButtonClickAttribOrBag();
    void onButtonFamily();
    void onButtonHelp();
    void onButtonFashion();
    void onBagItemSelect(items::XBagItem* cell);

    void recv_equip_load(const proto::m_equip_load_toc&) { updateEquip(); }
    void recv_equip_unload(const proto::m_equip_unload_toc&) { updateEquip(); }
    void recv_equip_level_up(const proto::m_equip_level_up_toc&) { updateEquip(); }
    void recv_equip_quality_up(const proto::m_equip_quality_up_toc&) { updateEquip(); }
    void recv_equip_xilian_save(const proto::m_equip_xilian_save_toc&) { updateEquip(); }
    void recv_equip_akey_replace(const proto::m_equip_akey_replace_toc& reply);

    XRoleEquipPage* equipPage() const { return _equipPage; }
    XRoleAttrPage* attrPage() const { return _attrPage; }
    items::XBagItem* cell(int slot) const { return _cells[static_cast<std::size_t>(slot - 1)]; }
    XTextNode* weightLabel() const { return _weight; }
    XButton* fashionButton() const { return _fashion; }

private:
    void showSuitButton(int group);
    void showToggle(bool toAttributes);
    void addEquipPage(bool fill);
    void removeAttrPage();

    std::array<items::XBagItem*, 7> _cells{};
    std::array<XTextNode*, 7> _captions{};
    std::array<XTextNode*, 7> _values{};
    XTextNode* _name = nullptr;
    XTextNode* _weight = nullptr;
    XButton* _suit = nullptr;
    XButton* _toggle = nullptr;
    XButton* _fashion = nullptr;
    XRoleEquipPage* _equipPage = nullptr;
    XRoleAttrPage* _attrPage = nullptr;
};

/// The right-hand page of the equipment the role can wear: every slot, or one slot after a tap on an empty cell.
/// A tap wears a goods, or compares it with the worn one of its slot.
class XRoleEquipPage : public XLayer {
public:
    static constexpr int kTag = 11030;
    static XRoleEquipPage* create();
    XRoleEquipPage();
    bool init() override;
    void setVisible(bool visible) override;

    void SetAllBagItem();
    void SetBagItem(int slot);
    void onListItemSelected(items::XBagItem2* cell);

    void recv_goods_update(const proto::m_goods_update_toc&) { refill(); }
    void recv_equip_load(const proto::m_equip_load_toc&) { refill(); }
    void recv_equip_unload(const proto::m_equip_unload_toc&) { refill(); }

    CCXList* list() const { return _list; }
    int slotFilter() const { return _slotFilter; }
    engine::Sprite* emptyPicture() const { return _empty; }

private:
    void refill();
    void addCell(const proto::p_goods& goods, std::uint64_t options);
    void showEmpty(const std::string& picture);

    CCXList* _list = nullptr;
    proto::p_goods _selected;
    int _slotFilter = 0;
    bool _firstFill = true;
    engine::Sprite* _empty = nullptr;
};

}  // namespace character
