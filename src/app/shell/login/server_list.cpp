/*
 * Builds the server panel and keeps its rows, its header and the stored choice in step. The choice
 * itself lives in XLoginInfo as _lastArea and _lastServer; the rows only mirror it. switchToArea
 * rebuilds the rows from the downloaded areas, and onListItemSelected stores a pick and repaints
 * the existing rows without a rebuild. Both fill the header through showInHeader.
 */
#include "app/shell/login/server_list.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/core/login_info.h"
#include "app/core/resource_xml.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "foundation/safe_path.h"
#include "platform/engine/director.h"
#include "platform/engine/sprite.h"
#include "ui/font_manager.h"

namespace {

constexpr const char* kRowNormal = "data/loginui/itembg1.png";
constexpr const char* kRowChosen = "data/loginui/itembg2.png";
constexpr const char* kRoleMark = "data/loginui/youjuese.png";
constexpr engine::Size kRowSize{320, 61};

bool hasRoleOn(const XLoginInfo& info, int areaId, int serverId) {
    // The stored count is clamped so that the loop stays inside the array even if the record holds
    // a negative or too large number.
    const int count = std::clamp(info._rememberedCount, 0, XLoginInfo::kMaxRemembered);
    for (int i = 0; i < count; ++i) {
        const auto& record = info._remembered[static_cast<std::size_t>(i)];
        if (record.areaId == areaId && record.serverId == serverId && record.hasRole == 1) return true;
    }
    return false;
}

}  // namespace

XSelectServerListItem* XSelectServerListItem::create() {
    auto* item = engine::make<XSelectServerListItem>();
    return item->init() ? item : nullptr;
}

bool XSelectServerListItem::init() {
    // Rows are touched through their list; they take no touches of their own.
    if (!engine::Node::init()) return false;  // NOLINT(bugprone-parent-virtual-call): no touch handling
    setContentSize(kRowSize);
    _background = engine::Sprite::create(kRowNormal);
    _background->setAnchorPoint({0, 0});
    _background->setPosition({70, 0});
    addChild(_background);
    // Created without a picture; setServerStatus supplies it when the row is filled.
    _status = engine::Sprite::create();
    _status->setAnchorPoint({0, 0});
    _status->setPosition({0, 12});
    addChild(_status, 1);
    _roleMark = engine::Sprite::create(kRoleMark);
    _roleMark->setAnchorPoint({0, 0});
    _roleMark->setPosition({280, 7});
    _roleMark->setVisible(false);
    addChild(_roleMark, 1);
    _name = XTextNode::create("", XFontManager::SystemFont(), 24, {}, XTextAlign::Left, XTextVAlign::Center);
    _name->setAnchorPoint({0.5f, 0.5f});
    // The name is centred on its anchor, and x 160 is half of the 320 wide row.
    _name->setPosition({160, 32});
    addChild(_name, 1);
    return true;
}

void XSelectServerListItem::setSelectStatus(bool selected) {
    _background->setTexture(selected ? kRowChosen : kRowNormal);
}

void XSelectServerListItem::setRoleStatus(bool hasRole) {
    _roleMark->setVisible(hasRole);
}

void XSelectServerListItem::setServerStatus(const std::string& status) {
    // The status comes from the downloaded description: only a plain picture name below the login pictures.
    const std::string picture = "data/loginui/" + status;
    // An empty status would name only the folder. In either refused case the row keeps the picture
    // it had.
    if (status.empty() || !isSafeRelativePath(picture)) return;
    _status->setTexture(picture);
}

void XSelectServerListItem::setServerName(const std::string& name) {
    _name->setString(name);
}

XSelectServerListLayer* XSelectServerListLayer::create() {
    auto* layer = engine::make<XSelectServerListLayer>();
    return layer->init() ? layer : nullptr;
}

