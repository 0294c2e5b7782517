/*
 * Builds the dialog that gives a cabinet job to a role named by the player, and sends the request.
 * The widgets come from init, and setCurJob then stores the job and writes it into the title, so
 * it needs a dialog whose init has succeeded. A press of the button checks the typed name here
 * first; a good one goes out with the stored job, a bad one brings a toast and an emptied box.
 * Sending does not close the dialog: the arrival of the appointment message does.
 */
#include "features/family/country/country_appoint.h"

#include "features/family/country/country_cache.h"
#include "features/services/game_services.h"
#include "protocol/messages/family_country/m_faction_appointed_toc.h"
#include "protocol/messages/family_country/m_faction_appointed_tos.h"
#include "ui/edit_box.h"
#include "ui/font_manager.h"
#include "ui/rich_edit.h"
#include "ui/text_node.h"
#include "ui/word_filter.h"

namespace country {

namespace {
constexpr int kTextTitle = 11005307;
constexpr int kTextPlaceholder = 11005299;
constexpr int kTextExplain = 11005308;
constexpr int kTextBadName = 11000167;
constexpr int kLongestName = 12;
constexpr float kNameSize = 24;
}  // namespace

XCountryAppoint* XCountryAppoint::create() {
    return createScreen<XCountryAppoint>();
}

XCountryAppoint::XCountryAppoint() {
    setTag(kTag);
    listen(&XCountryAppoint::recv_set);
}

bool XCountryAppoint::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/commonui/screensmall.png", {406, 235});
    // The raw title text stands here only until setCurJob formats the same text with the job's
    // title.
    _title = addLabel(TextId{kTextTitle}, XPlace({233, 264}, {0.5f, 0.5f}), {.size = 24});
    addPicture("data/family/create/2.png", XPlace({233, 200}, {0.5f, 0.5f}));
    _name = XEditBox::create({239, 59}, "");
    _name->setAnchorPoint({0.5f, 0.5f});
    _name->setPosition({233, 200});
    _name->setPlaceHolder(features::gameServices().text(kTextPlaceholder));
    _name->setMaxLength(kLongestName);
    _name->setFontColor(engine::Color3B::BLACK);
    _name->setFont(XFontManager::TTFFont(), kNameSize);
    addChild(_name, 3);
    _explain = addRichEdit({50, 85, 366, 75}, 20, 0xFFFFFF);
    _explain->_maxCount = 1024;
    _explain->setString(features::gameServices().text(kTextExplain));
    addButton({"data/country/country/set1.png", "data/country/country/set2.png", "data/country/country/set3.png"},
              {163, 20}, &XCountryAppoint::OnButtonClickSet);
    return true;
}

void XCountryAppoint::setCurJob(int job) {
    _job = job;
    _title->setString(features::formatTextId(kTextTitle, XCountryCache::Instance()->getJobString(job)));
}

void XCountryAppoint::OnButtonClickSet() {
    const std::string name = _name->getText();
    // Both tests must pass: the word filter accepts the name and it holds no space, so "Red Fox"
    // is refused and "RedFox" goes on to the filter's verdict alone.
    if (XWordfilterManager::Instance()->checkWordAllow(name) && name.find(' ') == std::string::npos) {
        send_set(name);
        return;
    }
    features::toastText(kTextBadName);
    _name->setText("");
}

void XCountryAppoint::send_set(const std::string& name) {
    proto::m_faction_appointed_tos message;
    message.m_job = _job;
    message.m_role_name = name;
    features::sendMessage(message);
}

// The arrival of the message is the whole signal; its fields are not read.
void XCountryAppoint::recv_set(const proto::m_faction_appointed_toc& /*reply*/) {
    close();
}

}  // namespace country
