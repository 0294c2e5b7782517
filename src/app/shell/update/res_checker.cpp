/*
 * Shows the progress of the resource update and leads on to the login scene. init() fits the
 * background to the window and calls begin(), which builds all nodes and schedules update(). Each
 * frame update() advances the shared ResUpdate first and then turns its state into texts, bars and
 * colours. Alongside, a timer alternates between two sets of tip, portrait and name: changeTips()
 * fades one in and the other out, and update() hides the faded one afterwards.
 */
#include "app/shell/update/res_checker.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "app/core/app_config.h"
#include "app/core/res_update.h"
#include "app/shell/game.h"
#include "app/shell/update/update_host.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/progress_timer.h"
#include "platform/engine/scene.h"
#include "ui/font_manager.h"

namespace {

constexpr engine::Color3B kRed{255, 64, 64};

XLabelStyle systemFont(float size, engine::Vec2 anchor) {
    return {.size = size, .font = XFontManager::SystemFont(), .anchor = anchor};
}

// The midpoint at x = 0 pins the left end and the change rate varies only the width, so the bar
// fills from left to right.
engine::ProgressTimer* makeBar(const std::string& fill) {
    auto* bar = engine::ProgressTimer::create(engine::Sprite::create(fill));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(100);
    return bar;
}

// Goes through the texture cache, so repeated calls for one picture do not load it anew. A picture
// that fails to load counts as 0 wide.
float pictureWidth(const char* file) {
    const auto* texture = engine::TextureCache::getInstance()->addImage(file);
    return texture ? texture->getContentSize().width : 0;
}

/// Where the portrait of that width stands: at 500 of the stretched width, or right of the tips' board where the
/// board reaches further, and then as far off the board as the room before the name plate allows.
float portraitLeft(float sx, float width) {
    // Only places are stretched, not picture widths. At sx = 1 with a board of 450, a plate of 60
    // and a portrait of 345, the board ends at 530, the plate starts at 880, and the gap is (880 -
    // 530 - 345) / 2 = 2.5, so the portrait stands at 532.5. A portrait too wide for the room gets
    // a gap of 0 and touches the board.
    const float boardRight = 80 * sx + pictureWidth("update.png");
    const float plateLeft = 910 * sx - pictureWidth("namebg.png") / 2;
    const float gap = std::clamp((plateLeft - boardRight - width) / 2, 0.0f, 8.0f);
    return std::max(500 * sx, boardRight + gap);
}

// The last part is the number of packs passed in: 7 gives "1.25.7". A description without packs
// shows "0.0.0".
std::string packVersion(const XResourceXml& description, int count) {
    return description._pack.empty() ? "0.0.0" : "1.25." + std::to_string(count);
}

}  // namespace

XResChecker* XResChecker::instance = nullptr;

engine::Scene* XResChecker::scene() {
    auto* scene = XBaseScene::create();
    if (auto* layer = createScreen<XResChecker>()) scene->addChild(layer);
    return scene;
}

XResChecker::XResChecker() {
    instance = this;
}

XResChecker::~XResChecker() {
    // Leaves the pointer alone when a newer screen has already taken it over.
    if (instance == this) instance = nullptr;
}

bool XResChecker::init() {
    if (!XLayer::init()) return false;
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    setScale(XGame::_uiScale);
    auto* background = addPicture("loading.jpg", engine::Vec2{0, 0}, -1);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // Dividing by _uiScale cancels the layer's own scale, so the background ends up exactly as
        // large as the window.
        _stretchX = (window.width / picture.width) / XGame::_uiScale;
        _stretchY = (window.height / picture.height) / XGame::_uiScale;
    }
    background->setScale(_stretchX, _stretchY);
    // Needs the stretch factors computed above, as it places the nodes by them.
    begin();
    return true;
}

int XResChecker::randomBust() const {
    const auto count = XAppConfigXml::Instance()->_bustIds.size();
    if (count == 0) return -1;
    // Scales a draw of 0 to 2^31 - 1 down to a fraction below 1 and multiplies it by the count:
    // with 5 portraits, a draw of 2^30 gives 2.5 and so index 2. The min below keeps the index
    // inside the list.
    const double draw = static_cast<double>(count) * static_cast<double>(shellRandom()) * std::ldexp(1.0, -31);
    return std::min(static_cast<int>(draw), static_cast<int>(count) - 1);
}

