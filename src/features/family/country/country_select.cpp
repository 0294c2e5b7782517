/*
 * Lays out the three countries from one table of looks and turns a click into a request to the
 * server. init builds the widgets and shuts the countries that cannot be taken; setType must
 * follow, because it sets the mode that titles the dialog and decides which request choose sends.
 * The widgets of a country are kept together in _countries, at its faction number less one.
 */
#include "features/family/country/country_select.h"

#include "data/country_tables.h"
#include "features/character/role_cache.h"
#include "features/family/country/country_rules.h"
#include "features/services/game_services.h"
#include "game/navigation.h"
#include "platform/engine/renderer.h"
#include "protocol/messages/family_country/m_faction_family_change_tos.h"
#include "protocol/messages/family_country/m_faction_select_tos.h"
#include "protocol/messages/family_country/m_faction_single_change_tos.h"
#include "ui/button.h"
#include "ui/font_manager.h"
#include "ui/text_node.h"

namespace country {

namespace {

constexpr int kTextCost = 12000071;
constexpr int kChangePriceStep = 1000;
constexpr int kFamilyChangePrice = 1000;
// Over the buttons, which the pictures lie on.
constexpr int kPictureZ = 20;

// One country's places, picture file and handler; the member pointer lets a single loop in init
// wire the three buttons to their own methods.
struct CountryLook {
    int faction;
    void (XCountrySelect::*onClick)();
    engine::Vec2 button;
    engine::Vec2 picture;
    const char* file;
};

// Laid out 3, 1, 2 from the left.
constexpr CountryLook kLooks[] = {
    {3, &XCountrySelect::onButtonDaLi, {25, 53}, {125, 196}, "data/country/dali.png"},
    {1, &XCountrySelect::onButtonBeiSong, {235, 43}, {343, 200}, "data/country/beisong.png"},
    {2, &XCountrySelect::onButtonXiXia, {463, 53}, {563, 196}, "data/country/xixia.png"},
};

// Swaps in the engine's grey shader. A missing node or program is passed over, and the picture
// then keeps its colours.
void grey(engine::Node* node) {
    if (!node) return;
    if (auto* program =
            engine::ShaderCache::getInstance()->getProgram(XRenderer::SHADER_NAME_POSITION_TEXTURE_COLOR_GRAY)) {
        node->setShaderProgram(engine::Ptr<engine::ShaderProgram>(program));
    }
}

}  // namespace

XCountrySelect* XCountrySelect::create() {
    return createScreen<XCountrySelect>();
}

XCountrySelect::XCountrySelect() {
    setTag(kTag);
}

bool XCountrySelect::init() {
    if (!XPanel::init()) return false;
    dressSmall("data/country/country.png", {610, 380});
    _title = addPicture("data/country/country1.png", XPlace({350, 410}, {0.5f, 0.5f}));
    _cost = addLabel(std::string(), {140, 32}, {.size = 18});
    // Above both the pictures (20) and the unopen marks (21), so that neither covers the text.
    _cost->setLocalZOrder(kPictureZ + 2);
    for (const auto& look : kLooks) {
        auto& country = _countries[index(look.faction)];
        country.button = addButton({"data/country/frame1.png", "data/country/frame2.png", "data/country/frame1.png"},
                                   look.button, look.onClick);
        country.picture = addPicture(look.file, XPlace(look.picture, {0.5f, 0.5f}), kPictureZ);
        country.unopen = addPicture("data/country/unopen.png", XPlace(look.picture, {0.5f, 0.5f}), kPictureZ + 1);
        country.unopen->setVisible(false);
    }

    const int openCount = data::XCountryXml::Instance()->open_count;
    for (int faction = 1; faction <= kCountries; ++faction) {
        // Runs after the loop over the looks, since shut needs the country's button, picture and
        // mark to exist.
        if (!countryOpen(openCount, faction)) shut(faction, true);
    }
    // No country yet (0) shuts nothing.
    const int own = XRoleCache::Instance()->_role.m_base.m_faction_id;
    // The own country gets no mark of its own, but one already shut as unopened keeps its mark, as
    // shut never hides it.
    if (own >= 1 && own <= kCountries) shut(own, false);
    return true;
}

void XCountrySelect::shut(int faction, bool markUnopen) {
    auto& country = _countries[index(faction)];
    // The disabled button is what blocks the choice; the grey is only its look, and the greyed
    // flag is set even if the shader was not found.
    country.button->setEnable(false);
    grey(country.picture);
    country.greyed = true;
    if (markUnopen) country.unopen->setVisible(true);
}

void XCountrySelect::setType(int mode) {
    _mode = mode;
    _title->setTexture("data/country/country" + std::to_string(mode) + ".png");
    // For a role changing alone, three earlier changes give a price of 3000 and none gives 0; a
    // family change has a fixed price. kSelectFirst writes nothing, so the label stays empty as
    // init left it.
    if (mode == kSelectAlone) {
        const long long changes = XRoleCache::Instance()->_role.m_base.m_country_change_count;
        _cost->setString(features::formatTextId(kTextCost, kChangePriceStep * changes));
    } else if (mode == kSelectFamily) {
        _cost->setString(features::formatTextId(kTextCost, kFamilyChangePrice));
    }
}

void XCountrySelect::send_faction_select(int faction) {
    proto::m_faction_select_tos message;
    message.m_faction_id = faction;
    message.m_field2 = 1;
    features::sendMessage(message);
}

void XCountrySelect::send_faction_single_change(int faction) {
    proto::m_faction_single_change_tos message;
    message.m_faction_id = faction;
    features::sendMessage(message);
}

void XCountrySelect::send_faction_family_change(int faction) {
    proto::m_faction_family_change_tos message;
    message.m_faction_id = faction;
    features::sendMessage(message);
}

void XCountrySelect::onButtonBeiSong() {
    choose(1);
}

void XCountrySelect::onButtonXiXia() {
    choose(2);
}

void XCountrySelect::onButtonDaLi() {
    choose(3);
}

// At most one of the tests matches, so a click sends at most one request. The dialog closes
// without waiting for a reply, and with a mode outside the three it closes having sent nothing.
void XCountrySelect::choose(int faction) {
    if (_mode == kSelectFirst) send_faction_select(faction);
    if (_mode == kSelectAlone) send_faction_single_change(faction);
    if (_mode == kSelectFamily) send_faction_family_change(faction);
    close();
}

}  // namespace country

namespace nav {

void openCountrySelect(int type) {
    if (auto* select = country::XCountrySelect::create()) {
        select->setType(type);
        select->push();
    }
}

}  // namespace nav
