/*
 * Asks the server for one maid's record and draws it as a small card. showMaidLink creates the
 * panel, sends the request and shows the card straight away, so it stands empty until
 * recv_chat_get_nvpu hands the record to setup. What setup draws hangs under _content, which lets
 * a later reply clear the old drawing in one step. The kept record and _element serve the element
 * tip, which is opened from the card afterwards.
 */
#include "features/companions/maid_link.h"

#include <cmath>

#include "data/maid_tables.h"
#include "features/companions/maid_cache.h"
#include "features/companions/maid_rules.h"
#include "features/companions/maid_widgets.h"
#include "features/items/bag_cache.h"
#include "features/items/item_widgets.h"
#include "features/items/ui_host.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_toc.h"
#include "protocol/messages/chat_friend_mail/m_chat_get_nvpu_tos.h"
#include "protocol/messages/shared_records/p_nvpu_info.h"
#include "ui/text_format.h"

namespace companions {

namespace {

constexpr TextId kFriendCaption{11000347};
constexpr TextId kLockedLine{11000632};
// setup counts its lines from 0, so the first locked line takes text 11000322 and the fifth
// 11000326.
constexpr int kQualityNames = 11000322;
constexpr engine::Vec2 kPicture{126, 257};
constexpr float kPictureScale = 0.78f;

}  // namespace

XMaidInfoLink* XMaidInfoLink::create() {
    return createScreen<XMaidInfoLink>();
}

XMaidInfoLink::XMaidInfoLink() {
    setTag(kTag);
    listen(&XMaidInfoLink::recv_chat_get_nvpu);
}

bool XMaidInfoLink::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/maid/maidviewbg.png", {658, 453});
    _content = engine::Node::create();
    addChild(_content, 3);
    return true;
}

void XMaidInfoLink::send_chat_get_nvpu(int id) {
    proto::m_chat_get_nvpu_tos request;
    request.m_link_id = id;
    features::sendMessage(request);
}

// A reply without success draws nothing, so the card keeps whatever it showed before.
void XMaidInfoLink::recv_chat_get_nvpu(const proto::m_chat_get_nvpu_toc& reply) {
    if (reply.m_succ) setup(reply.m_nvpu);
}

void XMaidInfoLink::setup(const proto::p_nvpu_info& owned) {
    // A second reply replaces the first card rather than drawing over it.
    _content->removeAllChildren();
    // The button was a child of _content and has just been removed with it. Clearing the pointer
    // keeps AttribBtnEnable from touching it when the maid id has no table row and setup leaves
    // early.
    _element = nullptr;
    const auto* maid = data::XMaidXml::Instance()->getData(owned.m_nvpu_id);
    if (!maid) return;
    _maid = owned;
    auto* picture = XSprite::create(maidPicture(maid->img));
    if (picture) {
        picture->setPosition(kPicture);
        picture->setScale(kPictureScale);
        _content->addChild(picture, 1);
    }
    addMaidText(_content, maid->name, {295, 412}, 22);
    addMaidText(_content, maid->describe, {295, 374}, 22);
    for (int j = 0; j < maid->star; ++j) {
        if (auto* star = XSprite::create("data/commonui/star.png")) {
            star->setScale(0.9f);
            star->setPosition({85 + 32.0f * static_cast<float>(j), 415});
            _content->addChild(star, 3);
        }
    }
    const auto* level = data::XMaidLevelXml::Instance()->getData(owned.m_level);
    const auto* band = data::XMaidFriendlyXml::Instance()->getDataByFriendly(owned.m_friendly);
    // Level title, quality frame and friendliness need both table rows; if one is missing, all of
    // them are left out and the rest of the card is still drawn.
    if (level && band) {
        const auto title = maidLevelTitle(owned.m_level);
        addMaidText(_content, title.text, {495, 412}, 22, qualityRgb(title.quality));
        if (auto* frame = XSprite::create(maidQualityFrame(level->quality))) {
            frame->setPosition(kPicture);
            frame->setScale(kPictureScale);
            _content->addChild(frame, 2);
        }
        addMaidText(_content, textOf(kFriendCaption), {30, 30}, 22);
        addMaidText(_content, XMaidCache::getFriendText(owned.m_friendly), {170, 30}, 22, tableRgb(band->color));
    }
    _element = makeElementButton(maid->attrib, [this] { onButtonClick5(); });
    _element->setPosition({6, 375});
    _element->setScale(0.8f);
    _content->addChild(_element, 5);
    const auto* element = data::XMaidAttribXml::Instance()->getData(maid->attrib);
    const auto& lines = owned.m_xilian_attrs;
    for (int k = 0; k < 5; ++k) {
        const float y = 290 - 37.0f * static_cast<float>(k);
        // Rows beyond the record's wash lines are drawn as locked. With three lines, k = 3 and k =
        // 4 get the locked text in the colours of qualities 4 and 5.
        if (static_cast<std::size_t>(k) >= lines.size()) {
            addMaidText(_content, formatText(kLockedLine, textOf(TextId{kQualityNames + k})), {295, y}, 22,
                        qualityRgb(k + 1));
            continue;
        }
        const auto& wash = lines[static_cast<std::size_t>(k)];
        const auto line =
            maidLineValue(*maid, wash.m_attr_type, wash.m_attr_value, maidGrowth(owned.m_exps, wash.m_slot));
        const auto colour = rateRgb(line.rate);
        addMaidText(_content,
                    items::formatItemText(items::XBagCache::GetAttrItemByTypeValue(wash.m_attr_type, line.value)),
                    {295, y}, 20, colour);
        // The bonus is a share of the line's own value, rounded up: a value of 101 with an add of
        // 0.25 gives 25.25 and shows +26. Without a friendliness row it shows +0. The element
        // bonus below starts from the same value, not from this sum, and counts only when the
        // element's addtype matches the line's type.
        const int friendly = band ? static_cast<int>(std::ceil(static_cast<float>(line.value) * band->add)) : 0;
        addMaidText(_content, formatText("+%d", friendly), {500, y}, 20, colour);
        const int elemental = element && element->addtype == wash.m_attr_type
                                  ? static_cast<int>(std::ceil(static_cast<float>(line.value) * element->add))
                                  : 0;
        addMaidText(_content, formatText("+%d", elemental), {610, y}, 20, colour);
    }
    int m = 0;
    for (const int suitId : maid->suit) {
        if (const auto* suit = data::XMaidSuitXml::Instance()->GetMaidSuitData(suitId)) {
            addMaidText(_content, suit->desc, {295, 96 - 37.0f * static_cast<float>(m)}, 22);
        }
        // Counted even when the suit has no row, so the place of an unknown suit stays blank and
        // the later ones keep their heights.
        ++m;
    }
}

void XMaidInfoLink::onButtonClick5() {
    showElementTip(this, _element, _maid.m_nvpu_id, {12, 260});
}

void XMaidInfoLink::AttribBtnEnable() {
    if (_element) _element->setEnable(true);
}

}  // namespace companions

namespace nav {

void showMaidLink(int maidId) {
    if (auto* card = companions::XMaidInfoLink::create()) {
        // The constructor has already registered the reply handler, so the request can go out
        // before the card is on screen.
        card->send_chat_get_nvpu(maidId);
        card->show();
    }
}

}  // namespace nav
