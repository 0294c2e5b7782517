/*
 * Builds the settings controls from the stored values and binds them to member functions that
 * write back to the shared SystemConfig record. The build methods create a control, show its
 * stored value and keep its pointer, because the handlers later use that pointer to refresh the
 * tick or label. A volume or zoom change also reaches the running sound or scene straight away,
 * while saving waits for the destructor. The zoom path goes through config_rules, which converts
 * slider steps to percent, and then through the shared XSceneZoom object.
 */
#include "hud/panels/config_page.h"

#include "app/core/system_config.h"
#include "data/game_config.h"
#include "features/character/head_picture.h"
#include "features/character/role_cache.h"
#include "hud/panels/config_rules.h"
#include "hud/panels/hud_world.h"
#include "hud/panels/value_slider.h"
#include "ui/font_manager.h"
#include "ui/sound_manager.h"

namespace {
const XLabelStyle kCaption{.size = 18, .color = {201, 130, 81}, .font = XFontManager::SystemFont()};
constexpr const char* kCheckOff = "data/setting/check1.png";
constexpr const char* kCheckOn = "data/setting/check2.png";
}  // namespace

XSceneZoom& XSceneZoom::current() {
    static XSceneZoom zoom;
    return zoom;
}

XConfig* XConfig::create() {
    return createScreen<XConfig>();
}

// Saves even when no control was touched, as no changed flag is kept. A handler therefore has to
// do no more than write its field in the record.
XConfig::~XConfig() {
    SystemConfig::Instance()->save();
}

bool XConfig::init() {
    XLayer::init();
    setContentSize({670, 640});
    buildSwitches();
    buildSliders();
    buildIdentity();
    return true;
}

// Binds a check box to a member function of this page. The callback holds the page pointer, so the
// box must not outlive the page, which takes it as a child.
XCheckBox* XConfig::addSwitch(const std::string& picture, engine::Vec2 at, engine::Vec2 box, bool on,
                              void (XConfig::*toggle)()) {
    addPicture(picture, at);
    auto* check = XCheckBox::create();
    check->setup(box, kCheckOff, kCheckOn, kCheckOff);
    // The starting state goes in before the target is attached, so that building the page can't
    // run the toggle and flip the stored flag.
    check->setSelected(on);
    check->setTarget([this, toggle](engine::Node*) { (this->*toggle)(); });
    addChild(check);
    return check;
}

void XConfig::buildSwitches() {
    auto* config = SystemConfig::Instance();
    addPicture("data/setting/config/split.png", {15, 280});
    _world = addSwitch("data/setting/config/world.png", {60, 240}, {210, 240}, config->voiceAutoPlayWorld,
                       &XConfig::onCheckBoxWorld);
    _map = addSwitch("data/setting/config/map.png", {380, 240}, {530, 240}, config->voiceAutoPlayMap,
                     &XConfig::onCheckBoxMap);
    _family = addSwitch("data/setting/config/family.png", {60, 175}, {210, 175}, config->voiceAutoPlayFamily,
                        &XConfig::onCheckBoxFamily);
    _team = addSwitch("data/setting/config/team.png", {380, 175}, {530, 175}, config->voiceAutoPlayTeam,
                      &XConfig::onCheckBoxTeam);
}

// Hands back two nodes: the slider as the result, the text node through `label`. Slider and label
// columns are fixed, and the height follows the picture: a picture at {60, 470} puts the slider at
// {260, 470} and the label at {546, 480}.
XValueSlider* XConfig::addSlider(const std::string& picture, engine::Vec2 at, XTextNode*& label,
                                 void (XConfig::*changed)(float)) {
    addPicture(picture, at);
    auto* slider =
        XValueSlider::create("data/setting/loadingbar.png", "data/setting/slidbar.png", "data/setting/sliderthumb.png");
    slider->setPosition({260, at.y});
    // The bound handler writes to the label, which is filled in two statements further down.
    // Callers therefore set a value only after this method has returned.
    slider->onChange = [this, changed](float value) { (this->*changed)(value); };
    addChild(slider);
    label = addLabel("", {546, at.y + 10}, kCaption);
    return slider;
}

// The volume sliders get no range here and keep the one they are created with. The labels are
// filled by hand, so their first text doesn't depend on setValue reporting a change.
void XConfig::buildSliders() {
    auto* config = SystemConfig::Instance();
    _music = addSlider("data/setting/config/music.png", {60, 470}, _musicLabel, &XConfig::musicSlideChangedCallback);
    _music->setValue(static_cast<float>(config->musicVolume));
    _musicLabel->setString(volumeLabel(config->musicVolume));
    _effect =
        addSlider("data/setting/config/effect.png", {60, 410}, _effectLabel, &XConfig::effectSlideChangedCallback);
    _effect->setValue(static_cast<float>(config->effectVolume));
    _effectLabel->setString(volumeLabel(config->effectVolume));

    const auto& device = data::XGameConfigXml::Instance()->device;
    // With limits of 50 and 200 percent and a scroll value of 5, the slider runs from 10 to 40 and
    // a stored 100 percent stands at 20.
    const auto range = zoomRange(device.scale_min, device.scale_max, device.scroll_value);
    _zoom = addSlider("data/setting/config/scenescale.png", {60, 350}, _zoomLabel, &XConfig::sceneScaleChangedCallback);
    _zoom->setRange(static_cast<float>(range.minimum), static_cast<float>(range.maximum));
    _zoom->setValue(static_cast<float>(zoomSteps(config->sceneScalePct, range)));
    // Shows the stored percentage rather than the slider's step: 103 percent with a step of 5
    // reads X1.03 while the slider stands at 20.
    _zoomLabel->setString(zoomLabel(config->sceneScalePct));
}

