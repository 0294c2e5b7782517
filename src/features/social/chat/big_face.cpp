/*
 * Builds the picker from its layout and turns a touch into a face choice or a close. The close tap
 * sees each touch first; otherwise the face under the finger is remembered at touch-down and
 * picked only when the release lands on the same one. A pick hands the face's markup to the
 * callback, then closes the panel.
 */
#include "features/social/chat/big_face.h"

#include <fmt/format.h>

#include "data/social_tables.h"
#include "game/navigation.h"
#include "platform/engine/layout_file.h"

namespace {

constexpr const char* kLayout = "ccs/chat/aniface.csb";
constexpr int kUnlistedDelay = 100;

}  // namespace

XBigFace* XBigFace::create() {
    return createScreen<XBigFace>();
}

XBigFace::XBigFace() {
    setTag(kTag);
}

bool XBigFace::init() {
    if (!XPanel::init()) return false;
    _layout = engine::loadLayout(kLayout);
    if (!_layout) return false;
    setContentSize(_layout->getContentSize());
    addChild(_layout);
    _showPos = PANEL_POS_CENTER;
    return true;
}

std::string XBigFace::faceMarkup(const std::string& name) {
    const auto* face = data::XTalkFaceXml::Instance()->getData(name);
    return fmt::format("<ani plist='{}' delay={}/>", name, face ? face->time : kUnlistedDelay);
}

engine::Node* XBigFace::faceAt(engine::Vec2 point) const {
    if (!_layout) return nullptr;
    // The children's bounding boxes are in the layout's space, so the touch point must be brought
    // there first.
    const auto local = _layout->convertToNodeSpace(point);
    // Names carry two digits, aniface01 to aniface39; a number the layout lacks is skipped.
    for (int i = 1; i <= kFaces; ++i) {
        auto* face = _layout->getChildByName(fmt::format("aniface{:02}", i));
        if (face && face->getBoundingBox().containsPoint(local)) return face;
    }
    return nullptr;
}

bool XBigFace::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    _pressed = nullptr;
    if (_closeTap.began(touch->getLocation(), this)) return true;
    _pressed = faceAt(touch->getLocation());
    if (_pressed) {
        if (auto* down = _pressed->getChildByName("pressed")) down->setVisible(true);
    }
    return true;
}

void XBigFace::ccxTouchEnded(engine::Touch* touch, engine::Event*) {
    if (_closeTap.ended(touch->getLocation())) return;
    auto* face = faceAt(touch->getLocation());
    if (_pressed) {
        if (auto* down = _pressed->getChildByName("pressed")) down->setVisible(false);
    }
    if (face && face == _pressed) {
        XTapGuard::clicked(touch->getLocation(), this);
        return pick(face->getName());
    }
    // A release off the pressed face, even on another face, picks nothing and goes to closedByTap.
    _pressed = nullptr;
    closedByTap(touch->getLocation());
}

void XBigFace::pick(const std::string& name) {
    // Keeps the picker alive to the end of this method, even if the callback or close() releases
    // it.
    engine::Ptr<XBigFace> hold(this);
    if (_callback) _callback(faceMarkup(name));
    close();
}

namespace nav {

void openBigFace(std::function<void(const std::string&)> onPick) {
    auto* picker = XBigFace::create();
    if (!picker) return;
    picker->setCallback(std::move(onPick));
    picker->push();
}

}  // namespace nav
