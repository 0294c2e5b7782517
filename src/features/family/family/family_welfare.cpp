/*
 * Lays out three rows from one small table, then sets the two panel buttons and the benefit's bar,
 * figure and claim button over them. The held family record decides while the page is built
 * whether there is a claim button and whether it can be pressed. Claiming only sends a request;
 * the reply sets the claimed flag in the record, disables the button and empties the bar. As the
 * flag lives in the record, a page built later from it starts out as claimed.
 */
#include "features/family/family/family_welfare.h"

#include "features/family/family/family_rules.h"
#include "features/family/family/family_shop.h"
#include "features/family/family/family_skills.h"
#include "features/family/family/family_widgets.h"
#include "features/services/game_services.h"
#include "platform/engine/progress_timer.h"
#include "protocol/messages/family_country/m_family_get_benefit_toc.h"
#include "protocol/messages/family_country/m_family_get_benefit_tos.h"
#include "protocol/messages/shop/p_shop_currency.h"
#include "ui/rich_edit.h"
#include "ui/toast.h"

namespace family {

namespace {

constexpr TextId kNoTip{11005060};

struct Row {
    float y;
    const char* icon;
    const char* title;
    // A text id as a plain number. 0 leaves the row without a text box, as in the third row, where
    // init puts the bar and the figure.
    int text;
};
constexpr Row kRows[3] = {{425, "data/family/skill/ico/1.png", "data/family/fuli/2.png", 11005030},
                          {310, "data/family/skill/ico/2.png", "data/family/fuli/16.png", 11005031},
                          {195, "data/family/skill/ico/3.png", "data/family/fuli/3.png", 0}};

}  // namespace

XFamilyFuliLayer* XFamilyFuliLayer::create() {
    return createScreen<XFamilyFuliLayer>();
}

XFamilyFuliLayer::XFamilyFuliLayer() {
    setTag(kTagWelfare);
    listen(&XFamilyFuliLayer::recv_m_family_get_benefit_toc);
}

bool XFamilyFuliLayer::init() {
    if (!XLayer::init()) return false;
    setContentSize({960, 550});
    for (const auto& row : kRows) {
        addPicture("data/family/fuli/1.png", {32, row.y});
        addPicture(row.icon, {50, row.y + 10}, 1);
        addPicture(row.title, {160, row.y + 40}, 1);
        if (row.text != 0)
            addRichEdit({{330, row.y + 15}, {420, 80}}, 20, 0xFFFFFF)->setString(textOf(TextId{row.text}));
    }
    addButton({"data/family/fuli/15.png", "data/family/fuli/14.png", ""}, {785, 455}, &XFamilyFuliLayer::onButtonSkill);
    addButton({"data/family/fuli/15.png", "data/family/fuli/14.png", ""}, {785, 340}, &XFamilyFuliLayer::onButtonShop);
    addPicture("data/family/main/familyscore.png", {330, 233}, 1);
    addLabel(TextId{11005037}, {330, 267}, {.size = 18});
    addPicture("data/family/fuli/4.png", {370, 235}, 1);
    _bar = addBar(this, "data/family/fuli/5.png", {370, 235});
    const auto* record = heldFamily();
    const int figure = record ? record->m_self_info.m_benefit : 0;
    _figure = addLabel(formatText("%d", figure), {555, 249}, {.size = 20, .color = kRed});
    _figure->setLocalZOrder(3);
    // A figure above 0 can only come from a held record, so the record is read below without a
    // null test. At 0 no button is made and _benefit stays null.
    if (figure > 0) {
        _benefit = addButton({"data/family/fuli/12.png", "data/family/fuli/13.png", "data/family/fuli/17.png"},
                             {785, 225}, &XFamilyFuliLayer::onButtonClickReward);
        if (record->m_self_info.m_is_get_benefit) {
            enable(_benefit, false);
        } else {
            // A full bar stands for a benefit still to be claimed. In the claimed case the bar
            // keeps the 0 that addBar gave it.
            _bar->setPercentage(100);
        }
    }
    addButton({"data/commonui/familytip1.png", "data/commonui/familytip2.png", ""}, {728, 253},
              &XFamilyFuliLayer::onButtonFamilyTip);
    return true;
}

void XFamilyFuliLayer::onButtonSkill() {
    if (auto* skills = XFamilySkillLayer::create()) skills->push();
}

void XFamilyFuliLayer::onButtonShop() {
    if (auto* shop = XFamilyShop::create()) {
        // A new shop panel has type 0, so it is told its type before it is pushed.
        shop->SetFamilyShopType(kFamilyShopType);
        shop->push();
    }
}

void XFamilyFuliLayer::onButtonClickReward() {
    features::sendMessage(proto::m_family_get_benefit_tos{});
}

// The arrival of the reply is what counts; its fields are not read. The button is tested because a
// page built with a figure of 0 has none, while the bar is made by init in every case.
void XFamilyFuliLayer::recv_m_family_get_benefit_toc(const proto::m_family_get_benefit_toc&) {
    if (auto* record = heldFamily()) record->m_self_info.m_is_get_benefit = true;
    if (_benefit) enable(_benefit, false);
    _bar->setPercentage(0);
}

// The benefit tip is asked for only with a family id above 0 and a held record. In the other
// cases, and when the tip comes back empty, the general text is used.
std::string XFamilyFuliLayer::tipText() {
    const auto* record = heldFamily();
    std::string tip;
    if (ownFamilyId() > 0 && record) tip = benefitTip(record->m_self_info.m_skills, record->m_summary.m_level);
    return tip.empty() ? textOf(kNoTip) : tip;
}

void XFamilyFuliLayer::onButtonFamilyTip() {
    messageBox(tipText());
}

}  // namespace family
