#include "features/social/mail/onekey_result.h"

#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "features/social/mail/mail_cache.h"
#include "features/social/mail/mail_layer.h"
#include "features/social/mail/mail_rules.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_toc.h"
#include "protocol/messages/chat_friend_mail/m_letter_accept_goods_tos.h"
#include "protocol/messages/chat_friend_mail/p_letter_info.h"
#include "ui/font_manager.h"
#include "ui/layer_manager.h"
#include "ui/list.h"

namespace mail {

namespace {

constexpr TextId kTitle{11001055};
constexpr TextId kBagFull{11002100};
constexpr const char* kTimerKey = "onekey_take";
constexpr std::uint64_t kCellOptions = items::kCellAmount | items::kCellLevel;

}  // namespace

XGetResultLayer* XGetResultLayer::create() {
    return createScreen<XGetResultLayer>();
}

XGetResultLayer::XGetResultLayer() {
    setTag(kTag);
    listen(&XGetResultLayer::recv_letter_accept_goods);
}

XGetResultLayer::~XGetResultLayer() {
    stop();
    if (auto* panel = dynamic_cast<XMailLayer*>(LayerManager::Instance()->getDialogByTag(XMailLayer::kTag))) {
        panel->setChild(_page);
    }
}

bool XGetResultLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/mail/onekeybg.png", {455, 312});
    _title =
        addLabel(kTitle, centre(257, 342), {.size = 28, .font = XFontManager::SystemFont(), .anchor = {0.5f, 0.5f}});
    _cells = addList({18, 18, 480, 284}, {90, 108}, 5, {6, 6});
    _cells->setScrollBarVisible(false);
    return true;
}

void XGetResultLayer::setType(int page, std::vector<std::int32_t> ids, std::vector<std::int32_t> keys) {
    _page = page;
    _ids = std::move(ids);
    _keys = std::move(keys);
    _running = true;
    schedule([this](float dt) { autoGetItem(dt); }, kTimerKey, kTakeInterval);
}

void XGetResultLayer::stop() {
    if (!_running) return;
    _running = false;
    unschedule(kTimerKey);
}

void XGetResultLayer::autoGetItem(float /*dt*/) {
    if (!_ids.empty()) {
        if (items::XBagCache::Instance()->isFull()) {
            features::toastText(kBagFull.value);
            return stop();
        }
        proto::m_letter_accept_goods_tos take;
        take.m_letter_id = _ids.front();
        take.m_take_key = _keys.empty() ? 0 : _keys.front();
        _ids.erase(_ids.begin());
        if (!_keys.empty()) _keys.erase(_keys.begin());
        features::sendMessage(take);
    }
    if (_ids.empty()) stop();
}

void XGetResultLayer::recv_letter_accept_goods(const proto::m_letter_accept_goods_toc& reply) {
    // The mail cache has booked the take already; the panel shows what the letter brought.
    std::optional<proto::p_letter_info> letter;
    auto* cache = XMailCache::Instance();
    for (const int page : {kMailSystem, kMailFight, kMailSocial}) {
        const auto& letters = cache->page(page)->letters;
        if (const auto it = letters.find(reply.m_letter_id); it != letters.end()) letter = it->second;
    }
    if (!letter) return;
    for (const auto& goods : letterGains(*letter)) {
        auto* cell = items::XBagItem2::create(100, 120);
        cell->setScale(0.9f);
        cell->setGoodsData(goods, kCellOptions);
        _cells->addItem(cell);
    }
    _cells->gotoBottom();
}

}  // namespace mail
