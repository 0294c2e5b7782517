/*
 * Plays a cut-scene as a chain of engine actions. load runs the Lua file, then next raises the
 * event index and queues a call into the script, a wait and a further call of next, until the
 * index passes the count the script reports. The talk methods put a line in the box, whole or
 * typed out, and slide the speaker's pieces in when the speaker changes. Skipping, aborting and
 * loading each stop the pending actions and the typewriter first, because both belong to the event
 * being left.
 */
#include "hud/story/story_layer.h"

#include <fmt/format.h>

#include <cmath>
#include <optional>
#include <vector>

#include "app/shell/game.h"
#include "data/game_config.h"
#include "features/character/role_cache.h"
#include "foundation/text_conversion.h"
#include "hud/frame/main_ui.h"
#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/sprite.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "ui/animation_builders.h"
#include "ui/sound_manager.h"
#include "world/links/link_grammar.h"
#include "world/units/combat_effect.h"
#include "world/units/object_manager.h"

namespace {

constexpr const char* kBandTop = "data/mainui/storetop.png";
constexpr const char* kBandBottom = "data/mainui/storedown.png";
constexpr const char* kNamePlate = "data/mainui/name.png";
constexpr const char* kSkipAll1 = "data/mainui/skipall1.png";
constexpr const char* kSkipAll2 = "data/mainui/skipall2.png";
constexpr const char* kClickAnimation = "click";
constexpr float kClickFrameSeconds = 0.2f;
constexpr const char* kTypewriterKey = "story_typewriter";
// The typing buffer's size less its terminator; longer lines are cut at a whole character.
constexpr std::size_t kTypedLimit = 1023;

// The reset chunk in load spells out these same three global names, so a change here has to be
// made there too.
constexpr const char* kEventsAmount = "eventsAmount";
constexpr const char* kEventDelayTime = "eventDelayTime";
constexpr const char* kParseEvent = "parseEvent";

std::string bustPicture(int id) {
    return fmt::format("data/uiframe/bust/{}.png", id);
}

// A configured position with too few numbers reads as 0 in the missing places instead of running
// past the end of the vector.
int at(const std::vector<int>& values, std::size_t index) {
    return index < values.size() ? values[index] : 0;
}

const auto& storyConfig() {
    return data::XGameConfigXml::Instance()->story;
}

/// The one number a script function returns; nothing when the call fails or gives no finite number.
std::optional<double> callNumber(const char* function, std::optional<int> argument = std::nullopt) {
    std::vector<engine::LuaValue> args;
    // The argument goes over as a double, the usual form of a Lua number.
    if (argument) args.emplace_back(static_cast<double>(*argument));
    const auto results = engine::LuaEngine::Instance()->callGlobal(function, args);
    if (!results || results->empty()) return std::nullopt;
    // Only a number is accepted: a string, boolean or nil in first place counts as a failed call,
    // just like an empty result.
    const auto* number = std::get_if<double>(&results->front());
    if (number == nullptr || !std::isfinite(*number)) return std::nullopt;
    return *number;
}

/// An event count or index as the script gives it, truncated and held to the int range.
int toCount(double value) {
    // Casting a double outside the int range is undefined in C++, so both ends are caught before
    // the cast. A count of 3.9 becomes 3, and one of 1e12 becomes 2147483647.
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}

/// The line cut to the typing buffer at a whole character.
std::string fitTypingBuffer(const std::string& text) {
    if (text.size() <= kTypedLimit) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        // A byte with its top bit set starts a two-byte character. With 1022 ASCII bytes and then
        // such a pair, the pair would end at 1024, past 1023, so the cut falls at 1022 and no half
        // character remains.
        const std::size_t width = (static_cast<unsigned char>(text[end]) & 0x80) != 0 ? 2 : 1;
        if (end + width > kTypedLimit) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace

// Walks from the start of the text on each call, because only a walk from the front can tell a
// first byte from a second one. For "A" followed by one pair, count 0 gives "A"; the caller then
// moves count to 1, and that call gives all three bytes and leaves count at 2.
std::string typedPrefix(const std::string& text, int& count) {
    std::string shown;
    bool secondByte = false;
    for (int i = 0; i <= count && i < static_cast<int>(text.size()); ++i) {
        const auto byte = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        shown.push_back(static_cast<char>(byte));
        // The second byte of a GBK pair may have its top bit set or not, so it is recognised by
        // its place after a first byte and not by its value.
        if (secondByte) {
            secondByte = false;
            continue;
        }
        if ((byte & 0x80) != 0) {
            secondByte = true;
            // count is also the loop's bound, so raising it here makes this same pass copy the
            // second byte as well.
            if (i == count && count < static_cast<int>(text.size())) ++count;
        }
    }
    return shown;
}

XStoryLayer* XStoryLayer::create() {
    return createScreen<XStoryLayer>();
}

XStoryLayer::XStoryLayer() {
    instance = this;
}

XStoryLayer::~XStoryLayer() {
    // Cleared only if it still points here, so that destroying an older layer does not wipe the
    // pointer to a newer one.
    if (instance == this) instance = nullptr;
}

bool XStoryLayer::init() {
    if (!XLayer::init()) return false;
    registerTouchListener(true);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const float W = window.width, H = window.height;
    const float s = XGame::_uiScale;
    // Positions are laid out for a 960 by 640 screen and stretched on each axis by itself: a 1920
    // by 1080 window gives 2 and 1.6875. The bust, name plate and texts use the uniform UI scale
    // instead, which keeps their proportions.
    _scaleX = W / 960;
    _scaleY = H / 640;
    const auto& config = storyConfig();
    auto place = [&](const std::vector<int>& pos) {
        return engine::Vec2{static_cast<float>(at(pos, 0)) * _scaleX, static_cast<float>(at(pos, 1)) * _scaleY};
    };

    _bandTop = engine::Sprite::create(kBandTop);
    _bandTop->setAnchorPoint({0, 0});
    // The band is anchored at its lower left corner, so its lowest 30 layout units show below the
    // window's top edge.
    _bandTop->setPosition({0, H - 30 * _scaleY});
    _bandTop->setScale(_scaleX, _scaleY);
    _bandTop->setVisible(false);
    addChild(_bandTop);

    _buttonNext = XButton::create();
    // The lower band is itself the button for the next event, a touch area across the full width
    // and 200 layout units high. Both states get the same picture.
    _buttonNext->setup(engine::Rect{0, 0, W, 200 * _scaleY}, kBandBottom, kBandBottom, "");
    _buttonNext->_callback = [this](engine::Node* sender) { return OnButtonClickSkip(sender); };
    _buttonNext->_clickInterval = 0;
    _buttonNext->setVisible(false);
    addChild(_buttonNext);

    _spriteBust = engine::Sprite::create();
    _spriteBust->setAnchorPoint({0, 0});
    _spriteBust->setPosition(place(config.bust_pos));
    _spriteBust->setScale(s);
    addChild(_spriteBust);

    _spriteNamePlate = engine::Sprite::create(kNamePlate);
    _spriteNamePlate->setAnchorPoint({0.5f, 0.6f});
    _spriteNamePlate->setPosition(place(config.name_pos));
    _spriteNamePlate->setScale(s);
    _spriteNamePlate->setVisible(false);
    addChild(_spriteNamePlate);

    // A missing or negative size in the configuration falls back to 22.
    const auto fontSize = static_cast<float>(config.content_fontsize > 0 ? config.content_fontsize : 22);
    _labelName = engine::Label::createWithSystemFont("", "", fontSize);
    _labelName->setPosition(place(config.name_pos));
    _labelName->setColor(engine::Color3B::YELLOW);
    _labelName->setScale(s);
    addChild(_labelName);

    // The label gets a fixed box, and changeSpeaker reads the width to work out how far outside
    // the window the pieces start.
    _labelContent = engine::Label::createWithSystemFont(
        "", "", fontSize,
        {static_cast<float>(at(config.content_size, 0)), static_cast<float>(at(config.content_size, 1))});
    _labelContent->setPosition(place(config.content_pos));
    _labelContent->setScale(s);
    // The configured point is the box's top right corner, so the text area reaches left and down
    // from it.
    _labelContent->setAnchorPoint({1, 1});
    addChild(_labelContent);

    _clickHint = engine::Sprite::create();
    _clickHint->setAnchorPoint({0, 0});
    _clickHint->setPosition({W - 250 * _scaleX, 20 * _scaleY});
    _clickHint->setScale(_scaleX, _scaleY);
    addChild(_clickHint);

    // This button is not among the nodes that showStoryPanel switches, so it stays up while the
    // talk box is hidden and disappears only with the whole layer.
    _buttonSkipAll = XButton::create();
    _buttonSkipAll->setup({100 * _scaleX, H - 80 * _scaleY}, kSkipAll1, kSkipAll2, "");
    _buttonSkipAll->_callback = [this](engine::Node* sender) { return OnButtonClickSkipAll(sender); };
    _buttonSkipAll->setScale(s);
    addChild(_buttonSkipAll);

    showStoryPanel(false);
    return true;
}

void XStoryLayer::load(const std::string& file) {
    // Story paths come from command links, which other players and server texts carry.
    if (!event::isLinkScript(file)) return;
    // An earlier story may still have a queued call of next, which would otherwise run against the
    // new script's functions.
    stopAllActions();
    stopTyping();
    // A story missing one of its functions must fail, not run the one that the story before it left behind.
    auto* lua = engine::LuaEngine::Instance();
    lua->executeString("eventsAmount, eventDelayTime, parseEvent = nil, nil, nil", "story");
    if (!lua->executeScriptFile(file)) return abortStory();
    // next raises the index before using it, so the script's events are numbered from 1.
    _eventIndex = 0;
    next();
}

void XStoryLayer::next() {
    ++_eventIndex;
    const auto amount = callNumber(kEventsAmount);
    if (!amount) return abortStory();
    // With three events, indexes 1 to 3 are played and the call with 4 ends the chain. Nothing is
    // hidden here: leaving the story is the work of the script's last event.
    if (toCount(*amount) < _eventIndex) return stopAllActions();
    // The wait is asked for before the event itself runs, so the script cannot base it on what
    // parseEvent does for the same index.
    const auto delay = callNumber(kEventDelayTime, _eventIndex);
    if (!delay) return abortStory();
    // The wait follows the event and is in seconds, with a negative one taken as 0. When
    // scriptStep fails, abortStory stops all of this layer's actions, this sequence among them.
    runAction(engine::Sequence::create({engine::CallFunc::create([this] { scriptStep(); }),
                                        engine::DelayTime::create(static_cast<float>(std::max(0.0, *delay))),
                                        engine::CallFunc::create([this] { next(); })}));
}

void XStoryLayer::scriptStep() {
    const std::vector<engine::LuaValue> args{static_cast<double>(_eventIndex)};
    if (!engine::LuaEngine::Instance()->callGlobal(kParseEvent, args)) abortStory();
}

// Drops what is left of the current event's wait and moves to the next event at once. The actions
// must stop before next is called, or the old sequence would later call it a second time and an
// event would be passed over.
void XStoryLayer::skip() {
    stopTyping();
    stopAllActions();
    next();
}

// Jumps straight to the script's last event, which is relied on to clean up. With 12 events and
// the third one playing, parseEvent gets 12, and 4 to 11 are never run.
void XStoryLayer::skipAll() {
    stopAllActions();
    stopTyping();
    _bandTop->setVisible(false);
    _buttonNext->setVisible(false);
    const auto amount = callNumber(kEventsAmount);
    bool failed = !amount;
    if (amount) {
        _eventIndex = toCount(*amount);
        const std::vector<engine::LuaValue> args{static_cast<double>(_eventIndex)};
        failed = !engine::LuaEngine::Instance()->callGlobal(kParseEvent, args);
    }
    showStoryPanel(false);
    setVisible(false);
    // After a failure the last event cannot be counted on to have left story mode, so it is done
    // here. After a success it is left to the script or the caller.
    if (failed) endStoryMode();
}

void XStoryLayer::abortStory() {
    stopAllActions();
    stopTyping();
    XSoundManager::stopStoryEffect();
    showStoryPanel(false);
    setVisible(false);
    endStoryMode();
}

void XStoryLayer::endStoryMode() {
    ObjectManager::Instance()->removeAllStorySprite();
    Effect::Instance()->delAllArrowEffects();
    // The mode is switched off only if it is on, so a script that fails outside story mode leaves
    // the HUD as it is.
    if (XMainUI::instance != nullptr && XGame::Instance()->_storyMode) XMainUI::instance->setStoryMode(false);
}

bool XStoryLayer::OnButtonClickSkip(engine::Node*) {
    // The sound stops before skip moves on, since the next event may start one of its own.
    XSoundManager::stopStoryEffect();
    skip();
    return true;
}

bool XStoryLayer::OnButtonClickSkipAll(engine::Node*) {
    XSoundManager::stopStoryEffect();
    skipAll();
    ObjectManager::Instance()->removeAllStorySprite();
    Effect::Instance()->delAllArrowEffects();
    setVisible(false);
    if (XMainUI::instance != nullptr) XMainUI::instance->setStoryMode(false);
    return true;
}

// Claims a touch anywhere on the screen, not just on the talk box, for as long as the layer is
// visible.
bool XStoryLayer::ccxTouchBegan(engine::Touch*, engine::Event*) {
    return isVisible();
}

void XStoryLayer::showStoryPanel(bool visible) {
    for (engine::Node* node : std::initializer_list<engine::Node*>{_bandTop, _buttonNext, _spriteBust, _spriteNamePlate,
                                                                   _labelName, _labelContent, _clickHint}) {
        node->setVisible(visible);
    }
    // The endless hint animation is stopped on hiding and also on showing, so that repeated shows
    // do not stack several of them.
    _clickHint->stopAllActions();
    if (!visible) return;
    // The role speaks under an empty name, so the reset value has to be something else. With "-1"
    // the first speaker after a show counts as a change and slides in.
    _speaker = "-1";
    const auto& config = storyConfig();
    // The pieces are parked one bust width left of the window, so they stay out of sight until
    // changeSpeaker moves them in.
    const float offLeft = -_spriteBust->getContentSize().width;
    _spriteNamePlate->setPosition({offLeft, static_cast<float>(at(config.name_pos, 1)) * _scaleY});
    _labelName->setPosition({offLeft, static_cast<float>(at(config.name_pos, 1)) * _scaleY});
    _labelContent->setPosition({offLeft, static_cast<float>(at(config.content_pos, 1)) * _scaleY});
    _spriteBust->setPosition({offLeft, static_cast<float>(at(config.bust_pos, 1)) * _scaleY});
    if (auto* animate = XCreateAnimateByPlists(kClickAnimation, kClickFrameSeconds)) {
        _clickHint->runAction(engine::RepeatForever::create(animate));
    }
}

void XStoryLayer::spriteBustTalk(const std::string& name, int bustId, const std::string& content) {
    stopTyping();
    _labelContent->setString(GBK2UTF(content));
    changeSpeaker(name, bustId);
}

void XStoryLayer::spritePearlTalk(const std::string& name, int bustId, const std::string& content) {
    stopTyping();
    _labelContent->setString("");
    if (!content.empty()) {
        // The text is kept as GBK bytes and converted only when shown, because typedPrefix counts
        // bytes and relies on the GBK pair rule.
        _typedText = fitTypingBuffer(content);
        // The configured speed is in milliseconds per step: 50 gives a step every 0.05 seconds. A
        // step shows one character, of one or two bytes.
        const float speed = static_cast<float>(storyConfig().content_speed) / 1000;
        schedule([this](float dt) { lableAction(dt); }, kTypewriterKey, speed);
    } else {
        // This place lasts only while the speaker stays the same; a change of speaker below sets
        // the bust's position again.
        _spriteBust->setPosition({-80, 100});
    }
    changeSpeaker(name, bustId);
}

void XStoryLayer::changeSpeaker(const std::string& name, int bustId) {
    // Further lines of the same speaker change only the text. The comparison looks at the name
    // alone, so a different bust under the same name is not picked up.
    if (name == _speaker) return;
    _speaker = name;
    const auto& attr = XRoleCache::Instance()->_role.m_attr;
    // Bust 0 with an empty name stands for the player's own role, which enters from the left with
    // the picture of its category. Any other speaker enters from the right.
    const bool fromRight = bustId != 0 || !name.empty();
    _spriteBust->setTexture(bustPicture(fromRight ? bustId : attr.m_category));
    // A script's names are GBK bytes; the role's own name comes from the server as UTF-8.
    _labelName->setString(fromRight ? GBK2UTF(name) : attr.m_role_name);

    const auto& config = storyConfig();
    const float W = engine::Director::getInstance()->getWinSize().width;
    const float w = _labelContent->getContentSize().width;
    const float contentX = static_cast<float>(at(config.content_pos, 0));
    const float seconds = static_cast<float>(config.moveTime) / 1000;
    struct Element {
        engine::Node* node;
        const std::vector<int>& pos;
    };
    for (const Element& e : {Element{_spriteNamePlate, config.name_pos}, Element{_labelName, config.name_pos},
                             Element{_spriteBust, config.bust_pos}, Element{_labelContent, config.content_pos}}) {
        const bool content = e.node == _labelContent;
        // From the left this makes all pieces travel equally far, so they move as one block. With
        // scale 1, a text box at x 800 and a name at 200, dx is 600: the name goes from -w - 600
        // to 200 and the text from -w to 800, both 800 + w.
        const float dx = content ? 0 : (contentX - static_cast<float>(at(e.pos, 0))) * _scaleX;
        const float startX = fromRight ? W + w + dx : -w - dx;
        const engine::Vec2 target{static_cast<float>(at(e.pos, 0)) * _scaleX,
                                  static_cast<float>(at(e.pos, 1)) * _scaleY};
        // A slide still under way from the previous speaker would pull the piece towards its old
        // target.
        e.node->stopAllActions();
        e.node->setPosition({startX, target.y});
        e.node->runAction(engine::MoveTo::create(seconds, target));
    }
}

void XStoryLayer::lableAction(float) {
    if (_typedText.empty()) return;
    const std::string shown = typedPrefix(_typedText, _typedCount);
    // typedPrefix may already have moved the count on by one for a pair. Once the count reaches
    // the text's length the whole line is shown and the timer can go.
    if (_typedCount < static_cast<int>(_typedText.size())) {
        ++_typedCount;
    } else {
        unschedule(kTypewriterKey);
    }
    _labelContent->setString(GBK2UTF(shown));
}

// Text and count belong together and are reset as a pair. The label is not touched, so a
// half-typed line stays visible until something sets a new one.
void XStoryLayer::stopTyping() {
    unschedule(kTypewriterKey);
    _typedText.clear();
    _typedCount = 0;
}
