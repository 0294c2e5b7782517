/*
 * Moves the login on from each server reply: a refusal is shown and ends the handler, while a
 * success sends the next request or changes the scene. The role id from a reply goes into
 * XLoginInfo, which is saved before the game scene or the opening starts.
 */
#include "app/shell/login/login_replies.h"

#include "app/core/login_info.h"
#include "app/shell/game.h"
#include "app/shell/login/login_layer.h"
#include "app/shell/logo/logo_scenes.h"
#include "app/shell/role/select_category.h"
#include "net/receive_queue.h"
#include "net/send.h"
#include "protocol/messages/login_system.h"
#include "ui/tips.h"

namespace proto {

void g_recv_m_auth_key_toc(m_auth_key_toc* message) {
    if (!message->m_succ) return g_game_error(message->m_reason, false);
    proto::send(m_login_get_role_list_tos{});
}

void g_recv_m_login_get_role_list_toc(m_login_get_role_list_toc* message) {
    if (!message->m_succ) return toast(message->m_reason);
    // Must come before front() below, which is undefined on an empty list.
    if (message->m_roles.empty()) return XGame::Instance()->EnterScene(XGameScene_CreateRole);
    auto* info = XLoginInfo::Instance();
    info->_roleId = message->m_roles.front().m_role_id;
    info->saveLoginInfo();
    XGame::Instance()->send_login_role(info->_roleId);
    XGame::Instance()->EnterScene(XGameScene_Game);
}

void g_recv_m_login_create_role_toc(m_login_create_role_toc* message) {
    if (!message->m_succ) {
        messageBox(message->m_reason);
        if (XSelectCategory::instance != nullptr) XSelectCategory::instance->OnRolenameExist();
        return;
    }
    auto* info = XLoginInfo::Instance();
    info->_roleId = message->m_role.m_role_id;
    info->saveLoginInfo();
    // XPreLogin::actionFinal logs in with this copy when the story ends, so it has to be set
    // before enterOpening. No role login is sent from here.
    XGame::Instance()->_roleId = message->m_role.m_role_id;
    enterOpening();
}

}  // namespace proto

void registerLoginReplies() {
    proto::registerRecvHandler(&proto::g_recv_m_auth_key_toc);
    proto::registerRecvHandler(&proto::g_recv_m_login_get_role_list_toc);
    proto::registerRecvHandler(&proto::g_recv_m_login_create_role_toc);
}
