/*
 * Builds the dialog in which a loudspeaker message is typed and passes the text to the server.
 * openLoudspeaker creates the dialog, stores the goods id in it and shows it. The send button then
 * reads the box, runs the word filter over the text, sends it with the stored id and closes the
 * dialog.
 */
#include "features/social/chat/loudspeaker.h"

#include "features/services/game_services.h"
#include "game/navigation.h"
#include "protocol/messages/login_system/m_broadcast_laba_tos.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/word_filter.h"

namespace {

constexpr TextId kTitle{11001191};

}  // namespace

XSendLabaLayer* XSendLabaLayer::create() {
    return createScreen<XSendLabaLayer>();
}

XSendLabaLayer::XSendLabaLayer() {
    setTag(kTag);
}

bool XSendLabaLayer::init() {
    if (!XPanel::init()) return false;
    addBackground("data/family/notice/1.png");
    addButton({"data/family/notice/4.png", "data/family/notice/5.png", ""}, {252, 12}, [this] { close(); });
    // Centred on its place, the title sits inside the frame's top edge rather than across it.
    addLabel(kTitle, XPlace({215, 306}, {0.5f, 0.5f}), {.size = 30});
    _input = XRichEdit::create();
    _input->_readOnly = false;
    _input->_maxCount = kMaxCharacters;
    _input->setup("", {377, 166}, XFontManager::TTFFont(), 20, 0xFFFFFF);
    _input->setAnchorPoint({0, 0});
    _input->setPosition({30, 90});
    addChild(_input, 3);
    _send = addButton({"data/family/notice/2.png", "data/family/notice/3.png", ""}, {44, 12},
                      &XSendLabaLayer::OnButtonClickSend);
    return true;
}

void XSendLabaLayer::OnButtonClickSend() {
    std::string text = _input->getString();
    // An empty box sends nothing and leaves the dialog open.
    if (text.empty()) return;
    // The filter works on this local string, so it has to run before the string is copied into the
    // message.
    XWordfilterManager::Instance()->checkWordAllowAndReplace(text);
    proto::m_broadcast_laba_tos message;
    message.m_content = text;
    message.m_laba_id = _labaId;
    features::sendMessage(message);
    close();
}

namespace nav {

void openLoudspeaker(int goodsId) {
    auto* dialog = XSendLabaLayer::create();
    if (!dialog) return;
    // Set before the dialog is shown, because a message sent without it would carry the default id
    // 0.
    dialog->setLabaID(goodsId);
    // At the top of the screen.
    dialog->_showPos = {-1, 640 - dialog->getContentSize().height};
    dialog->show();
}

}  // namespace nav