bool XSelectServerListLayer::init() {
    if (!XLayer::init()) return false;
    auto* background = engine::Sprite::create("data/loginui/server.png");
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = background->getContentSize();
    float sx = 1.0f;
    float sy = 1.0f;
    // Guards the divisions below: a picture without a size leaves both factors at 1.
    if (picture.width > 0 && picture.height > 0) {
        const float rx = window.width / picture.width;
        const float ry = window.height / picture.height;
        // The larger ratio is used so that the picture covers the whole window, and only the
        // factor of that axis changes. With a 1280 x 640 window, a 960 x 640 picture and a
        // _uiScale of 1, rx is 1.33 and ry is 1: the picture grows by 1.33, sx becomes 1.33 and sy
        // stays 1.
        if (rx > ry) {
            background->setScale(rx / XGame::_uiScale);
            sx = rx / XGame::_uiScale;
        } else {
            background->setScale(ry / XGame::_uiScale);
            sy = ry / XGame::_uiScale;
        }
    }
    background->setPosition({480 * sx, 320 * sy});
    addChild(background, -1);

    // The header is an ordinary row item outside the list. It stays hidden until showInHeader has
    // something to put in it.
    _header = XSelectServerListItem::create();
    _header->setPosition({340 * sx, 480 * sy});
    _header->setVisible(false);
    addChild(_header, 2);

    _list = CCXList::create();
    // At factors of 1 the list reaches from y 115 to 435, which leaves the header at 480 above it.
    // With rows 61 high, about five fit into its height of 320.
    _list->setup({340 * sx, 115 * sy, 320 * sx, 320 * sy}, 1, {320 * sx, 61 * sy}, 29, 6);
    _list->setTarget([this](engine::Node* row, int index) { onListItemSelected(row, index); });
    _list->setScrollBarVisible(false);
    addChild(_list, 2);
    return true;
}

// Shared by the fill and the pick. The header is always drawn as chosen and never carries the role
// mark, even when the list row does.
void XSelectServerListLayer::showInHeader(const std::string& status, const std::string& name) {
    _header->setServerStatus(status);
    _header->setRoleStatus(false);
    _header->setServerName(name);
    _header->setSelectStatus(true);
    _header->setVisible(true);
}

void XSelectServerListLayer::switchToArea(int areaId) {
    auto& areas = XResourceXml::_serverAreas;
    if (areas.empty()) return;
    auto* info = XLoginInfo::Instance();
    const XServerArea* area = nullptr;
    // The loop has no break, so if two areas share an id the later one is used.
    for (const auto& candidate : areas) {
        if (candidate.id == areaId) area = &candidate;
    }
    if (area == nullptr) {
        area = &areas.front();
        // The fallback is also stored, so that the remembered area matches the one on show.
        info->_lastArea = area->id;
    }
    std::vector<XServer> servers;
    XResourceXml::getPlatformServers(servers, *area, info->_channel);
    // Returns before the list is reset: an area without servers for this channel leaves the
    // earlier rows and header standing.
    if (servers.empty()) return;

    bool headerSet = false;
    for (const auto& server : servers) {
        // Ids arrive as text and are compared as numbers, so "07" matches a last server of 7. Text
        // that is no number counts as 0.
        if (std::atoi(server.serverId.c_str()) != info->_lastServer) continue;
        showInHeader(server.status, server.name);
        headerSet = true;
        break;
    }
    // The first server becomes the stored choice, but the header keeps its former state, which is
    // hidden on a first fill.
    if (!headerSet) info->_lastServer = std::atoi(servers.front().serverId.c_str());

    _list->reset();
    engine::Node* chosen = nullptr;
    for (const auto& server : servers) {
        auto* row = XSelectServerListItem::create();
        row->_serverId = std::atoi(server.serverId.c_str());
        // Kept on the row because a pick hands over only the row, and showInHeader needs both
        // texts again.
        row->_statusPicture = server.status;
        row->_serverName = server.name;
        row->setServerStatus(server.status);
        row->setServerName(server.name);
        row->setRoleStatus(hasRoleOn(*info, area->id, row->_serverId));
        // Only a header that was filled marks its row: a last server found missing is highlighted on the next fill.
        const bool isChosen = headerSet && row->_serverId == info->_lastServer;
        row->setSelectStatus(isChosen);
        if (isChosen) chosen = row;
        _list->addItem(row);
    }
    // Can run only after all rows are added, since the chosen row has to be in the list before the
    // list moves to it.
    if (chosen != nullptr) _list->setListPos(chosen);
}

void XSelectServerListLayer::onListItemSelected(engine::Node* row, int) {
    auto* item = dynamic_cast<XSelectServerListItem*>(row);
    if (item == nullptr) return;
    auto* info = XLoginInfo::Instance();
    // Stored first, because the highlight loop below compares each row with this value.
    info->_lastServer = item->_serverId;
    // The row above the list follows the pick, so that the list opened again shows the server now chosen.
    showInHeader(item->_statusPicture, item->_serverName);
    if (XLogin::instance != nullptr) XLogin::instance->refreshSelectServer();
    // Every row is set again, which clears the old highlight without having to remember which row
    // had it.
    for (int i = 0; i < _list->size(); ++i) {
        if (auto* other = dynamic_cast<XSelectServerListItem*>(_list->getItem(i))) {
            other->setSelectStatus(other->_serverId == info->_lastServer);
        }
    }
}
