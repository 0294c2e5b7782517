/*
 * Runs the wash page, where a maid's attribute lines are rerolled and the result is kept or rolled
 * again. The constructor registers the reply handlers, init builds the rows and buttons, and reset
 * draws the current maid from the cache. A button only sends a request; the page changes when the
 * reply comes back, is sorted, written to the cache and drawn by UpDataUI. The locked lines are
 * shared by the check boxes, the price and the wash request, and are held as slot numbers, not row
 * positions.
 */
#include "features/companions/maid_wash.h"

#include <algorithm>

#include "data/game_config.h"
#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_rules.h"
#include "features/companions/maid_widgets.h"
#include "features/items/item_host.h"
#include "features/services/game_services.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_save_tos.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_toc.h"
#include "protocol/messages/maid_pet/m_nvpu_xilian_tos.h"
#include "protocol/messages/shared_records/p_fu_hun_attr.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/button.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr int kRowNames = 17000200;

}  // namespace

XMaidWashPage* XMaidWashPage::create() {
    return createScreen<XMaidWashPage>();
}

XMaidWashPage::XMaidWashPage() {
    listen(&XMaidWashPage::recv_nvpu_xilian);
    listen(&XMaidWashPage::recv_nvpu_xilian_save);
}

bool XMaidWashPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({640, 420});
    addPicture("data/maid/maid/frame2.png", {0, 0});
    addPicture("data/maid/maid/washorg.png", {100, 370});
    addPicture("data/maid/maid/attrmax.png", {300, 370});
    addPicture("data/maid/maid/washend.png", {460, 370});
    addPicture("data/maid/maid/washgezi.png", {76, 136});
    addPicture("data/maid/maid/washgezi2.png", {300, 136});
    addPicture("data/maid/maid/washgezi.png", {435, 136});
    for (int r = 0; r < kRows; ++r) {
        const float y = 312 - 43.0f * static_cast<float>(r);
        auto* box = XCheckBox::create();
        box->setup(engine::Vec2{22, y - 5}, "data/maid/maid/lock1.png", "data/maid/maid/lock2.png",
                   "data/maid/maid/lock3.png");
        // The handler ignores which box was touched, because OnCheckBoxSelect reads all the active
        // boxes again.
        box->setTarget([this](engine::Node*) { OnCheckBoxSelect(); });
        addChild(box, 5);
        const auto i = static_cast<std::size_t>(r);
        _boxes[i] = box;
        _names[i] = addLabel("", {82, y}, {.size = 20});
        _values[i] = addLabel("", {205, y}, {.size = 20});
        _caps[i] = addLabel("", {330, y}, {.size = 20, .color = engine::Color3B::RED});
        _resultNames[i] = addLabel("", {442, y}, {.size = 20});
        _resultValues[i] = addLabel("", {565, y}, {.size = 20});
    }
    _cost = engine::Node::create();
    addChild(_cost, 3);
    if (auto* di = XSprite::create("data/commonui/di1.png")) {
        di->setAnchorPoint({0, 0});
        di->setPosition({300, 4});
        _cost->addChild(di);
    }
    if (auto* coin = XSprite::create("data/commonui/silver.png")) {
        coin->setAnchorPoint({0, 0});
        coin->setPosition({320, 20});
        _cost->addChild(coin, 1);
    }
    _costLabel = addLabel("", {362, 22}, {.size = 24, .color = kYellow});
    _costLabel->setLocalZOrder(5);
    _wash = addButton({"data/maid/maid/btn_wash1.png", "data/maid/maid/btn_wash2.png", ""}, {440, 70},
                      &XMaidWashPage::OnButtonClickXiLian);
    // Shares its position with the wash button, so exactly one of the two should be visible at a
    // time.
    _rewash = addButton({"data/maid/maid/btn_rewash1.png", "data/maid/maid/btn_rewash2.png", ""}, {440, 70},
                        &XMaidWashPage::OnButtonClickReXilian);
    _keep = addButton({"data/maid/maid/btn_store1.png", "data/maid/maid/btn_store2.png", ""}, {100, 70},
                      &XMaidWashPage::OnButtonClickRetaion);
    // Hidden here as well as in UpDataUI, because reset returns without drawing when there is no
    // current maid to show.
    _rewash->setVisible(false);
    _keep->setVisible(false);
    // Has to come last: drawing writes to the boxes, labels and buttons created above.
    reset();
    return true;
}

void XMaidWashPage::reset() {
    auto* cache = XMaidCache::Instance();
    const int id = cache->_currentMaidId;
    const auto* owned = cache->getMaidInfo(id);
    // A maid missing from the table or from the cache leaves the page, and the maid id used by
    // requests, unchanged.
    if (!data::XMaidXml::Instance()->getData(id) || !owned) return;
    UpDataUI(*owned);
}