void XResChecker::begin() {
    const float sx = _stretchX;
    const float sy = _stretchY;
    const int bust = randomBust();
    // Two of each exist so that one set can fade in while the other fades out at the same place.
    for (auto*& portrait : _bust) {
        portrait = engine::Sprite::create();
        if (bust >= 0)
            portrait->setTexture(fmt::format("data/uiframe/bust/{}.png", XAppConfigXml::Instance()->_bustIds[bust]));
        portrait->setAnchorPoint({0, 0});
        // The texture is set before this line because the place depends on the portrait's width.
        portrait->setPosition({portraitLeft(sx, portrait->getContentSize().width), 80 * sy});
        portrait->setVisible(false);
        addChild(portrait, -1);
    }
    addPicture("namebg.png", centre(910 * sx, 450 * sy), 2);
    for (auto*& name : _name) {
        name =
            addLabel("", centre(910 * sx, 450 * sy),
                     {.size = 30, .font = XFontManager::SystemFont(), .box = {36, 200}, .align = XTextAlign::Center});
        name->setLocalZOrder(3);  // over its background
    }
    _bar1Background = addPicture("processbg.png", centre(480 * sx, 47), 2);
    _bar1 = makeBar("processfg1.png");
    _bar1->setPosition({480 * sx, 47});
    addChild(_bar1, 3);
    _bar2Background = addPicture("processbg.png", centre(480 * sx, 30), 2);
    _bar2 = makeBar("processfg2.png");
    _bar2->setPosition({480 * sx, 30});
    addChild(_bar2, 3);
    // The bars appear with the first NextPack state; a check that finds nothing to load never
    // shows them.
    for (engine::Node* hidden : {static_cast<engine::Node*>(_bar1Background), static_cast<engine::Node*>(_bar1),
                                 static_cast<engine::Node*>(_bar2Background), static_cast<engine::Node*>(_bar2)}) {
        hidden->setVisible(false);
    }
    _localVersion = addLabel("0.0.0", engine::Vec2{50, 20}, systemFont(22, {0, 0.5f}));
    _serverVersion = addLabel("0.0.0", engine::Vec2{860 * sx, 20}, systemFont(22, {1, 0.5f}));
    _localVersion->setVisible(false);
    _serverVersion->setVisible(false);
    _percent = addLabel("", centre(480 * sx, 30), systemFont(18, {0.5f, 0.5f}));
    _size = addLabel("", centre(480 * sx, 47), systemFont(18, {0.5f, 0.5f}));
    _size->setVisible(false);
    for (XTextNode* onBar : {_percent, _size}) onBar->setLocalZOrder(4);  // over the bars
    _status = addLabel("", engine::Vec2{50, 65}, systemFont(18, {0, 0}));
    addPicture("update.png", engine::Vec2{80 * sx, 100}, 0);
    for (auto*& tip : _tip) {
        tip = addLabel("", XPlace({98 * sx, 360}, {0, 1}), {.size = 26, .box = {500, 270}});
    }
    // Matches the initial _tipSet of 0, so the first switch in update() goes to set 1.
    changeTips(0);
    // Scheduled last, since update() writes to the nodes built above.
    scheduleUpdate();
}

std::string XResChecker::drawTips(const std::vector<std::string>& tips) {
    const long count = static_cast<long>(tips.size());
    // Also protects the remainder below from a division by zero.
    if (count == 0) return {};
    const long start = shellRandom() % count;
    int taken = 0;
    std::string text;
    for (long step = 0; step < count && taken < 2; ++step) {
        const auto& tip = tips[static_cast<std::size_t>((start + step) % count)];
        // An even draw skips the tip. With five tips and a start of 3 the walk visits 3, 4, 0, 1,
        // 2; draws of odd, even, odd take tips 3 and 0, numbered 1 and 2. If every draw is even,
        // the text stays empty.
        if ((shellRandom() & 1) == 0) continue;
        ++taken;
        text += fmt::format("{}.", taken) + tip + "\n\n";
    }
    return text;
}

void XResChecker::showBust(int set, int index) {
    const auto* config = XAppConfigXml::Instance();
    if (index < 0) return;
    _bust[set]->setTexture(fmt::format("data/uiframe/bust/{}.png", config->_bustIds[index]));
    // The new portrait may have another width, so its place is worked out again after the texture
    // change.
    _bust[set]->setPositionX(portraitLeft(_stretchX, _bust[set]->getContentSize().width));
    const auto bust = config->bust(static_cast<std::size_t>(index));
    _name[set]->setString(bust ? bust->name : std::string());
}

