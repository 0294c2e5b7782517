/*
 * Draws acts from one seeded generator, plays them through the driver and keeps a short text of
 * the latest. An act first draws its kind, then its targets, either from the nodes the scene shows
 * at that moment or from the whole screen. Every choice goes through below(), which the soak run
 * also uses for its link cuts, so an added or dropped draw shifts all the later ones and an old
 * seed then plays a different run.
 */
#include "monkey/monkey.h"

#include <cstdlib>
#include <sstream>

#include "platform/engine/director.h"
#include "platform/engine/ime.h"

namespace mirewood_test {

namespace {

constexpr float kWidth = 960;
constexpr float kHeight = 640;
// Link cuts and road steps noted by the soak run share these places with the monkey's own acts.
constexpr std::size_t kRecentActs = 40;

// What a player might type, chosen for the ways text goes wrong: nothing, formats, long lines, Chinese and other
// multi-byte text, control characters and path pieces.
const char* const kTexts[] = {
    "a",
    "monkey01",
    "12345678",
    "%s%d%n%%",
    "../../etc/passwd",
    "   ",
    "你好，世界",
    "玩家😀",
    "\t\n",
    "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz",
    "'; DROP TABLE roles; --",
    "\xc3\x28",
    "0",
    "-1",
    "99999999999999999999",
};

// Escape (a phone's back key on the desktop), Return, Backspace, Tab, a letter, a function key.
const engine::KeyCode kKeys[] = {27, 13, 8, 9, 'a', 0x4000003A};

std::string at(engine::Vec2 p) {
    std::ostringstream out;
    out << '(' << int(p.x) << ',' << int(p.y) << ')';
    return out.str();
}

}  // namespace

std::uint64_t monkeySeed() {
    // A variable that is set but empty counts as unset; text that does not start with a number
    // gives seed 0.
    if (const char* text = std::getenv("MIREWOOD_MONKEY_SEED"); text && *text) return std::strtoull(text, nullptr, 10);
    return std::random_device{}();
}

int monkeyActs(int fallback) {
    if (const char* text = std::getenv("MIREWOOD_MONKEY_ACTS"); text && *text) return std::atoi(text);
    return fallback;
}

Monkey::Monkey(Driver& driver, std::uint64_t seed) : _driver(driver), _random(seed) {}

int Monkey::below(int n) {
    // For n of 1 or less the answer is 0 and the generator does not advance, so oneIn(1) is true
    // without using up a draw.
    return n <= 1 ? 0 : int(std::uniform_int_distribution<int>(0, n - 1)(_random));
}

engine::Vec2 Monkey::anywhere() {
    return {float(below(int(kWidth))), float(below(int(kHeight)))};
}

engine::Vec2 Monkey::somethingShown() {
    auto* root = _driver.scene();
    return root ? somethingShownIn(*root) : anywhere();
}

engine::Vec2 Monkey::somethingShownIn(engine::Node& root) {
    std::vector<engine::Vec2> centres;
    forEachNode(root, [&](engine::Node& node) {
        // A node without area is passed over, though forEachNode still hands over the others.
        if (!isShown(node) || node.getContentSize().width <= 0 || node.getContentSize().height <= 0) return;
        const auto c = Driver::centreOf(node);
        // A node partly on screen is left out when its centre is off it: a centre at x = 960
        // fails, one at 959.5 passes.
        if (c.x >= 0 && c.x < kWidth && c.y >= 0 && c.y < kHeight) centres.push_back(c);
    });
    return centres.empty() ? anywhere() : centres[below(int(centres.size()))];
}

std::string Monkey::randomText() {
    std::string text = kTexts[below(std::size(kTexts))];
    // The table draw above is made even when this replaces its text with 1 to 2000 copies of one
    // letter.
    if (oneIn(8)) text = std::string(below(2000) + 1, char('a' + below(26)));
    return text;
}

std::string Monkey::act() {
    std::string done;
    // The bounds are cumulative: 40 to 54 is a tap anywhere, 15 in 100. Kinds 82 to 89 type only
    // while a text field is attached; otherwise they fall through to the wait, which then gets 18
    // in 100 instead of 10.
    const int kind = below(100);
    if (kind < 40) {
        const auto p = somethingShown();
        _driver.tap(p);
        done = "tap on a shown node at " + at(p);
    } else if (kind < 55) {
        const auto p = anywhere();
        _driver.tap(p);
        done = "tap at " + at(p);
    } else if (kind < 70) {
        const auto from = oneIn(2) ? somethingShown() : anywhere();
        const auto to = anywhere();
        const int moves = below(6) + 1;
        _driver.drag(from, to, moves);
        done = "drag " + at(from) + " to " + at(to) + " in " + std::to_string(moves);
    } else if (kind < 75) {
        // Two fingers down together, lifted in either order.
        const auto a = somethingShown();
        const auto b = anywhere();
        _driver.touchDown(a, 0);
        _driver.touchDown(b, 1);
        _driver.step();
        _driver.touchMove(anywhere(), 1);
        _driver.step();
        if (oneIn(2)) {
            _driver.touchUp(a, 0);
            _driver.touchUp(b, 1);
        } else {
            _driver.touchUp(b, 1);
            _driver.touchUp(a, 0);
        }
        _driver.step();
        done = "two fingers at " + at(a) + " and " + at(b);
    } else if (kind < 82) {
        const auto key = kKeys[below(std::size(kKeys))];
        _driver.pressKey(key);
        done = "key " + std::to_string(key);
    } else if (kind < 90 && engine::IMEDispatcher::getInstance()->attached()) {
        if (oneIn(4)) {
            const int count = below(20) + 1;
            _driver.backspace(count);
            done = "backspace " + std::to_string(count);
        } else {
            const auto text = randomText();
            _driver.type(text);
            // The size is the full byte count, while the text is cut at 40 bytes, which may split
            // a multi-byte character.
            done = "type " + std::to_string(text.size()) + " bytes: " + text.substr(0, 40);
        }
    } else {
        const int frames = below(24) + 1;
        _driver.step(frames);
        done = "wait " + std::to_string(frames) + " frames";
    }
    // Noted only after the driver calls return, so an act still under way is not yet in recent().
    note(done);
    return done;
}

void Monkey::note(std::string act) {
    _recent.push_back(std::move(act));
    if (_recent.size() > kRecentActs) _recent.pop_front();
}

std::string Monkey::recent() const {
    std::string out;
    for (const auto& act : _recent) out += "  " + act + '\n';
    return out;
}

}  // namespace mirewood_test
