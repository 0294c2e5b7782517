/*
 * Runs the dialog that uploads a head photo and the one that renames the own role. A picked
 * photo's path comes in through a static entry point, reaches the open dialog through its instance
 * pointer and is kept there; a delayed callback previews it, and the apply button reads the file
 * afresh and uploads its bytes. The rename dialog uses its text field as the only store for the
 * new name: typing and the random button both write there, and the OK button sends what it holds.
 */
#include "features/character/role/change_head.h"

#include <fstream>
#include <iterator>

#include "features/character/character_world.h"
#include "features/character/head_picture.h"
#include "features/character/role/role_widgets.h"
#include "features/character/role_cache.h"
#include "features/services/game_services.h"
#include "platform/engine/action.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_head_get_toc.h"
#include "protocol/messages/role/m_role2_head_submit_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_rename_toc.h"
#include "protocol/messages/role/m_role2_rename_tos.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "ui/font_manager.h"
#include "ui/text_field.h"
#include "ui/toast.h"

namespace character {

namespace {

constexpr TextId kPhotoTooLarge{11001225};
// These two codes tell pickPhoto which source to open.
constexpr int kCamera = 1;
constexpr int kAlbum = 2;
constexpr float kPreviewWidth = 140;
constexpr int kNameLength = 12;
constexpr float kStripWidth = 258;

}  // namespace

void openChangeHead() {
    // When no dialog could be created, nothing is shown.
    if (auto* dialog = XChangeHeadLayer::create()) dialog->show();
}

void changeHeadPhotoPicked(const std::string& path) {
    XChangeHeadLayer::photoPicked(path);
}

XChangeHeadLayer* XChangeHeadLayer::create() {
    return createScreen<XChangeHeadLayer>();
}

XChangeHeadLayer::XChangeHeadLayer() {
    setTag(kTag);
    // The dialog created last takes the pointer over, so the phone's answer goes to that one.
    instance = this;
}

XChangeHeadLayer::~XChangeHeadLayer() {
    // A second dialog may have been created before this one is destroyed; clearing the pointer
    // regardless would cut that one off from the phone's answer.
    if (instance == this) instance = nullptr;
}

bool XChangeHeadLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/role/changehead.png", {624, 384});
    const auto& role = XRoleCache::Instance()->_role;
    addPicture("data/role/headframe.png", {254, 185});
    auto* head = addPicture("data/uiframe/head/1.png", {259, 190});
    // headIcon may send a photo request at this point and give back an empty path, which is why
    // the sprite is first created with a shipped picture.
    showHeadOnSprite(head, XHeadPicture::headIcon(role.m_attr.m_role_id, role.m_base.m_head, role.m_attr.m_category),
                     role.m_attr.m_category, 145);
    addButton({"data/role/album1.png", "data/role/album2.png", ""}, {23, 51},
              &XChangeHeadLayer::onButtonClickSelectFromAlbum);
    addButton({"data/role/camera1.png", "data/role/camera2.png", ""}, {239, 51},
              &XChangeHeadLayer::onButtonClickSelectFromCamera);
    addButton({"data/role/askok1.png", "data/role/askok2.png", ""}, {455, 51}, &XChangeHeadLayer::onButtonClickApply);
    return true;
}

void XChangeHeadLayer::photoPicked(const std::string& path) {
    if (instance) instance->nativeRefreshHead(path);
}

void XChangeHeadLayer::nativeRefreshHead(const std::string& path) {
    // The path is stored at once, so the apply button works before the preview shows. If a second
    // photo is picked within the delay, both callbacks preview the newer path.
    _path = path;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(1), engine::CallFunc::create([this] { refreshHeadCallBack(); })}));
}

