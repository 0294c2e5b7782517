// The player's settings (the whole record after every change) and the skill shortcut bar, each kept per role in
// the table role_settings as the term that goes back to the client at login.

#include <tuple>
#include <vector>

#include "protocol/messages/login_system/m_shortcut_init_toc.h"
#include "protocol/messages/login_system/m_shortcut_update_tos.h"
#include "protocol/messages/login_system/m_system_config_change_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_config_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "server/core/game_server.h"
#include "server/core/protocol_glue.h"
#include "server/core/world.h"
#include "server/handlers/role_settings.h"
#include "server/store/schema.h"

namespace server {

namespace {

// Where older servers kept the terms, as hex text among the role's values.
constexpr const char* kSettingsKey = "sys_config";
constexpr const char* kShortcutsKey = "shortcuts";
constexpr const char* kNotLoggedIn = "Please log in first.";
constexpr const char* kTooLarge = "Those settings are too large to keep.";
// The whole record of the settings is a few hundred bytes, a full bar less; a larger term is no client's and is
// not kept.
constexpr std::size_t kMostSettingsBytes = 2048;
constexpr std::size_t kMostShortcutBytes = 2048;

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

void moveOldTerms(store::Transaction& tx) {
    std::vector<std::tuple<std::int64_t, std::string, std::string>> old;
    auto rows = tx.prepare("SELECT role_id, key, value FROM role_texts WHERE key IN (?, ?)");
    rows.bind(1, kSettingsKey).bind(2, kShortcutsKey);
    while (rows.step()) old.emplace_back(rows.integer(0), rows.text(1), rows.text(2));
    for (const auto& [roleId, key, hex] : old) {
        const auto body = fromHex(hex);
        if (!body) continue;
        tx.prepare("INSERT OR IGNORE INTO role_settings(role_id) VALUES(?)").bind(1, roleId).run();
        tx.prepare(key == kSettingsKey ? "UPDATE role_settings SET config = ? WHERE role_id = ?"
                                       : "UPDATE role_settings SET shortcuts = ? WHERE role_id = ?")
            .bindBlob(1, *body)
            .bind(2, roleId)
            .run();
    }
    tx.prepare("DELETE FROM role_texts WHERE key IN (?, ?)").bind(1, kSettingsKey).bind(2, kShortcutsKey).run();
}

const store::FeatureSchema tables(
    "settings", {
                    // 1: a role's settings and shortcut bar, each the whole term that goes back to the client
                    "CREATE TABLE role_settings(role_id INTEGER PRIMARY KEY REFERENCES roles(id) ON DELETE CASCADE,"
                    "    config BLOB, shortcuts BLOB)",
                    // 2: the terms that older servers kept among the role's values
                    moveOldTerms,
                });

bool roleExists(store::Transaction& tx, int roleId) {
    return tx.prepare("SELECT 1 FROM roles WHERE id = ?").bind(1, roleId).oneInteger().has_value();
}

/// A kept term read back into its class; nothing when the role has none.
template <class M>
std::optional<M> stored(const World& world, int roleId, const char* column) {
    store::Transaction tx(world.database());
    auto read = tx.prepare(std::string("SELECT ") + column + " FROM role_settings WHERE role_id = ?");
    read.bind(1, roleId);
    if (!read.step() || read.isNull(0)) return std::nullopt;
    const std::string body = read.text(0);
    if (body.empty()) return std::nullopt;
    return receivedAs<M>(body);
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
        if (body.size() > kMostSettingsBytes) {
            reply.m_succ = false;
            reply.m_reason = kTooLarge;
        } else {
            store::Transaction tx(r.db());
            if (r.session.roleId == 0 || body.empty() || !roleExists(tx, r.session.roleId)) {
                reply.m_succ = false;
                reply.m_reason = kNotLoggedIn;
            } else {
                tx.prepare(
                      "INSERT INTO role_settings(role_id, config) VALUES(?, ?) "
                      "ON CONFLICT(role_id) DO UPDATE SET config = excluded.config")
                    .bind(1, r.session.roleId)
                    .bindBlob(2, body)
                    .run();
                tx.commit();
            }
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
        if (body.empty() || body.size() > kMostShortcutBytes) return;
        store::Transaction tx(r.db());
        if (!roleExists(tx, r.session.roleId)) return;
        tx.prepare(
              "INSERT INTO role_settings(role_id, shortcuts) VALUES(?, ?) "
              "ON CONFLICT(role_id) DO UPDATE SET shortcuts = excluded.shortcuts")
            .bind(1, r.session.roleId)
            .bindBlob(2, body)
            .run();
        tx.commit();
    });
}

const FeatureHandlers registered(install);

}  // namespace

proto::p_sys_config storedSettings(const World& world, int roleId) {
    const auto kept = stored<proto::m_system_config_toc>(world, roleId, "config");
    return kept ? kept->m_config : startSettings();
}

std::optional<proto::m_shortcut_init_toc> storedShortcuts(const World& world, int roleId) {
    return stored<proto::m_shortcut_init_toc>(world, roleId, "shortcuts");
}

}  // namespace server
