/*
 * Lets the player pick a class, settle on a name and ask the server to create the role. init()
 * loads the animations, lays the widgets out in stretched design coordinates and then selects a
 * random class through the handler that a tap uses. onButtonCategory() stores category and sex,
 * swaps pictures, figure and voice, and rolls a name. onButtonEnter() checks the name, sends the
 * request and locks the create button until OnRolenameExist() unlocks it. The animations are
 * loaded in init() and dropped in onExit(), so the class handler relies on running between the
 * two.
 */
#include "app/shell/role/select_category.h"

#include <fmt/format.h>

#include <string_view>

#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "foundation/text_conversion.h"
#include "net/send.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/clipping_node.h"
#include "platform/engine/director.h"
#include "platform/engine/scene.h"
#include "platform/engine/texture.h"
#include "protocol/messages/login_system/m_login_create_role_tos.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "ui/animation_builders.h"
#include "ui/notices.h"
#include "ui/sound_manager.h"
#include "ui/toast.h"
#include "ui/utf8_text.h"
#include "ui/word_filter.h"

namespace {

constexpr TextId kNameRefused{11000159};
constexpr TextId kNameLength{11000027};
// Given to the name box as its maximum; checkName() tests the same upper bound on its own, so the
// two numbers have to change together.
constexpr int kNameLimit = 12;
constexpr float kFrameTime = 0.1f;
constexpr int kIdleRepeats = 7;
// The figure stands over the portrait, (336, 410) and (180, 224) of the design: it keeps that offset unstretched, so
// that the two stay one picture when the window's shape stretches the screen's places.
constexpr engine::Vec2 kFigureOverPortrait{336 - 180, 410 - 224};
// Stored while the screen lives, in the order they are removed again.
constexpr const char* kAnimations[] = {"loginshaolin",  "loginemei",        "logingaibang",   "loginshaolinwait",
                                       "loginemeiwait", "logingaibangwait", "loginselectrole"};

constexpr const char* kSelectionRing = "loginselectrole";

const XButtonPictures kCreate{"data/loginui/create1.png", "data/loginui/create2.png", "data/loginui/create2.png"};
const XButtonPictures kBack{"return1.png", "return2.png"};
const XButtonPictures kDice{"data/loginui/touzi1.png", "data/loginui/touzi2.png"};

// One row per class, found at category - 1. The animation and idle names must also stand in
// kAnimations, because that list decides what init() loads and onExit() removes.
struct ClassLook {
    const char* portrait;
    const char* description;
    const char* title;
    const char* animation;
    const char* idle;
    const char* voice;
};
constexpr ClassLook kClasses[3] = {
    {"data/uiframe/bust/1.png", "data/loginui/miaoshu_shaolin.png", "data/loginui/title_shaolin.png", "loginshaolin",
     "loginshaolinwait", "audio/role/shaolin.mp3"},
    {"data/uiframe/bust/2.png", "data/loginui/miaoshu_emei.png", "data/loginui/title_emei.png", "loginemei",
     "loginemeiwait", "audio/role/emei.mp3"},
    {"data/uiframe/bust/3.png", "data/loginui/miaoshu_gaibang.png", "data/loginui/title_gaibang.png", "logingaibang",
     "logingaibangwait", "audio/role/gaibang.mp3"},
};

// Both places are design coordinates; addClassButtons() stretches them by _scaleX and _scaleY.
struct ClassButton {
    XButtonPictures pictures;
    engine::Vec2 button;
    engine::Vec2 head;
};
const ClassButton kClassButtons[3] = {
    {{"data/loginui/category1.png", "data/loginui/category2.png"}, {700, 453}, {710, 463}},
    {{"data/loginui/category3.png", "data/loginui/category4.png"}, {776, 335}, {786, 345}},
    {{"data/loginui/category5.png", "data/loginui/category6.png"}, {710, 217}, {725, 227}},
};

}  // namespace

XSelectCategory* XSelectCategory::instance = nullptr;

// If the layer cannot be made, the scene is still returned, only without it.
engine::Scene* XSelectCategory::scene() {
    auto* scene = XBaseScene::create();
    if (auto* layer = createScreen<XSelectCategory>()) scene->addChild(layer);
    XTimerTips::Instance()->AttachScene(scene);
    return scene;
}

XSelectCategory::XSelectCategory() {
    instance = this;
}

XSelectCategory::~XSelectCategory() {
    // A newer screen may already have registered itself in its constructor, and its pointer must
    // survive the end of the older one.
    if (instance == this) instance = nullptr;
    XTimerTips::Instance()->DeAttachScene();
}

// The result selects the list for the random name and goes to the server as m_sex; an unknown
// category gives 0.
int XSelectCategory::CategorySex(int category) {
    switch (category) {
        case XCategory_Shaolin:
        case XCategory_Gaibang:
            return 1;
        case XCategory_Emei:
            return 2;
        default:
            return 0;
    }
}

