/*
 * Collects what a player could press or follow, so that tests can try each way into a screen.
 * Buttons and the role head are read from the live node tree and count when they are shown, while
 * links are gathered from the content files on disk. A separate rule names the links that are
 * expected to open nothing.
 */
#include "journeys/ways_in.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "hud/widgets/role_head.h"
#include "support/node_finder.h"
#include "ui/button.h"

namespace mirewood_test {

// The header's extern declaration gives this const vector external linkage; without it the name
// would be private to this file.
const std::vector<const char*> kHudButtons = {
    "data_uiframe_mainui_team1.png",     "data/mainui/chatbg.png",           "data_uiframe_mainui_friends1.png",
    "data_uiframe_mainui_rolehide1.png", "data_uiframe_mainui_bigface1.png", "data_uiframe_mainui_hook1.png",
    "data_uiframe_mainui_map1.png",      "data_uiframe_mainui_mail1.png",    "data_uiframe_mainui_charge1.png",
    "data_uiframe_mainui_daily1.png",    "data_uiframe_mainui_guide1.png",   "data_uiframe_mainui_activy1.png",
    "data_uiframe_mainui_tomorrow1.png", "data_uiframe_mainui_jhll1.png"};

// The point is given in the head's own coordinates and turned into world space; `at` is left
// untouched when the result is false.
bool roleHeadTouch(engine::Vec2& at) {
    auto* head = XRoleheadLayer::instance;
    if (head == nullptr || !isShown(*head)) return false;
    at = head->convertToWorldSpace({55, 125});
    return true;
}

std::vector<XButton*> buttonsOf(engine::Node& panel, const engine::Node* close) {
    std::vector<XButton*> buttons;
    forEachNode(panel, [&](engine::Node& node) {
        auto* button = dynamic_cast<XButton*>(&node);
        if (button == nullptr || !isShown(node)) return;
        // The close picture may be the button itself or its direct child; one nested deeper would
        // not be recognised. With a null `close` every shown button is kept.
        if (close != nullptr && (close == button || close->getParent() == button)) return;
        buttons.push_back(button);
    });
    return buttons;
}

// The set keeps a link once however often it is written. A folder that does not exist makes the
// directory iterator throw.
std::set<std::string> contentLinks(const std::string& sources) {
    std::set<std::string> links;
    const std::regex link(R"(event:[A-Za-z0-9_,./]*)");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".xml" && extension != ".txt")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The match iterators point into this string, so it has to outlive the loop.
        const std::string all = text.str();
        for (std::sregex_iterator it(all.begin(), all.end(), link), end; it != end; ++it) {
            const std::string found = it->str();
            const auto after = static_cast<std::size_t>(it->position() + it->length());
            // A match that stops at a percent sign is the start of a format: "event:jionteam,%d"
            // matches up to the comma and is dropped.
            if (after < all.size() && all[after] == '%') continue;
            links.insert(found);
        }
    }
    return links;
}

// Tutorial links are matched by prefix, whatever their arguments; the family links must match in
// full.
bool linkLeadsNowhere(const std::string& link) {
    // A guidance step shows only while its mission is the main one; the mission journeys meet them on their way.
    if (link.starts_with("event:tutorial,")) return true;
    // The local server runs none of the family activities that these start.
    return link == "event:family_hczb" || link == "event:family_wzsj" || link == "event:family_bprw";
}

}  // namespace mirewood_test