// Reads the role and server name once, while the page is built; the labels don't follow later
// changes.
void XConfig::buildIdentity() {
    const auto& role = XRoleCache::Instance()->_role;
    addPicture("data/setting/config/changeaccount.png", {12, 40});
    addPicture("data/setting/config/headframe.png", {16, 50});
    const auto head = XHeadPicture::choose(role.m_base.m_head, role.m_attr.m_category);
    // An empty path falls back to the first shipped picture, and a picture that can't be added is
    // passed over without stopping the rest of the block.
    if (auto* picture = addPicture(head.path.empty() ? XHeadPicture::shippedPicture(1) : head.path, {26, 58}, 1)) {
        const auto size = picture->getContentSize();
        // Fits the head into 90 by 90 with a separate factor for each axis: 120 by 180 is scaled
        // by 0.75 and 0.5. The check leaves a picture without a size unscaled instead of dividing
        // by zero.
        if (size.width > 0) picture->setScale(90 / size.width, 90 / size.height);
    }
    addPicture("data/setting/config/account.png", {130, 120});
    addPicture("data/setting/config/box.png", {270, 110});
    addLabel(role.m_base.m_role_name, centre(340, 130), {.size = 20});
    addPicture("data/setting/config/server.png", {130, 70});
    addPicture("data/setting/config/box.png", {270, 60});
    addLabel(XHudWorld::current().serverName(), centre(340, 80), {.size = 20});
    addButton({"data/setting/config/loginout1.png", "data/setting/config/loginout2.png"}, {440, 70},
              &XConfig::onButtonLoginout);
}

// Flips the flag in the record through a reference and then makes the box follow it, so the record
// decides and the box's own state is never read. The other three switches work the same way on
// their own flags.
void XConfig::onCheckBoxWorld() {
    auto& on = SystemConfig::Instance()->voiceAutoPlayWorld;
    on = !on;
    _world->setSelected(on);
}

void XConfig::onCheckBoxMap() {
    auto& on = SystemConfig::Instance()->voiceAutoPlayMap;
    on = !on;
    _map->setSelected(on);
}

void XConfig::onCheckBoxFamily() {
    auto& on = SystemConfig::Instance()->voiceAutoPlayFamily;
    on = !on;
    _family->setSelected(on);
}

void XConfig::onCheckBoxTeam() {
    auto& on = SystemConfig::Instance()->voiceAutoPlayTeam;
    on = !on;
    _team->setSelected(on);
}

// The fraction is cut off first, so that label, sound and record agree: 45.9 shows 45%, plays at
// 0.45 and is stored as 45.
void XConfig::musicSlideChangedCallback(float value) {
    const int volume = static_cast<int>(value);
    _musicLabel->setString(volumeLabel(volume));
    XSoundManager::setBackVolume(static_cast<float>(volume) / 100.0f);
    SystemConfig::Instance()->musicVolume = volume;
}

void XConfig::effectSlideChangedCallback(float value) {
    const int volume = static_cast<int>(value);
    _effectLabel->setString(volumeLabel(volume));
    XSoundManager::setEffectVolume(static_cast<float>(volume) / 100.0f);
    SystemConfig::Instance()->effectVolume = volume;
}

// The slider value counts steps, so the range has to come from the same device settings as in
// buildSliders. With a step of 5, a value of 20.7 becomes step 20 and 100 percent.
void XConfig::sceneScaleChangedCallback(float value) {
    const auto& device = data::XGameConfigXml::Instance()->device;
    const int percent = zoomPercent(value, zoomRange(device.scale_min, device.scale_max, device.scroll_value));
    _zoomLabel->setString(zoomLabel(percent));
    SystemConfig::Instance()->sceneScalePct = percent;
    auto& zoom = XSceneZoom::current();
    // The limit affects the scale but not the stored percentage: 50 percent of a scene scale of
    // 0.8 is 0.4, raised to a limit of 0.5, while the record keeps 50.
    zoom.userScale = userSceneScale(percent, zoom.sceneScale, zoom.minLimit);
    // Calling an empty std::function throws, so without a receiver the scale is just kept in
    // `userScale`.
    if (zoom.apply) zoom.apply(zoom.userScale);
}

void XConfig::onButtonLoginout() {
    XHudWorld::current().logout();
}
