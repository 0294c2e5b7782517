/*
 * Builds a small panel whose text is taken once from the notice table while init runs, so the
 * panel shows what the table held at its creation; its single button closes it.
 */
#include "hud/panels/update_notice.h"

#include "data/xinfa_help_notice_tables.h"
#include "ui/rich_edit.h"

XUpdateNotice* XUpdateNotice::create() {
    return createScreen<XUpdateNotice>();
}

bool XUpdateNotice::init() {
    XPanel::init();
    dressSmall("data/setting/update_notice.png");
    // Below the title plate, which stands on the top edge.
    auto* text = addRichEdit({20, 100, 615, 260}, 24);
    addButton({"data/setting/askok1.png", "data/setting/askok2.png"}, centre(328, 45), &XUpdateNotice::onButtonClose);
    text->setString(data::XNoticeXml::Instance()->easyData());
    return true;
}

void XUpdateNotice::onButtonClose() {
    close();
}
