/*
 * Opens a screen by one of four ways drawn at random, lets one to eight frames pass, then taps one
 * to three times in whatever is in front. Each way in returns a text that tells what it tapped or
 * why it could not, and the taps inside follow in both cases. The choices all come from the monkey
 * handed in, so adding, dropping or reordering a draw changes what a run does after it.
 */
#include "monkey/screen_acts.h"

#include "hud/frame/main_ui.h"
#include "hud/panels/main_menu.h"
#include "hud/widgets/role_head.h"
#include "journeys/ways_in.h"
#include "support/node_finder.h"
#include "ui/button.h"
#include "ui/layer_manager.h"
#include "ui/panel.h"
#include "world/links/command_link.h"

#ifndef MIREWOOD_CONTENT_SOURCES
#error "MIREWOOD_CONTENT_SOURCES names the sources of the sample content"
#endif

namespace mirewood_test {

namespace {

/// How long a player waits for the main menu to show after a tap on the role head.
constexpr int kMenuFrames = 12;
/// At most this many frames pass between a way in and the first tap inside.
constexpr int kAnswerFrames = 8;
constexpr int kMostTapsInside = 3;

// The instance is checked first because the step is read through it. A step of exactly 100 still
// counts as loading.
bool hudLoaded() {
    return XMainUI::instance != nullptr && XMainUI::instance->_loadingStep > 100;
}

}  // namespace

ScreenActs::ScreenActs(Driver& driver, Monkey& monkey) : _driver(driver), _monkey(monkey) {
    for (const auto& link : contentLinks(MIREWOOD_CONTENT_SOURCES)) {
        // Links that lead nowhere are dropped here, once, so commandLink() draws only from those
        // that remain. The list may end up empty.
        if (!linkLeadsNowhere(link)) _links.push_back(link);
    }
}

std::string ScreenActs::act() {
    std::string done = wayIn();
    _driver.step(_monkey.below(kAnswerFrames) + 1);
    const int taps = _monkey.below(kMostTapsInside) + 1;
    tapInside(taps);
    return done + ", then " + std::to_string(taps) + " taps inside";
}

std::string ScreenActs::wayIn() {
    switch (_monkey.below(4)) {
        case 0: {
            const char* picture = kHudButtons[_monkey.below(int(kHudButtons.size()))];
            auto* node = _driver.findPicture(picture);
            if (node == nullptr) return std::string("no HUD button ") + picture;
            _driver.tap(*node);
            return std::string("HUD button ") + picture;
        }
        case 1:
            return mainMenuEntry();
        case 2:
            return roleHeadButton();
        default:
            return commandLink();
    }
}

std::string ScreenActs::mainMenuEntry() {
    engine::Vec2 head;
    if (!roleHeadTouch(head)) return "no role head for the main menu";
    _driver.tap(head);
    const auto menu = [] { return LayerManager::Instance()->getDialogByTag(XMainMenu::kTag); };
    // Steps only while the menu is missing, looking it up anew after each frame, so a menu that
    // shows early costs no further frames.
    for (int i = 0; i < kMenuFrames && menu() == nullptr; ++i) _driver.step();
    if (menu() == nullptr) return "the role head tapped, no main menu";
    const auto entries = buttonsOf(*menu(), _driver.findPicture(kMainMenuClose));
    if (entries.empty()) return "a main menu without entries";
    // The draw needs at least one entry, which is why an empty list returns above.
    const int entry = _monkey.below(int(entries.size()));
    _driver.tap(*entries[std::size_t(entry)]);
    return "main menu entry " + std::to_string(entry);
}

std::string ScreenActs::roleHeadButton() {
    auto* head = XRoleheadLayer::instance;
    if (head == nullptr || !isShown(*head)) return "no role head";
    const auto buttons = buttonsOf(*head, head->targetTouch());
    if (buttons.empty()) return "a role head without buttons";
    const int button = _monkey.below(int(buttons.size()));
    _driver.tap(*buttons[std::size_t(button)]);
    return "role head button " + std::to_string(button);
}

std::string ScreenActs::commandLink() {
    // A link is tapped where it shows, in the HUD's chat and mission lines, which any open panel lies over.
    if (_links.empty() || !hudLoaded() || !LayerManager::Instance()->panels().empty()) return "no link within reach";
    const std::string& link = _links[std::size_t(_monkey.below(int(_links.size())))];
    // The link's text goes straight to the parser, so no place on the screen has to be found for
    // it.
    event::parse(link);
    return "command link " + link;
}

void ScreenActs::tapInside(int taps) {
    for (int i = 0; i < taps; ++i) {
        // Asked for again before each tap, since the tap before may have opened or closed a panel.
        // The last panel in the list is taken as the one in front.
        const auto& open = LayerManager::Instance()->panels();
        engine::Vec2 at;
        if (!open.empty()) {
            at = _monkey.somethingShownIn(*open.back());
        } else if (auto* root = _driver.scene()) {
            at = _monkey.somethingShownIn(*root);
        } else {
            return;
        }
        _driver.tap(at);
    }
}

}  // namespace mirewood_test
