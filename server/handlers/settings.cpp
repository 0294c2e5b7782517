// The player's settings (the whole record after every change) and the skill shortcut bar, each kept per role in
// the saved state as the term that goes back to the client at login.

#include "protocol/messages/login_system.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/role_settings.h"

namespace server {

namespace {

constexpr const char* kSettingsKey = "sys_config";
constexpr const char* kShortcutsKey = "shortcuts";
constexpr const char* kNotLoggedIn = "Please log in first.";

std::string toHex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::optional<std::string> fromHex(const std::string& text) {
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    if (text.size() % 2) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi << 4 | lo);
    }
    return out;
}

/// A saved term read back into its class; nothing when the role holds none.
template <class M>
std::optional<M> stored(const Role& role, const char* key) {
    const auto it = role.texts.find(key);
    if (it == role.texts.end()) return std::nullopt;
    const auto body = fromHex(it->second);
    if (!body || body->empty()) return std::nullopt;
    return receivedAs<M>(*body);
}

/// Sound on at half volume, the map at its own size: a zoom of 0 would hide the world.
proto::p_sys_config startSettings() {
    proto::p_sys_config config;
    config.m_music_volume = 50;
    config.m_effect_volume = 50;
    config.m_scene_scale = 100;
    return config;
}

void install(HandlerSet& set) {
    set.on(proto::m_system_config_change_tos::kName, [](Request& r) {
        const auto change = requestAs<proto::m_system_config_change_tos>(r);
        proto::m_system_config_change_toc reply;
        proto::m_system_config_toc kept;
        kept.m_config = change.m_config;
        const std::string body = nodeBody(kept);
        if (r.session.roleId == 0 || body.empty() ||
            !r.world.updateRole(r.session.roleId, [&](Role& role) { role.texts[kSettingsKey] = toHex(body); })) {
            reply.m_succ = false;
            reply.m_reason = kNotLoggedIn;
        }
        r.session.push(reply);
    });

    // The bar has no reply: the client already shows what it sent.
    set.on(proto::m_shortcut_update_tos::kName, [](Request& r) {
        const auto update = requestAs<proto::m_shortcut_update_tos>(r);
        if (r.session.roleId == 0) return;
        proto::m_shortcut_init_toc kept;
        kept.m_shortcuts = update.m_shortcuts;
        kept.m_token = update.m_token;
        const std::string body = nodeBody(kept);
        if (body.empty()) return;
        r.world.updateRole(r.session.roleId, [&](Role& role) { role.texts[kShortcutsKey] = toHex(body); });
    });
}

const FeatureHandlers registered(install);

}  // namespace

proto::p_sys_config storedSettings(const Role& role) {
    const auto kept = stored<proto::m_system_config_toc>(role, kSettingsKey);
    return kept ? kept->m_config : startSettings();
}

std::optional<proto::m_shortcut_init_toc> storedShortcuts(const Role& role) {
    return stored<proto::m_shortcut_init_toc>(role, kShortcutsKey);
}

}  // namespace server