void XMaidWashPage::UpDataUI(const proto::p_nvpu_info& owned) {
    // Remembered because both requests name this maid, the one drawn, and do not look up the
    // cache's current one.
    _maidId = owned.m_nvpu_id;
    const auto* maid = data::XMaidXml::Instance()->getData(_maidId);
    for (int r = 0; r < kRows; ++r) {
        const auto i = static_cast<std::size_t>(r);
        // Every row is first put back to its empty state, since the maid may have fewer lines than
        // rows and old texts would otherwise remain.
        _boxes[i]->setEnable(false);
        _boxes[i]->setSelected(false);
        _values[i]->setString("");
        _caps[i]->setString("");
        _names[i]->setString(textOf(TextId{kRowNames + r}));
        _names[i]->setTextColor(engine::Color4B(qualityRgb(r + 1)));
        _resultNames[i]->setString("");
        _resultValues[i]->setString("");
    }
    _activeLines.clear();
    // Draws one line in either column and returns the figures, so the caller can also fill in the
    // cap. The slot is the 1-based number that finds the line's growth, and the colour follows the
    // rate of value to cap. Without a table row for the maid, the figures are all 0.
    const auto show = [&](const proto::p_fu_hun_attr& line, XTextNode* name, XTextNode* value) {
        const auto drawn =
            maid ? maidLineValue(*maid, line.m_attr_type, line.m_attr_value, maidGrowth(owned.m_exps, line.m_slot))
                 : MaidLineValue{};
        const auto colour = engine::Color4B(rateRgb(drawn.rate));
        // When the type has no name, the label keeps what the loop above gave it: the row's
        // default name on the left, nothing on the right.
        if (const auto text = bonusTypeName(line.m_attr_type); !text.empty()) name->setString(text);
        value->setString(formatText("%d", drawn.value));
        name->setTextColor(colour);
        value->setTextColor(colour);
        return drawn;
    };
    const auto& lines = owned.m_xilian_attrs;
    for (std::size_t r = 0; r < lines.size() && r < kRows; ++r) {
        _boxes[r]->setEnable(true);
        // Keeps _activeLines in step with the boxes: entry r is the slot behind box r, which
        // OnCheckBoxSelect depends on.
        _activeLines.push_back(lines[r].m_slot);
        // Ticks are restored by slot from _locks, as the loop above cleared them. Without this, a
        // reply would show the boxes unticked while their slots still counted in the price and the
        // next request.
        _boxes[r]->setSelected(std::find(_locks.begin(), _locks.end(), lines[r].m_slot) != _locks.end());
        const auto drawn = show(lines[r], _names[r], _values[r]);
        _caps[r]->setString(formatText("%d", drawn.cap));
    }
    const auto& results = owned.m_xilian_new_attrs;
    for (std::size_t r = 0; r < results.size() && r < kRows; ++r) show(results[r], _resultNames[r], _resultValues[r]);
    // A new result that has not been kept swaps the single wash button for rewash and keep. Once a
    // reply carries no new lines, the wash button returns.
    _pending = !results.empty();
    _wash->setVisible(!_pending);
    _rewash->setVisible(_pending);
    _keep->setVisible(_pending);
    UpdateMoney();
}

void XMaidWashPage::UpdateMoney() {
    _cost->setVisible(true);
    // The price depends on how many lines are locked, not on which, so it is computed again after
    // each drawing and each tick.
    _price = data::XGameConfigXml::Instance()->maidWash.price(static_cast<int>(_locks.size()));
    _costLabel->setString(items::itemsHost().formatSilver(_price));
}

void XMaidWashPage::OnCheckBoxSelect() {
    // Built afresh from the boxes. If the rows hold slots 1, 3 and 4 and the first and third boxes
    // are ticked, _locks becomes {1, 4} and the price is taken for two locks.
    _locks.clear();
    for (std::size_t r = 0; r < _activeLines.size(); ++r) {
        if (_boxes[r]->getSelected()) _locks.push_back(_activeLines[r]);
    }
    UpdateMoney();
}

void XMaidWashPage::OnButtonClickXiLian() {
    send_nvpu_xilian();
}

void XMaidWashPage::OnButtonClickReXilian() {
    // Sends the same request as a first wash, with the locks as they are now ticked.
    send_nvpu_xilian();
}

void XMaidWashPage::OnButtonClickRetaion() {
    send_nvpu_xilian_save();
}

void XMaidWashPage::send_nvpu_xilian() {
    proto::m_nvpu_xilian_tos request;
    request.m_nvpu_id = _maidId;
    request.m_lock_list = _locks;
    features::sendMessage(request);
}

void XMaidWashPage::send_nvpu_xilian_save() {
    proto::m_nvpu_xilian_save_tos request;
    // Only the maid is named; the new lines themselves are not sent back.
    request.m_nvpu_id = _maidId;
    features::sendMessage(request);
}

void XMaidWashPage::applyReply(const proto::p_nvpu_info& maid) {
    // The reply is const and the sort works in place, so a copy is needed. Sorting before the
    // store gives the cache and the page the same order of lines.
    auto sorted = maid;
    XMaidCache::sortNvpuAttr(&sorted);
    // Replaces the whole cached record. If the cache lacks the maid nothing is added to it, yet
    // the page still draws the reply.
    if (auto* owned = XMaidCache::Instance()->getMaidInfo(sorted.m_nvpu_id)) *owned = sorted;
    UpDataUI(sorted);
}

void XMaidWashPage::recv_nvpu_xilian(const proto::m_nvpu_xilian_toc& reply) {
    applyReply(reply.m_nvpu);
}

void XMaidWashPage::recv_nvpu_xilian_save(const proto::m_nvpu_xilian_save_toc& reply) {
    // Both replies carry the full maid record, so keeping a result goes the same way as washing.
    applyReply(reply.m_nvpu);
}

}  // namespace companions
