#include "features/social/phone/friend_rewards.h"

#include <algorithm>

#include "data/game_config.h"
#include "features/activities/reward_effects.h"
#include "features/character/role_cache.h"
#include "features/items/bag_cache.h"
#include "features/items/item_cells.h"
#include "features/services/game_services.h"
#include "features/social/phone/friend_invited.h"
#include "features/social/phone/phone_host.h"
#include "platform/engine/http/http_client.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_get_reward_tos.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_toc.h"
#include "protocol/messages/chat_friend_mail/m_phone_info_tos.h"
#include "ui/button.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/list.h"
#include "ui/rich_edit.h"
#include "ui/text_format.h"
#include "ui/text_node.h"

namespace phone {

namespace {

constexpr TextId kBagFull{11002100};
constexpr TextId kNumberHint{11000440};
constexpr engine::Size kRewardFrame{176, 82};
constexpr engine::Color3B kGreen{0, 255, 18};

int ownLevel() {
    return XRoleCache::Instance()->_role.m_attr.m_level;
}

struct Record {
    int id = 0;
    int needed = 0;
    std::string desc;
    std::vector<data::XRewardEntry> rewards;
};

std::vector<Record> records(RewardKind kind) {
    std::vector<Record> out;
    switch (kind) {
        case RewardKind::Bind:
            for (const auto& [id, r] : data::XFriendPushBindXml::Instance()->all()) {
                out.push_back({id, r.level, r.desc, r.reward});
            }
            break;
        case RewardKind::Invite:
            for (const auto& [id, r] : data::XFriendPushInviteXml::Instance()->all()) {
                out.push_back({id, r.pross, r.desc, r.reward});
            }
            break;
        case RewardKind::Receive:
            for (const auto& [id, r] : data::XFriendPushReceiveXml::Instance()->all()) {
                out.push_back({id, r.level, r.desc, r.reward});
            }
            break;
    }
    return out;
}

std::optional<Record> record(RewardKind kind, int id) {
    for (auto& r : records(kind)) {
        if (r.id == id) return r;
    }
    return std::nullopt;
}

}  // namespace

std::vector<RewardRow> firstRows(RewardKind kind, int level) {
    std::vector<RewardRow> rows;
    for (const auto& r : records(kind)) {
        rows.push_back({.id = r.id, .reached = kind == RewardKind::Invite ? 0 : level, .needed = r.needed});
    }
    return rows;
}

std::vector<RewardRow> rewardRows(RewardKind kind, const proto::m_phone_info_toc& reply, int level) {
    std::vector<RewardRow> claimable, progress, claimed;
    const auto& done = reply.m_claimed;
    for (const auto& r : records(kind)) {
        RewardRow row{.id = r.id, .reached = level, .needed = r.needed};
        if (kind == RewardKind::Invite) row.reached = 0;
        if (std::find(done.begin(), done.end(), r.id) != done.end()) {
            row.state = kRewardClaimed;
            if (kind == RewardKind::Invite) row.reached = r.needed;
            claimed.push_back(row);
            continue;
        }
        if (kind == RewardKind::Invite) {
            row.state = kRewardInProgress;
            for (const auto& entry : reply.m_invite_progress) {
                if (entry.m_id != r.id) continue;
                if (entry.m_num < r.needed) {
                    row.state = kRewardInProgress;
                    row.reached = entry.m_num;
                } else {
                    row.state = kRewardClaimable;
                    row.reached = r.needed;
                }
            }
        } else {
            row.state = level < r.needed ? kRewardInProgress : kRewardClaimable;
        }
        (row.state == kRewardClaimable ? claimable : progress).push_back(row);
    }
    claimable.insert(claimable.end(), progress.begin(), progress.end());
    claimable.insert(claimable.end(), claimed.begin(), claimed.end());
    return claimable;
}

// --- Row -----------------------------------------------------------------------------------------------------

bool XFriendRewardItem::init() {
    if (!XLayer::init()) return false;
    addBackground("data/activity/friendpush/reward_item1.png");
    _cell = items::XBagItem::create(100, 100);
    _cell->setPosition({10, 0});
    addChild(_cell, 1);
    _desc = addLabel("", {140, 65}, {.size = 24, .font = XFontManager::SystemFont()});
    _progress =
        addLabel("", {195, 18}, {.size = 24, .color = engine::Color3B::RED, .font = XFontManager::SystemFont()});
    _claim = activities::addAniButton(
        *this,
        {"data/activity/friendpush/get1.png", "data/activity/friendpush/get2.png", "data/activity/friendpush/get3.png"},
        {430, 20}, [this] { onButtonGet(); });
    _claim->setVisible(false);
    _icon = addPicture("data/activity/friendpush/jxz.png", {440, 22}, 2);
    _icon->setVisible(false);
    return true;
}

void XFriendRewardItem::setData(RewardKind kind, const RewardRow& row) {
    _id = row.id;
    _state = row.state;
    const auto held = record(kind, row.id);
    if (!held) return;
    // The cell ends showing the last reward of the list.
    for (const auto& reward : held->rewards) {
        _cell->setGoodsData(reward.type_id, reward.amount, reward.quality, reward.sub_quality, false,
                            items::kCellAmount);
    }
    _desc->setString(held->desc);
    _progress->setString(formatText("%d/%d", row.reached, row.needed));
    _progress->setTextColor(engine::Color4B(row.reached >= row.needed ? kGreen : engine::Color3B::RED));
    _claim->removeAni();
    switch (row.state) {
        case kRewardClaimable:
            _icon->setVisible(false);
            _claim->setVisible(true);
            _claim->setEnable(true);
            activities::bindRewardAni(*_claim, kRewardFrame);
            break;
        case kRewardInProgress:
            _icon->setTexture("data/activity/friendpush/jxz.png");
            _icon->setVisible(true);
            _claim->setVisible(false);
            break;
        case kRewardClaimed:
            _icon->setTexture("data/activity/friendpush/ylq.png");
            _icon->setVisible(true);
            _claim->setVisible(false);
            break;
        default:
            break;
    }
}

void XFriendRewardItem::onButtonGet() {
    if (items::XBagCache::Instance()->isFull()) return features::toastText(kBagFull.value);
    proto::m_phone_get_reward_tos claim;
    claim.m_reward_id = _id;
    features::sendMessage(claim);
}

// --- Pages ---------------------------------------------------------------------------------------------------

XFriendRewardPage::XFriendRewardPage(RewardKind kind) : _kind(kind) {
    subscriptions().on<proto::m_phone_info_toc>(
        [this](const proto::m_phone_info_toc& reply) { recv_phone_info(reply); });
    subscriptions().on<proto::m_phone_get_reward_toc>(
        [](const proto::m_phone_get_reward_toc&) { features::sendMessage(proto::m_phone_info_tos{}); });
    features::sendMessage(proto::m_phone_info_tos{});
}

bool XFriendRewardPage::init() {
    if (!XLayer::init()) return false;
    setContentSize({649, 500});
    _list = addList({15, 20, 619, 475}, XFriendRewardItem::kSize, 1, {0, 5});
    _list->setScrollBarVisible(false);
    if (_kind != RewardKind::Receive) fill(firstRows(_kind, ownLevel()));
    return true;
}

XFriendRewardItem* XFriendRewardPage::row(int index) const {
    return dynamic_cast<XFriendRewardItem*>(_list->getItem(index));
}

void XFriendRewardPage::fill(const std::vector<RewardRow>& rows) {
    _list->reset();
    for (const auto& one : rows) {
        XFriendRewardItem* item = nullptr;
        switch (_kind) {
            case RewardKind::Bind:
                item = engine::make<XFriendBindRewardItem>();
                break;
            case RewardKind::Invite:
                item = engine::make<XFriendInviteRewardItem>();
                break;
            case RewardKind::Receive:
                item = engine::make<XFriendReceiveRewardItem>();
                break;
        }
        if (!item->init()) continue;
        item->setData(_kind, one);
        _list->addItem(item);
    }
}

void XFriendRewardPage::recv_phone_info(const proto::m_phone_info_toc& reply) {
    fill(rewardRows(_kind, reply, ownLevel()));
}

XFriendReceiveReward::XFriendReceiveReward() : XFriendRewardPage(RewardKind::Receive) {}

XFriendReceiveReward::~XFriendReceiveReward() {
    if (auto* http = engine::HttpClient::Existing()) http->cancel(this);
}

bool XFriendReceiveReward::init() {
    if (!XFriendRewardPage::init()) return false;
    _panel = XLayer::create();
    addChild(_panel, 2);
    _box = XEditBox::create({335, 63}, "data/activity/friendpush/edit.png");
    _box->setAnchorPoint({0, 0});
    _box->setPosition({40, 300});
    _box->setPlaceHolder(textOf(kNumberHint));
    _box->setFont(XFontManager::TTFFont(), 36);
    _box->setFontColor(engine::Color3B::BLACK);
    _panel->addChild(_box, 2);
    _send =
        _panel->addButton({"data/activity/friendpush/receivereward1.png", "data/activity/friendpush/receivereward2.png",
                           "data/activity/friendpush/receivereward3.png"},
                          {420, 300}, [this] { onButtonSendMessage(); });
    _panel->addPicture("data/activity/friendpush/desc.png", {15, 25});
    _panel->addRichEdit({47, 47, 545, 150}, 24)->setString(data::XGameConfigXml::Instance()->phoneBindDesc);
    _panel->setVisible(false);
    if (!phoneState()._boo_bind) showInviterPanel();
    return true;
}

void XFriendReceiveReward::showInviterPanel() {
    _panel->setVisible(true);
    _send->setEnable(!phoneState()._localPhoneNum.empty());
}

void XFriendReceiveReward::recv_phone_info(const proto::m_phone_info_toc& reply) {
    if (reply.m_inviter.m_role_id <= 0) return showInviterPanel();
    phoneState()._boo_bind = true;
    _panel->setVisible(false);
    fill(rewardRows(_kind, reply, ownLevel()));
}

void XFriendReceiveReward::onButtonSendMessage() {
    const auto body = serviceForm(phoneHost().facts(),
                                  {{"phone_num", phoneState()._localPhoneNum}, {"ol_phone_num", _box->getText()}});
    sendReceiveReward("/phone_yaoqing.jsp", body);
}

void XFriendReceiveReward::sendReceiveReward(const std::string& url, const std::string& body) {
    auto& state = phoneState();
    ++state._tagCount;
    postToService(this, url, body, std::to_string(state._tagCount),
                  [this](const engine::HttpResponse& response) { receiveRewardBackCall(&response); });
}

void XFriendReceiveReward::receiveRewardBackCall(const engine::HttpResponse* response) {
    if (response == nullptr) return phoneHost().fatalError("erlang check error");
    if (!response->succeeded) return;
    // An answer to an older request is dropped; the counter stays, so that the newest answer still counts.
    if (response->tag != std::to_string(phoneState()._tagCount)) return;
    const auto reply = parseServiceReply(response->body);
    if (!reply) return;
    if (reply->succ == "ok") {
        features::sendMessage(proto::m_phone_info_tos{});
    } else if (reply->succ == "false") {
        if (reply->reason) features::gameServices().toast(*reply->reason);
    } else {
        features::gameServices().toast("bindPhone check error 'succ'");
    }
}

}  // namespace phone
