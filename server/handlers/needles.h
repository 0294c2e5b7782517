#pragma once

// What the local server keeps of a role's golden needles and its meridian grid; the login reply takes them from
// here.

namespace proto {
class m_login_role_toc;
}

namespace server {

struct Request;

/// Fills the login reply's needles and the nine grid cells of the role the session has just logged in as; a role
/// without needles is given its starter set first.
void fillNeedleLogin(Request& r, proto::m_login_role_toc& reply);

}  // namespace server
