#include "server/core/world.h"

#include <ctime>

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/engine/files/file_utils.h"

namespace server {

namespace {

constexpr int kHashIterations = 20000;
constexpr int kSaltBytes = 16;
constexpr int kHashBytes = 32;

std::string hex(const unsigned char* p, std::size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < n; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

std::string unhex(const std::string& text) {
    const auto nibble = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return 0;
    };
    std::string out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(nibble(text[i]) << 4 | nibble(text[i + 1]));
    return out;
}

std::string newSalt() {
    unsigned char salt[kSaltBytes];
    RAND_bytes(salt, sizeof salt);
    return hex(salt, sizeof salt);
}

bool sameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

std::string hashPassword(const std::string& password, const std::string& saltHex) {
    const std::string salt = unhex(saltHex);
    unsigned char out[kHashBytes];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kHashIterations, EVP_sha256(), sizeof out, out);
    return hex(out, sizeof out);
}

World::World(std::string path) : _path(std::move(path)) {}

bool World::load() {
    std::lock_guard lock(_mutex);
    if (_path.empty()) return true;
    const auto text = engine::FileUtils::readFileAt(_path);
    if (!text) return true;  // nothing saved yet
    rapidjson::Document doc;
    doc.Parse(text->data(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    _accounts.clear();
    _roles.clear();
    if (doc.HasMember("accounts") && doc["accounts"].IsArray()) {
        for (const auto& a : doc["accounts"].GetArray()) {
            if (!a.IsObject() || !a.HasMember("name") || !a.HasMember("salt") || !a.HasMember("hash")) continue;
            _accounts[a["name"].GetString()] = {a["salt"].GetString(), a["hash"].GetString()};
        }
    }
    if (doc.HasMember("roles") && doc["roles"].IsArray()) {
        for (const auto& r : doc["roles"].GetArray()) {
            if (!r.IsObject() || !r.HasMember("id") || !r["id"].IsInt()) continue;
            Role role;
            role.id = r["id"].GetInt();
            if (r.HasMember("account") && r["account"].IsString()) role.account = r["account"].GetString();
            if (r.HasMember("name") && r["name"].IsString()) role.name = r["name"].GetString();
            if (r.HasMember("numbers") && r["numbers"].IsObject()) {
                for (const auto& [k, v] : r["numbers"].GetObject()) {
                    if (v.IsInt64()) role.numbers[k.GetString()] = v.GetInt64();
                }
            }
            if (r.HasMember("texts") && r["texts"].IsObject()) {
                for (const auto& [k, v] : r["texts"].GetObject()) {
                    if (v.IsString()) role.texts[k.GetString()] = v.GetString();
                }
            }
            _nextRoleId = std::max(_nextRoleId, role.id + 1);
            _roles[role.id] = std::move(role);
        }
    }
    return true;
}

bool World::save() const {
    std::lock_guard lock(_mutex);
    return saveLocked();
}

bool World::saveLocked() const {
    if (_path.empty()) return true;
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> w(out);
    w.StartObject();
    w.Key("accounts");
    w.StartArray();
    for (const auto& [name, account] : _accounts) {
        w.StartObject();
        w.Key("name");
        w.String(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        w.Key("salt");
        w.String(account.salt.c_str());
        w.Key("hash");
        w.String(account.hash.c_str());
        w.EndObject();
    }
    w.EndArray();
    w.Key("roles");
    w.StartArray();
    for (const auto& [id, role] : _roles) {
        w.StartObject();
        w.Key("id");
        w.Int(id);
        w.Key("account");
        w.String(role.account.c_str(), static_cast<rapidjson::SizeType>(role.account.size()));
        w.Key("name");
        w.String(role.name.c_str(), static_cast<rapidjson::SizeType>(role.name.size()));
        w.Key("numbers");
        w.StartObject();
        for (const auto& [k, v] : role.numbers) {
            w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
            w.Int64(v);
        }
        w.EndObject();
        w.Key("texts");
        w.StartObject();
        for (const auto& [k, v] : role.texts) {
            w.Key(k.c_str(), static_cast<rapidjson::SizeType>(k.size()));
            w.String(v.c_str(), static_cast<rapidjson::SizeType>(v.size()));
        }
        w.EndObject();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    return engine::FileUtils::writeFileAtomically(_path, std::string_view(out.GetString(), out.GetSize()));
}

std::int64_t World::now() const {
    std::lock_guard lock(_mutex);
    return _clock ? _clock() : static_cast<std::int64_t>(std::time(nullptr));
}

void World::setClock(std::function<std::int64_t()> clock) {
    std::lock_guard lock(_mutex);
    _clock = std::move(clock);
}

bool World::addAccount(const std::string& name, const std::string& password) {
    std::lock_guard lock(_mutex);
    if (name.empty() || _accounts.contains(name)) return false;
    const std::string salt = newSalt();
    _accounts[name] = {salt, hashPassword(password, salt)};
    saveLocked();
    return true;
}

bool World::checkPassword(const std::string& name, const std::string& password) const {
    std::lock_guard lock(_mutex);
    const auto it = _accounts.find(name);
    return it != _accounts.end() && sameText(hashPassword(password, it->second.salt), it->second.hash);
}

bool World::hasAccount(const std::string& name) const {
    std::lock_guard lock(_mutex);
    return _accounts.contains(name);
}

int World::createRole(const std::string& account, const std::string& name) {
    std::lock_guard lock(_mutex);
    const int id = _nextRoleId++;
    _roles[id] = Role{.id = id, .account = account, .name = name};
    saveLocked();
    return id;
}

std::optional<Role> World::role(int id) const {
    std::lock_guard lock(_mutex);
    const auto it = _roles.find(id);
    if (it == _roles.end()) return std::nullopt;
    return it->second;
}

std::vector<Role> World::rolesOf(const std::string& account) const {
    std::lock_guard lock(_mutex);
    std::vector<Role> out;
    for (const auto& [id, role] : _roles) {
        if (role.account == account) out.push_back(role);
    }
    return out;
}

bool World::updateRole(int id, const std::function<void(Role&)>& change) {
    std::lock_guard lock(_mutex);
    const auto it = _roles.find(id);
    if (it == _roles.end()) return false;
    change(it->second);
    saveLocked();
    return true;
}

}  // namespace server