void XChangeHeadLayer::refreshHeadCallBack() {
    // The photo is the phone's file; a broken one leaves the preview as it was.
    if (!XHeadPicture::usablePhotoFile(_path)) return;
    auto* preview = XSprite::create(_path);
    // The width is the divisor of the scale below, so zero must be ruled out first.
    if (preview == nullptr || preview->getContentSize().width <= 0) return;
    preview->setPosition({332, 263});
    // One factor serves both axes and keeps the proportions: a photo of 700 by 1050 is scaled by
    // 0.2 to 140 by 210.
    preview->setScale(kPreviewWidth / preview->getContentSize().width);
    addChild(preview, 2);
}

void XChangeHeadLayer::onButtonClickSelectFromAlbum() {
    characterWorld().pickPhoto(kAlbum);
}

void XChangeHeadLayer::onButtonClickSelectFromCamera() {
    characterWorld().pickPhoto(kCamera);
}

void XChangeHeadLayer::onButtonClickApply() {
    // Until a photo has been picked there is no path, and the button does nothing.
    if (_path.empty()) return;
    // Binary mode keeps the bytes exactly as stored; text mode may translate line ends on some
    // platforms and spoil the image.
    std::ifstream file(_path, std::ios::binary);
    if (!file) return;
    std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The message's string carries at most 65,535 bytes; a longer photo would reach the server cut short.
    if (bytes.size() > kMostPhotoBytes) return toast(kPhotoTooLarge);
    proto::m_role2_head_submit_tos upload;
    // The size check has to come before this move, since bytes holds nothing dependable
    // afterwards.
    upload.m_data = std::move(bytes);
    features::sendMessage(upload);
    close();
}

// --- XChangeNameLayer ----------------------------------------------------------------------------------------------

XChangeNameLayer* XChangeNameLayer::create() {
    return createScreen<XChangeNameLayer>();
}

XChangeNameLayer::XChangeNameLayer() {
    setTag(kTag);
    // Registering in the constructor puts the handler in place before the OK button can send a
    // request.
    listen(&XChangeNameLayer::recv_role2_rename);
}

bool XChangeNameLayer::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/role/changebg.png");
    addCloseButton({300, 33}, "data/role/changecancel1.png", "data/role/changecancel2.png", "");
    addButton({"data/role/changeok1.png", "data/role/changeok2.png", ""}, {80, 33}, &XChangeNameLayer::onButtonClickOk);
    // The black name stands on a light strip.
    auto* strip = addPicture("data/commonui/textbg1.png", {70, 117});
    // Only the horizontal scale changes: a picture 129 wide would be stretched by 2 to reach 258,
    // with its height kept.
    strip->setScaleX(kStripWidth / strip->getContentSize().width);
    _name = XTextField::textFieldWithPlaceHolder("", {281, 30}, XTextAlign::Left, XFontManager::TTFFont(), 26);
    // With the anchor at the lower left corner, the position set below names that corner and not
    // the middle of the field.
    _name->setAnchorPoint({0, 0});
    _name->setTextColor({0, 0, 0, 255});
    _name->setCharCountLimit(kNameLength);
    _name->setPosition({80, 124});
    addChild(_name, 2);
    addButton({"data/role/touzi1.png", "data/role/touzi2.png", ""}, {335, 126}, &XChangeNameLayer::onButtonTouzi);
    return true;
}

// Sends the rename request with the field's text, even when it is empty. The dialog stays open
// until recv_role2_rename closes it.
void XChangeNameLayer::send_shop_shops() {
    proto::m_role2_rename_tos request;
    request.m_name = _name->getString();
    features::sendMessage(request);
}

void XChangeNameLayer::onButtonTouzi() {
    // The random name, drawn for the own role's sex, replaces whatever was typed. It goes to the
    // server only once OK is pressed, so the button can be used repeatedly.
    _name->setString(characterWorld().randomName(XRoleCache::Instance()->_role.m_base.m_sex));
}

void XChangeNameLayer::recv_role2_rename(const proto::m_role2_rename_toc&) {
    XRoleCache::Instance()->_role.m_base.m_role_name = _name->getString();
    close();
}

}  // namespace character