// The first test that fails decides the message. An emoji leaves the text in the box, while a bad
// length, a refused word or a space empties it.
XSelectCategory::NameCheck XSelectCategory::checkName(const std::string& name) {
    if (__hasEmojiChar(name.c_str())) return {kNameRefused.value, false};
    const int length = __calcCharCount(name.c_str());
    // Both ends are allowed: a count of 4 or 12 passes, 3 or 13 is refused.
    if (length < 4 || length > 12) return {kNameLength.value, true};
    if (!XWordfilterManager::Instance()->checkWordAllow(name) || name.find(' ') != std::string::npos) {
        return {kNameRefused.value, true};
    }
    return {};
}

bool XSelectCategory::init() {
    if (!XLayer::init()) return false;
    for (const char* name : kAnimations) {
        // The selection ring's sheets hold straight colours: the loader is told so while they load.
        const bool straight = std::string_view(name) == kSelectionRing;
        if (straight) engine::Image::setPVRImagesHavePremultipliedAlpha(false);
        XCreateAnimationCacheByPlists(name, kFrameTime);
        // The setting is static and would affect every later load, so it returns to true before
        // the next name.
        if (straight) engine::Image::setPVRImagesHavePremultipliedAlpha(true);
    }
    setAnchorPoint({0, 0});
    setPosition({0, 0});
    setScale(XGame::_uiScale);
    auto* background = addPicture("data/loginui/di.jpg", engine::Vec2{0, 0}, -10);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Size picture = background->getContentSize();
    if (picture.width > 0 && picture.height > 0) {
        // The layer is itself scaled by _uiScale, so that factor is divided out. With a window
        // 1920 wide, a picture of 960 and a _uiScale of 1.6 this gives 1.25, and 960 * 1.25 * 1.6
        // fills the 1920 again. A picture without a size keeps the factor 1.
        _scaleX = (window.width / picture.width) / XGame::_uiScale;
        _scaleY = (window.height / picture.height) / XGame::_uiScale;
    }
    background->setScale(_scaleX, _scaleY);
    // Stretches only the place, not the size of what stands there: with _scaleX at 1.25, x = 710
    // becomes 887.5.
    const auto at = [this](float x, float y) { return engine::Vec2{x * _scaleX, y * _scaleY}; };

    _create = addButton(kCreate, at(710, 28), &XSelectCategory::onButtonEnter);
    // The window's right edge in the layer's own units, 1200 for a window of 1920 at a scale of
    // 1.6. The back and music buttons keep a fixed distance from it.
    const float right = window.width / XGame::_uiScale;
    _back = addButton(kBack, engine::Vec2{right - 100, 560 * _scaleY}, &XSelectCategory::onButtonBack);
    _music = XCheckBox::create();
    _music->setup(engine::Vec2{right - 200, 560 * _scaleY}, "vol2.png", "vol1.png", nullptr);
    _music->setSelected(SystemConfig::Instance()->musicOn);
    _music->setTarget([this](engine::Node*) { onButtonVol(); });
    addChild(_music, 10);
    addClassButtons();

    _portrait = addPicture(kClasses[0].portrait, at(180, 224), 1);
    _selection = engine::Sprite::create();
    _selection->setPosition(at(320, 160));
    if (auto* ring = XCreateAnimate("loginselectrole")) {
        _selection->runAction(engine::RepeatForever::create(ring));
    }
    addChild(_selection, 2);
    _nameCaption = addPicture("data/loginui/name.png", at(80, 40), 3);
    _nameBox = XEditBox::create({228, 45}, "shuru.png");
    _nameBox->setAnchorPoint({0, 0});
    _nameBox->setPosition(at(250, 45));
    _nameBox->setMaxLength(kNameLimit);
    _nameBox->setNormalMode(true);
    addChild(_nameBox, 3);
    _dice = addButton(kDice, at(480, 23), &XSelectCategory::onButtonTouzi);
    _description = addPicture(kClasses[0].description, at(48, 140), 3);
    _title = addPicture(kClasses[0].title, at(540, 350), 3);

    _category = XCategory_Shaolin;
    _sex = CategorySex(_category);
    _classButtons[0]->setState(XButtonState::Pressed);
    // Comes last because the handler writes to the portrait, the title, the description and the
    // name box, which must all exist by now. It also replaces the category and pressed button set
    // just above.
    onButtonCategory(_classButtons[shellRandom() % 3]);
    return true;
}

