#pragma once

#include <functional>

#include "features/items/details_open.h"
#include "features/items/details_rules.h"
#include "protocol/messages/items/m_equip_load_toc.h"
#include "protocol/messages/items/m_equip_unload_toc.h"
#include "protocol/messages/shared_records/p_goods.h"
#include "ui/panel.h"

namespace proto {
class m_equip_load_toc;
class m_equip_unload_toc;
}  // namespace proto

namespace data {
struct XItemData;
struct XEquipBoostQualityupData;
}  // namespace data

class XRichEdit;

// The detail pop-ups of one goods: XEquipDetails for equipment and XGeneralDetails for other goods. The opening
// form decides the buttons and the place; from the character screen's bag they wear, take off and boost, from the
// depot they store and take out, and two equipment pop-ups side by side compare a goods with the worn one.

namespace items {

class XBagItem4;

class XEquipDetails : public XPanel {
public:
    static constexpr PanelTag kTag = 11013;
    static constexpr PanelTag kComparisonTag = 11014;

    static XEquipDetails* create();
    XEquipDetails();
    bool init() override;
    void setData(const proto::p_goods& goods, int form);
    /// Marks the comparison with the worn goods beside the combat power.
    void setPairResult(const proto::p_goods& worn);
    void close() override;
    /// Wearing or taking off draws the stored copy again, so the wear button changes its look.
    void recv_equip_load(const proto::m_equip_load_toc& reply);
    void recv_equip_unload(const proto::m_equip_unload_toc& reply);

    bool onButtonWearAndDrop();
    bool onButtonDepotIn();
    bool onButtonDepotOut();
    bool onButtonBuild();
    bool onButtonSuit();
    bool onButtonGetWay();
    bool onButtonQualityLine();

    const proto::p_goods& goods() const { return _goods; }
    int form() const { return _form; }
    XButton* wearButton() const { return _wear; }

private:
    /// Name, cell, weight, level, stars; the level shown.
    int addHeader(const data::XItemData& item, const data::XEquipBoostQualityupData& step);
    void addFormButtons(XLayer& buttons, const data::XItemData& item);
    void placeForForm();
    void addBoostHint();
    void addBaseBlock(const data::XItemData& item, int levelShown);
    void addLevelUpBlock();
    void addWashBlock(int washEntries);

    proto::p_goods _goods;
    int _form = kFormPlain;
    XTextNode* _name = nullptr;
    XBagItem4* _cell = nullptr;
    XTextNode* _weight = nullptr;
    XTextNode* _level = nullptr;
    XTextNode* _cap = nullptr;
    XTextNode* _power = nullptr;
    engine::Sprite* _arrow = nullptr;
    XTextNode* _hint = nullptr;
    XTextNode* _boostHint = nullptr;
    std::array<XTextNode*, 3> _baseNames{};
    std::array<XTextNode*, 3> _baseValues{};
    engine::Node* _attributes = nullptr;
    engine::Node* _content = nullptr;
    // Rebuilt on every fill, so that a refill replaces the buttons instead of adding more.
    engine::Node* _buttons = nullptr;
    XButton* _wear = nullptr;
    XButton* _suitButton = nullptr;
    XButton* _getWayButton = nullptr;
    XButton* _qualityLineButton = nullptr;
    // The side panels shown in place of the attributes, at most one of each.
    engine::Node* _suit = nullptr;
    engine::Node* _getWay = nullptr;
    engine::Node* _qualityLine = nullptr;
    engine::Node* _dim = nullptr;

    void toggleSide(engine::Node*& panel, XButton* button, const char* normal, const char* pressed,
                    const std::function<engine::Node*()>& make, XButton* partner);
};

class XGeneralDetails : public XPanel {
public:
    static constexpr PanelTag kTag = 11015;

    static XGeneralDetails* create();
    XGeneralDetails();
    bool init() override;
    void setup(int id, int typeId, int amount, int form);

    bool onButtonDepotIn();
    bool onButtonDepotOut();
    bool onButtonGetWay();

private:
    int _id = 0, _typeId = 0, _amount = 0;
    engine::Node* _getWay = nullptr;
    XButton* _getWayButton = nullptr;
    XTextNode* _name = nullptr;
    XTextNode* _plateName = nullptr;
    XTextNode* _amountLabel = nullptr;
    XBagItem4* _cell = nullptr;
    engine::Node* _buttons = nullptr;
    engine::Node* _attributes = nullptr;
    XRichEdit* _effect = nullptr;
    XRichEdit* _desc = nullptr;
};

}  // namespace items
