#include "app/core/service_requests.h"

#include <rapidjson/document.h>

#include <random>

#include "app/core/res_update.h"
#include "foundation/digest.h"

namespace {

/// A member of the reply, when it is of the wanted type.
const rapidjson::Value* member(const rapidjson::Document& doc, const char* name) {
    const auto it = doc.FindMember(name);
    return it == doc.MemberEnd() ? nullptr : &it->value;
}

std::optional<std::string> textMember(const rapidjson::Document& doc, const char* name) {
    const auto* v = member(doc, name);
    if (!v || !v->IsString()) return std::nullopt;
    return std::string(v->GetString(), v->GetStringLength());
}

std::optional<std::int64_t> intMember(const rapidjson::Document& doc, const char* name) {
    const auto* v = member(doc, name);
    if (!v || !v->IsInt64()) return std::nullopt;
    return v->GetInt64();
}

bool parseObject(rapidjson::Document& doc, const std::string& body) {
    if (body.empty()) return false;
    doc.Parse(body.data(), body.size());
    return !doc.HasParseError() && doc.IsObject();
}

}  // namespace

std::string percentEncode(const std::string& value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        const bool plain = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
    return out;
}

FormBuilder& FormBuilder::add(const std::string& name, const std::string& value) {
    if (!_body.empty()) _body += '&';
    _body += name + "=" + percentEncode(value);
    return *this;
}

std::string accountSignature(const std::string& signingKey, const std::string& account, std::int64_t time) {
    char digest[33];
    formatMD5(digest, (signingKey + account + std::to_string(time)).c_str());
    return digest;
}

std::string accountForm(const std::string& signingKey, const std::string& account, const std::string& password,
                        std::int64_t time) {
    return FormBuilder{}
        .add("account", account)
        .add("password", password)
        .add("time", std::to_string(time))
        .add("sgin", accountSignature(signingKey, account, time))
        .body();
}

std::string gameKeyForm(const XLoginInfo& info, int localPackCount) {
    return FormBuilder{}
        .add("session_id", info._sessionId)
        .add("uin", info._uin)
        .add("server_id", info._server.serverId)
        .add("app_id", info._appId)
        .add("app_key", info._appKey)
        .add("token", info._token)
        .add("sdk", info._channel)
        .add("version", ResUpdate::kVersion)
        .add("version1", "1.25." + std::to_string(localPackCount))
        .body();
}

AccountReply parseAccountReply(const std::string& body) {
    AccountReply reply;
    rapidjson::Document doc;
    if (!parseObject(doc, body)) return reply;
    const auto* succ = member(doc, "succ");
    if (!succ || !succ->IsInt()) return reply;
    reply.succ = succ->GetInt();
    reply.uin = textMember(doc, "uin");
    reply.token = textMember(doc, "token");
    return reply;
}

GameKeyReply parseGameKeyReply(const std::string& body) {
    GameKeyReply reply;
    rapidjson::Document doc;
    if (!parseObject(doc, body)) return reply;
    const auto succ = textMember(doc, "succ");
    if (!succ) return reply;
    const auto reason = textMember(doc, "reason");
    if (*succ == "ok") {
        reply.kind = GameKeyReply::Kind::Ok;
        const auto lineKey = textMember(doc, "line_key");
        const auto account = textMember(doc, "account");
        if (lineKey && account) {
            reply.lineKey = *lineKey;
            reply.account = *account;
        }
    } else if (*succ == "error") {
        const auto code = intMember(doc, "code");
        if (!code || *code == 1) {
            if (reason) {
                reply.kind = GameKeyReply::Kind::Fatal;
                reply.text = *reason;
            }
        } else if (*code == 3 || *code == 5) {
            reply.kind = GameKeyReply::Kind::Closed;
        } else if (*code == 4) {
            if (const auto open = intMember(doc, "open_time")) {
                reply.kind = GameKeyReply::Kind::OpensAt;
                reply.openTime = *open;
            }
        }
    } else {
        reply.kind = GameKeyReply::Kind::Fatal;
        reply.text = "erlang check error 'succ'";
    }
    return reply;
}

std::pair<std::string, std::string> quickRegistration() {
    std::random_device source;
    std::uniform_int_distribution<int> six(100000, 999999);
    return {"qev125" + std::to_string(six(source)), "qev" + std::to_string(six(source))};
}