void XSelectCategory::addClassButtons() {
    for (int i = 0; i < 3; ++i) {
        const auto& place = kClassButtons[i];
        auto* mask = engine::Sprite::create("data/uiframe/head/headmask.png");
        mask->setAnchorPoint({0, 0});
        auto* clip = engine::ClippingNode::create(mask);
        // The head is drawn only where the mask's alpha exceeds one half, which cuts the picture
        // to the mask's shape.
        clip->setAlphaThreshold(0.5f);
        clip->setPosition({place.head.x * _scaleX, place.head.y * _scaleY});
        _heads[i] = engine::Sprite::create(fmt::format("data/uiframe/head/{}.png", i + 1));
        _heads[i]->setAnchorPoint({0, 0});
        clip->addChild(_heads[i]);
        addChild(clip, 4);
        _classButtons[i] = addButton(place.pictures, engine::Vec2{place.button.x * _scaleX, place.button.y * _scaleY},
                                     std::function<void()>{});
        // Tags 1 to 3 equal the XCategory values; onButtonCategory() reads the class back from
        // them.
        _classButtons[i]->setTag(i + 1);
        _classButtons[i]->setLocalZOrder(5);
        // Set directly instead of through addButton(), since the handler needs the sender to know
        // which class was tapped.
        _classButtons[i]->_callback = [this](engine::Node* sender) {
            onButtonCategory(sender);
            return true;
        };
    }
}

void XSelectCategory::onButtonCategory(engine::Node* sender) {
    // Quick taps would otherwise let the voice lines overlap. 0 stands for no voice playing.
    if (_voice != 0) XSoundManager::stopEffect(_voice);
    _voice = 0;
    // All three are released first and the sender is pressed at the end, so one class at most
    // looks chosen.
    for (auto* button : _classButtons) button->setState(XButtonState::Normal);
    _category = sender->getTag();
    _sex = CategorySex(_category);
    if (_figure != nullptr) _figure->removeFromParent();
    _figure = engine::Sprite::create();
    _figure->setAnchorPoint({0.5f, 0.5f});
    // Starts from the portrait's stretched place and adds the plain offset: with _scaleX at 1.25
    // the portrait is at x = 225 and the figure at 225 + 156 = 381, not at 336 * 1.25 = 420.
    _figure->setPosition(_portrait->getPosition() + kFigureOverPortrait);
    addChild(_figure, 2);
    // Guards the table index. Another tag leaves the old pictures in place, an empty figure and no
    // voice.
    if (_category >= 1 && _category <= 3) {
        const ClassLook& look = kClasses[_category - 1];
        _portrait->setTexture(look.portrait);
        _description->setTexture(look.description);
        _title->setTexture(look.title);
        auto* once = XCreateAnimate(look.animation);
        auto* idle = XCreateAnimate(look.idle);
        if (once != nullptr && idle != nullptr) {
            // One round is the class animation once and the idle one seven times, then all over
            // again. If they last 1 s and 0.8 s, a round takes 6.6 s. When either is missing, the
            // figure stays empty.
            _figure->runAction(engine::RepeatForever::create(
                engine::Sequence::create({once, engine::Repeat::create(idle, kIdleRepeats)})));
        }
        _voice = XSoundManager::playEffect(look.voice);
    }
    if (auto* button = dynamic_cast<XButton*>(sender)) button->setState(XButtonState::Pressed);
    // The name lists depend on the sex, so each choice of a class rolls a new name and overwrites
    // a typed one.
    onButtonTouzi();
}

void XSelectCategory::onButtonTouzi() {
    _nameBox->setText(GBK2UTF(XGame::randName(_sex)));
}

void XSelectCategory::onButtonEnter() {
    const std::string name = _nameBox->getText();
    if (const NameCheck check = checkName(name); check.text != 0) {
        if (check.clearName) _nameBox->setText("");
        messageBox(TextId{check.text});
        return;
    }
    proto::m_login_create_role_tos message;
    message.m_role_name = name;
    message.m_sex = _sex;
    message.m_create_flag = 1;
    message.m_category = _category;
    message.m_category_again = _category;
    proto::send(&message);
    // Keeps a second tap from sending another request while the reply is pending.
    _create->setState(XButtonState::Disabled);
    _create->setEnable(false);
    XSoundManager::stopAll();
}

void XSelectCategory::onButtonBack() {
    XGame::Instance()->EnterScene(XGameScene_Login);
}

void XSelectCategory::onButtonVol() {
    auto* config = SystemConfig::Instance();
    config->musicOn = !config->musicOn;
    // One button governs both settings, so a differing effect setting is lost: music on with
    // effects off becomes both off, then both on.
    config->effectOn = config->musicOn;
    if (config->musicOn) {
        XSoundManager::playMusic("audio/denglu.mp3", true);
    } else {
        XSoundManager::stopAll();
    }
}

void XSelectCategory::OnRolenameExist() {
    // The name stays, so that the player changes a letter of it (or rolls the dice) instead of typing it afresh.
    _create->setState(XButtonState::Normal);
    // Undoes the lock from onButtonEnter(); without it the player could not send the corrected
    // name.
    _create->setEnable(true);
}

void XSelectCategory::onEnter() {
    XLayer::onEnter();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}

void XSelectCategory::onExit() {
    // Cached animations hold on to their textures, so they go first; the texture cache can then
    // release what nobody else uses.
    for (const char* name : kAnimations) XRemoveAnimationCache(name);
    XLayer::onExit();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
