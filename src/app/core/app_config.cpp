/*
 * Parses the start-up XML into the public fields of one shared object, from which updateUrl and
 * bust then answer by index. loadXml only fetches the text and hands it to loadText, which does
 * all the parsing. An element or attribute that is absent ends as 0 or an empty text, so loadText
 * fails only when the text does not parse or has no root element.
 */
#include "app/core/app_config.h"

#include <tinyxml2.h>

#include "foundation/string_utils.h"
#include "platform/engine/files/file_utils.h"

namespace {

// Takes a null element, so loadText can pass on a lookup that found nothing. The empty text in
// place of null matters, since a std::string must not be built from a null pointer.
const char* text(const tinyxml2::XMLElement* e, const char* name) {
    const char* value = e ? e->Attribute(name) : nullptr;
    return value ? value : "";
}

int integer(const tinyxml2::XMLElement* e, const char* name) {
    return e ? e->IntAttribute(name, 0) : 0;
}

}  // namespace

XAppConfigXml* XAppConfigXml::Instance() {
    static XAppConfigXml config;
    return &config;
}

void XAppConfigXml::loadXml() {
    const auto data = engine::FileUtils::Instance()->readText("app_config.xml");
    if (!data || data->empty()) return;
    loadText(*data);
}

bool XAppConfigXml::loadText(const std::string& data) {
    // The document owns every element and attribute text below, so the fields take copies before
    // it goes out of scope.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(data.data(), data.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return false;

    const auto* view = root->FirstChildElement("view");
    _viewWidth = integer(view, "width");
    _viewHeight = integer(view, "height");
    _ttf = text(root->FirstChildElement("font"), "ttf");
    const auto* sound = root->FirstChildElement("sound");
    const auto* android = sound ? sound->FirstChildElement("android") : nullptr;
    _videoVolume = integer(android, "video");
    _musicVolume = integer(android, "music");
    _effectVolume = integer(android, "effect");

    for (const auto* update = root->FirstChildElement("update"); update;
         update = update->NextSiblingElement("update")) {
        _updateUrls.emplace_back(text(update, "url"));
    }

    if (const auto* busts = root->FirstChildElement("LoginBustSet")) {
        _bustIds = split_integer(text(busts, "id"), ',');
        _bustNames = split_string(text(busts, "name"), ',');
    }
    if (const auto* tips = root->FirstChildElement("LoginTipSet")) {
        _tipShowTime = tips->FloatAttribute("show_time", 0);
        _tipChangeTime = tips->FloatAttribute("change_time", 0);
    }
    // Every element from the first tip on is a tip, whatever its name, as the table readers walk their rows.
    for (const auto* tip = root->FirstChildElement("LoginTip"); tip; tip = tip->NextSiblingElement()) {
        _loginTips.emplace_back(text(tip, "text"));
    }
    return true;
}

std::string XAppConfigXml::updateUrl(std::size_t index) const {
    if (_updateUrls.empty()) return {};
    return index < _updateUrls.size() ? _updateUrls[index] : _updateUrls.front();
}

std::optional<XAppConfigXml::Bust> XAppConfigXml::bust(std::size_t index) const {
    // The ids decide how many portraits there are, and names are matched by position: ids {3, 7}
    // with names {"a"} give {3, "a"}, then {7, ""}, then nothing.
    if (index >= _bustIds.size()) return std::nullopt;
    return Bust{_bustIds[index], index < _bustNames.size() ? _bustNames[index] : std::string{}};
}
