/*
 * Fills a small pop-up with a title and a text from the help table, either at once by id or after
 * a server reply. For the server level the request goes out before the panel is shown, and both
 * labels stay empty until the reply arrives. The reply handler then looks up the entry and puts
 * the level into its text.
 */
#include "hud/panels/help_panel.h"

#include "data/xinfa_help_notice_tables.h"
#include "features/services/game_services.h"
#include "protocol/messages/login_system/m_system_reward_server_level_toc.h"
#include "protocol/messages/login_system/m_system_reward_server_level_tos.h"
#include "ui/rich_edit.h"

XHelp* XHelp::create() {
    return createScreen<XHelp>();
}

void openHelpPanel(int helpId) {
    if (auto* help = XHelp::create()) {
        help->setup(helpId);
        help->show();
    }
}

void openServerLevelHelp() {
    if (auto* help = XHelp::create()) {
        help->send_system_reward_server_level();
        help->show();
    }
}

XHelp::XHelp() {
    setTag(kTag);
    listen(&XHelp::recv_system_reward_server_level);
}

bool XHelp::init() {
    XPanel::init();
    dressSmall("data/guidebook/help.png", {370, 380});
    _title = addLabel("", centre(217, 420), {.size = 28});
    _text = addRichEdit({30, 30, 380, 350}, 24);
    _text->_maxCount = 4096;
    return true;
}

void XHelp::setup(int helpId) {
    const auto entry = data::XHelpXml::Instance()->easyData(helpId);
    _title->setString(entry.title);
    _text->setString(entry.text);
}

void XHelp::send_system_reward_server_level() {
    proto::m_system_reward_server_level_tos request;
    features::gameServices().send(request);
}

// The entry's text is used as a format string here, so its placeholder must match the type of the
// one level passed in.
void XHelp::recv_system_reward_server_level(const proto::m_system_reward_server_level_toc& reply) {
    const auto entry = data::XHelpXml::Instance()->easyData(kServerLevelHelp);
    _title->setString(entry.title);
    _text->setString(formatText(entry.text, reply.m_server_level));
}
