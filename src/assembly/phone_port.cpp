// The phone pages' view of the shell and the phone: the login record, the chosen server, the full client's address
// from the update service's description, the address book and SMS of the Java side, and the fatal error.

#include "app/core/login_info.h"
#include "app/core/res_update.h"
#include "app/core/xjni.h"
#include "app/shell/login/login_layer.h"
#include "assembly/team_ports.h"
#include "features/social/phone/phone_host.h"

namespace assembly {

namespace {

class PhonePort : public phone::PhoneHost {
public:
    phone::PhoneFacts facts() const override {
        const auto* info = XLoginInfo::Instance();
        return {.roleId = std::to_string(info->_roleId),
                .serverId = info->_server.serverId,
                .account = info->_account,
                .serverName = info->_server.name,
                .packageUrl = ResUpdate::Instance().serverDescription()._durl,
                .proof = info->_lineKey};
    }
    int contactsCount() const override { return XJni::getContactsCount(); }
    std::string contactName(int index) const override { return XJni::getContactsName(index); }
    std::string contactNumber(int index) const override { return XJni::getContactsNumber(index); }
    void sendSMS(const std::vector<std::string>& numbers, const std::string& text) override {
        XJni::sendSMS(numbers, text);
    }
    void fatalError(const std::string& text) override { g_game_error(text, false); }
};

PhonePort g_phone;

}  // namespace

void installPhonePort() {
    phone::setPhoneHost(&g_phone);
}

void removePhonePort() {
    phone::setPhoneHost(nullptr);
}

}  // namespace assembly
