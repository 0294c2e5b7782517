/*
 * Builds encoded reply bodies for the server. nodeBody does the encoding for the other functions
 * here, and refusalFromProtocol needs nothing but the request's name: it finds the reply class,
 * creates an empty reply, lets Refuse fill it in through the field visit, and encodes it. An empty
 * body stands for a failed encoding.
 */
#include "server/core/protocol_glue.h"

#include <boost/intrusive_ptr.hpp>

#include "net/message_factory.h"
#include "protocol/class_table.h"
#include "protocol/encode/body_writer.h"
#include "protocol/messages/field_visitor.h"
#include "protocol/messages/login_system/m_system_error_toc.h"

namespace server {

namespace {

// Sets field 1 to false and field 2 to the reason, and tells whether the reply has that shape.
class Refuse final : public proto::FieldVisitor {
public:
    explicit Refuse(const std::string& reason) : _reason(reason) {}
    bool flag = false;
    bool text = false;

    // A field of another type at position 1 means the reply doesn't begin with a result flag, so
    // it can't carry a refusal.
    void field(int pos, int&) override { wrongShape(pos); }
    void field(int pos, bool& v) override {
        if (pos == 1) {
            v = false;
            flag = true;
        }
    }
    void field(int pos, double&) override { wrongShape(pos); }
    void field(int pos, std::string& v) override {
        // Needs the flag to have been set already, so position 1 must be visited before position
        // 2.
        if (pos == 2 && flag) {
            v = _reason;
            text = true;
        }
    }
    void field(int pos, std::vector<int>&) override { wrongShape(pos); }
    void field(int pos, std::vector<bool>&) override { wrongShape(pos); }
    void field(int pos, std::vector<std::string>&) override { wrongShape(pos); }
    void record(int pos, proto::RecordRef) override { wrongShape(pos); }
    void records(int pos, proto::RecordListRef) override { wrongShape(pos); }

private:
    // Only position 1 matters here: a non-text field at position 2 leaves text false anyway, and
    // later fields may be of any type and keep their defaults.
    void wrongShape(int pos) {
        if (pos == 1) flag = false;
    }
    const std::string& _reason;
};

}  // namespace

void readRecordNameOf(nudol::ByteArray& body) {
    proto::readRecordName(body);
}

std::string nodeBody(const nudol::Message& message) {
    nudol::ByteArray out;
    if (!proto::encodeAsNode(message, out)) return {};
    return out.toString();
}

std::optional<std::string> refusalFromProtocol(const std::string& requestName, const std::string& reason) {
    if (!requestName.ends_with("_tos")) return std::nullopt;
    // Swaps the four-character ending: "m_a_b_tos" becomes "m_a_b_toc".
    const std::string replyName = requestName.substr(0, requestName.size() - 4) + "_toc";
    const auto* info = proto::findClass(replyName);
    if (!info || info->kind != proto::ClassKind::ToClient) return std::nullopt;
    boost::intrusive_ptr<nudol::Message> reply(info->create());
    Refuse refuse(reason);
    info->visit(*reply, refuse);
    if (!refuse.flag || !refuse.text) return std::nullopt;
    std::string body = nodeBody(*reply);
    // No refusal is returned rather than an empty body.
    if (body.empty()) return std::nullopt;
    return body;
}

std::string linkReplacedNotice() {
    proto::m_system_error_toc notice;
    notice.m_error = kLinkReplaced;
    return nodeBody(notice);
}

}  // namespace server
