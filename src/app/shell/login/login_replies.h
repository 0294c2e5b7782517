#pragma once

// The game server's answers on the login road: the key check asks for the role list; no role leads to role
// creation, else the first role logs in and the game scene follows; a created role leads to the opening scenes,
// a refused name back to the creation screen.

namespace proto {
class m_auth_key_toc;
class m_login_get_role_list_toc;
class m_login_create_role_toc;

void g_recv_m_auth_key_toc(m_auth_key_toc* message);
void g_recv_m_login_get_role_list_toc(m_login_get_role_list_toc* message);
void g_recv_m_login_create_role_toc(m_login_create_role_toc* message);
}  // namespace proto

/// Registers the three handlers with the receive queue.
void registerLoginReplies();