// Expects 0 or 1, the set to bring in; the other one is faded out.
void XResChecker::changeTips(int set) {
    const auto* config = XAppConfigXml::Instance();
    const float fade = config->_tipChangeTime;
    const int shown = set;
    const int hidden = 1 - set;
    _tip[shown]->setString(drawTips(config->_loginTips));
    showBust(shown, randomBust());
    const bool hasBust = !config->_bustIds.empty();
    for (engine::Node* node : {static_cast<engine::Node*>(_tip[shown]), static_cast<engine::Node*>(_bust[shown]),
                               static_cast<engine::Node*>(_name[shown])}) {
        // Without portraits only the sprite stays hidden; the tip still appears.
        node->setVisible(node != _bust[shown] || hasBust);
        // Starts from transparent, otherwise the new set could flash up before its fade begins.
        node->setOpacity(0);
        node->runAction(engine::FadeIn::create(fade));
    }
    for (engine::Node* node : {static_cast<engine::Node*>(_tip[hidden]), static_cast<engine::Node*>(_bust[hidden]),
                               static_cast<engine::Node*>(_name[hidden])}) {
        node->runAction(engine::FadeOut::create(fade));
    }
}

void XResChecker::update(float dt) {
    auto& updater = ResUpdate::Instance();
    // Runs before the state is read, so the screen shows this frame's result.
    updater.update(dt);
    switch (updater.state()) {
        case UpdateState::NetworkWait:
            _status->setString(updater.statusText());
            _status->setTextColor(engine::Color4B(kRed));
            break;
        case UpdateState::WaitVersion:
            startAnimation();
            break;
        case UpdateState::Compare:
            // Takes back the red that a network wait or a failure left on the status line.
            _status->setTextColor(engine::Color4B(engine::Color3B::WHITE));
            break;
        case UpdateState::NextPack:
            for (engine::Node* node :
                 {static_cast<engine::Node*>(_bar1Background), static_cast<engine::Node*>(_bar1),
                  static_cast<engine::Node*>(_bar2Background), static_cast<engine::Node*>(_bar2),
                  static_cast<engine::Node*>(_localVersion), static_cast<engine::Node*>(_serverVersion)}) {
                node->setVisible(true);
            }
            _localVersion->setString(packVersion(updater.localList(), updater.getLocalSplen()));
            // Until the server's description lists packs, the label keeps its initial "0.0.0".
            if (!updater.serverDescription()._pack.empty()) {
                _serverVersion->setString(packVersion(updater.serverDescription(), updater.getServerSplen()));
            }
            break;
        case UpdateState::Downloading:
            _percent->setString(fmt::format("{}%", updater.percent()));
            _bar1->setPercentage(static_cast<float>(updater.percent()));
            // The second bar belongs to unpacking, which has not begun for this pack.
            _bar2->setPercentage(0);
            // Dividing by 1024 turns the updater's figures into the MB shown: 1536 reads as 1.50.
            _status->setString(fmt::format("Download... {:.2f} MB/S", updater.speed() / 1024.0));
            _size->setString(
                fmt::format("{:.2f} MB/{:.2f} MB", updater.doneSize() / 1024.0, updater.totalSize() / 1024.0));
            _size->setVisible(true);
            break;
        case UpdateState::Rename:
            _size->setVisible(false);
            break;
        case UpdateState::Unpacking:
            _percent->setString(fmt::format("{}%", updater.percent()));
            _bar2->setPercentage(static_cast<float>(updater.percent()));
            _status->setString("Unzip... " + updater.statusText());
            break;
        case UpdateState::Done:
            stopAnimation();
            // Stops the frame calls before the scene changes, and the return skips the tip
            // handling, so a finished check enters the login scene once.
            unscheduleUpdate();
            XGame::Instance()->EnterScene(XGameScene_Login);
            return;
        default:
            break;
    }
    // Placed after the switch so that the failure text wins over the status set there, and only
    // while the updater pauses.
    if (const int failure = updateFailureText(updater.failure()); failure != 0 && updater.pausing()) {
        _status->setString(textOf(TextId{failure}));
        _status->setTextColor(engine::Color4B(kRed));
    }

    const auto* config = XAppConfigXml::Instance();
    _tipTimer += dt;
    // _switched limits this to one change per round. With a show time of 5 s and a change time of
    // 1 s, the sets swap just after 5 s, and just after 6 s the timer restarts and the old set is
    // hidden. A single long frame can pass both limits and do both at once.
    if (_tipTimer > config->_tipShowTime && !_switched) {
        _tipSet = 1 - _tipSet;
        changeTips(_tipSet);
        _switched = true;
    }
    if (_tipTimer > config->_tipShowTime + config->_tipChangeTime) {
        _tipTimer = 0;
        _switched = false;
        // _tipSet already names the incoming set, so the other one has finished its fade.
        const int faded = _tipSet == 1 ? 0 : 1;
        _tip[faded]->setVisible(false);
        _bust[faded]->setVisible(false);
        _name[faded]->setVisible(false);
    }
}
