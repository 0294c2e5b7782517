/*
 * Builds the game's heads-up display, drives its loading and play frames, and takes it down again.
 * assemble() makes the HUD first, with its constructor publishing it as instance and init()
 * filling it with widgets, then hangs the story, lock and splash layers beside it in the scene.
 * update() carries one step counter through loading, and changeState() decides whether that
 * counter may pass its waiting step into play or starts again from zero. Widget visibility turns
 * on a shared story flag: while it is set, updateWidgetVisable() changes nothing. The world, pad,
 * touch layer and toasts are shared singletons, so set-up moves them over to this HUD and the
 * destructor lets them go.
 */
#include "hud/frame/main_ui.h"

#include "app/core/login_info.h"
#include "app/core/system_config.h"
#include "app/shell/game.h"
#include "data/daily_activity_table.h"
#include "data/game_config.h"
#include "features/activities/dungeons/current_dungeon.h"
#include "features/character/role_cache.h"
#include "game/navigation.h"
#include "hud/frame/goods_effect_layer.h"
#include "hud/frame/hud_gates.h"
#include "hud/frame/hud_ports.h"
#include "hud/frame/hud_widgets.h"
#include "hud/frame/top_layer.h"
#include "hud/panels/map_change_splash.h"
#include "hud/widgets/shortcut_bar.h"
#include "net/game_link.h"
#include "net/send.h"
#include "platform/engine/action.h"
#include "platform/engine/caches.h"
#include "platform/engine/director.h"
#include "platform/engine/files/file_utils.h"
#include "platform/engine/label.h"
#include "platform/engine/lua/lua_engine.h"
#include "platform/engine/particle_system.h"
#include "platform/engine/progress_timer.h"
#include "platform/voice/yv_platform.h"
#include "platform/voice/yv_tool_manager.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_panel_toc.h"
#include "protocol/messages/dungeon_arena/m_jh_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_jingji_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_nan_gua_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_world_boss_fb_quit_tos.h"
#include "protocol/messages/dungeon_arena/m_ybc_walk_toc.h"
#include "protocol/messages/growth/m_jin_zhen_fb_quit_tos.h"
#include "protocol/messages/growth/m_title_info_toc.h"
#include "protocol/messages/growth/m_xin_fa_fb_quit_tos.h"
#include "protocol/messages/items/m_equip_fb_quit_tos.h"
#include "protocol/messages/login_system/m_login_role_toc.h"
#include "protocol/messages/login_system/m_system_config_change_tos.h"
#include "protocol/messages/login_system/m_system_reward_online_reward_panel_toc.h"
#include "protocol/messages/login_system/p_sys_config.h"
#include "protocol/messages/map_fight/m_fight_attack_toc.h"
#include "protocol/messages/map_fight/m_map_enter_toc.h"
#include "protocol/messages/map_fight/m_monster_walk_toc.h"
#include "protocol/messages/map_fight/m_move_walk_path_toc.h"
#include "protocol/messages/map_fight/p_active_jump_point.h"
#include "protocol/messages/map_fight/p_map_collect.h"
#include "protocol/messages/map_fight/p_map_monster.h"
#include "protocol/messages/map_fight/p_map_role.h"
#include "protocol/messages/map_fight/p_map_server_npc.h"
#include "protocol/messages/map_fight/p_map_stall.h"
#include "protocol/messages/map_fight/p_map_trap.h"
#include "protocol/messages/role/m_role2_attr_change_toc.h"
#include "protocol/messages/role/m_role2_base_reload_toc.h"
#include "protocol/messages/role/m_role2_datou_tos.h"
#include "protocol/messages/role/m_role2_levelup_toc.h"
#include "protocol/messages/role/m_role2_pkmodemodify_toc.h"
#include "protocol/messages/role/p_role_attr_change.h"
#include "protocol/messages/shared_records/p_map_dropthing.h"
#include "protocol/messages/shared_records/p_map_pet.h"
#include "protocol/messages/shared_records/p_map_ybc.h"
#include "ui/animation_builders.h"
#include "ui/layer_manager.h"
#include "ui/notices.h"
#include "ui/panel_tag.h"
#include "ui/rich_edit.h"
#include "ui/sound_manager.h"
#include "ui/toast.h"
#include "ui/ui_environment.h"
#include "ui/utf8_text.h"
#include "world/battle/fight_case.h"
#include "world/core/world.h"
#include "world/input/dpad.h"
#include "world/input/world_touch_event.h"
#include "world/tutorial/tutorial.h"
#include "world/units/my_character.h"
#include "world/units/object_manager.h"

namespace {

constexpr TextId kLeaveDungeon{17000038};
constexpr TextId kFriendLocked{12000002};
constexpr TextId kStallLocked{11000557};
constexpr TextId kNoHookInStall{11000229};
/// The auto-battle aura's width over the sword button's.
constexpr float kHookAuraScale = 1.5f;
// Counted in unscaled HUD units, so it has to be multiplied by the UI scale before it is compared
// with window coordinates.
constexpr float kTopIconsBand = 110;

constexpr const char* kPushModeEvent = "event_push_mode";
constexpr const char* kHudScript = "script/mainui/mainui.lua";
constexpr const char* kHudSheet = "plist/uiframe/mainui_0.plist";
constexpr const char* kTransparent = "data/commonui/touming.png";
constexpr const char* kInfoMark = "data/commonui/info.png";
/// The most bytes of markup the chat strip lays out: a line of the strip with its colour marks, and room to spare.
constexpr std::size_t kChatLineBytes = 512;
// The new item's put-on offer, which story mode closes.
constexpr PanelTag kPutOnOfferTag = 10010;

// The two role statuses in which onButtonHook() refuses to start auto-battle.
constexpr int kStallStateA = 5;
constexpr int kStallStateB = 9;
constexpr int kRoleDead = 1;
constexpr float kLowHealth = 0.25f;
constexpr float kActivityPollSeconds = 10.0f;

/// A button with two sheet frames, at a place, scaled.
XButton* frameButton(const char* normal, const char* pressed, engine::Vec2 at, float scale, XButton::Callback onClick) {
    // The scale sizes the button only; the place is used as given, so callers multiply it by the
    // scale themselves. At a scale of 0.5 the team button's {20, 400} arrives here as {10, 200}.
    // The button comes back without a parent and the caller has to add it to a node.
    auto* button = XButton::create();
    button->setup({0, 0}, normal, pressed, "", XTextureResType::Frame);
    button->setPosition(at);
    button->setScale(scale);
    button->_callback = std::move(onClick);
    return button;
}

engine::Size window() {
    return engine::Director::getInstance()->getWinSize();
}

/// A shown, not fully transparent picture in the node's tree holds the window point.
bool pictureAt(const engine::Node& node, engine::Vec2 point) {
    // A hidden node rules out its whole subtree, whatever its children say.
    if (!node.isVisible()) return false;
    // Only sprites count, so the empty area of a plain layer does not claim a touch. A fully
    // transparent sprite is passed over too, but its children are still looked at below. The test
    // uses the sprite's box in world space and the node's opacity, not the pixels of the picture.
    if (dynamic_cast<const engine::Sprite*>(&node) != nullptr && node.getDisplayedOpacity() > 0) {
        const engine::Rect box = node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
        if (box.containsPoint(point)) return true;
    }
    for (const auto& child : node.getChildren()) {
        if (pictureAt(*child, point)) return true;
    }
    return false;
}

}  // namespace

// The scene is returned even when assemble() could make no HUD; it is then a bare base scene, so a
// caller that needs the HUD has to test instance or call assemble() itself.
engine::Scene* XMainUI::scene() {
    auto* scene = XBaseScene::create();
    assemble(*scene);
    return scene;
}

// The HUD goes in first at order 0, and the constants put the story layer above it, the lock above
// the story and the map splash above both. The three start hidden and are children of the scene,
// not of the HUD, which is why setStoryMode() and loadStoryScript() search the parent's children
// for the story layer.
XMainUI* XMainUI::assemble(engine::Scene& scene) {
    auto* hud = create();
    if (hud == nullptr) return nullptr;
    scene.addChild(hud, 0);

    if (auto* story = XStoryLayer::create()) {
        story->setVisible(false);
        scene.addChild(story, kStoryZOrder);
    }
    if (auto* lock = XLockLayer::create()) {
        lock->setVisible(false);
        scene.addChild(lock, kLockZOrder);
    }
    if (auto* splash = XMapChangeSplashLayer::create()) {
        splash->setVisible(false);
        scene.addChild(splash, kMapSplashZOrder);
    }
    if (auto* top = XTopLayer::create()) {
        // This layer goes to the layer manager and not into the scene, so the end of the scene
        // does not remove it. The HUD keeps a reference so that its destructor can take it out.
        LayerManager::Instance()->addChild(top, kTopLayerZOrder);
        hud->_topLayer = top;
    }

    XTimerTips::Instance()->DeAttachScene();
    XTimerTips::Instance()->AttachScene(&scene);
    auto* marquee = XMarqueeTips::create();
    scene.addChild(marquee, XMarqueeTips::kZOrder, kMarqueeTag);
    marquee->AttachScene(&scene);
    // Like the toasts, the fly-in leaves any earlier game scene for this one.
    XGetGoodsEffectLayer::Instance()->DeAttachScene();
    XGetGoodsEffectLayer::Instance()->AttachScene(&scene);
    return hud;
}

XMainUI* XMainUI::create() {
    return createScreen<XMainUI>();
}

// _ports is the last member declared, so every other field already has its initial value when the
// ports receive this object. instance is set only afterwards, in the body, and from then on points
// to this HUD even if an older one still exists.
XMainUI::XMainUI() : _ports(std::make_unique<XMainUIPorts>(*this)) {
    instance = this;
    listen(kPushModeEvent, [this](void* data) { event_push_mode(data); });
    // The routes are shared function slots that capture this HUD. Whoever is instance at
    // destruction must empty them, or a later call would run on a deleted object.
    XHudRoutes::playStory = [this](const std::string& file) { loadStoryScript(file); };
    XHudRoutes::closeAttributes = [this] { closeAttr(); };
    XHudRoutes::stopCountryBlink = [this] {
        if (_roleHeadLayer != nullptr) _roleHeadLayer->setCountryBlink(false, false);
    };
}

XMainUI::~XMainUI() {
    // A story cut short (a lost link in mid-story) ends with its HUD; the next game would otherwise start with
    // every widget hidden and every toast dropped.
    if (XGame::Instance()->_storyMode) {
        XGame::Instance()->_storyMode = false;
        // The zoom is a static value that outlives the HUD, so the one setStoryMode() put aside
        // when the story began is restored here as well. The camera is left alone, as the world is
        // destroyed further down.
        XGame::_sceneUserSetScale = XGame::_sceneScaleTemp;
    }
    // The top layer sits in the dialog stack, which outlives the scene; it goes with its HUD.
    if (_topLayer) _topLayer->removeFromParent();
    _topLayer.reset();
    // What is shared by the whole run is let go only by the newest HUD: a HUD that goes after a newer one was made
    // leaves the newer one's toasts, notices, fly-ins and seams alone.
    if (instance == this) {
        instance = nullptr;
        XHudRoutes::playStory = nullptr;
        XHudRoutes::closeAttributes = nullptr;
        XHudRoutes::stopCountryBlink = nullptr;
        XTimerTips::Instance()->DeAttachScene();
        if (XMarqueeTips::instance != nullptr) XMarqueeTips::instance->DeAttachScene();
        XGetGoodsEffectLayer::Instance()->DeAttachScene();
        XWorld::Instance()->camera().setTopInset(0);
    }
    _ports.reset();
    if (auto* parent = getParent()) parent->removeChildByTag(kMarqueeTag);
    for (const auto& timer : data::XGameConfigXml::Instance()->timers) unschedule(timer.key);
    unschedule("newday");
    // init() moves the world root, the pad and the touch layer under the newest HUD. An older HUD
    // that goes later is no longer their parent, and without this test it would pull them out of
    // the newer one's tree.
    if (auto* root = XWorld::Instance()->rootNode(); root != nullptr && root->getParent() == this) {
        root->removeFromParent();
    }
    if (auto* pad = DPad::Instance()->root(); pad != nullptr && pad->getParent() == this) pad->removeFromParent();
    if (auto* touch = WorldTouchEvent::Instance(); touch->getParent() == this) touch->removeFromParent();
    XWorld::Instance()->destroy();
    DPad::Instance()->destroy();
    FightCase::Instance()->destroy();
    ObjectManager::Instance()->leaveGame();
    unloadChangeMapSplash();
    unscheduleUpdate();
    XSoundManager::stopAll();
    YVSDK::YVPlatform::getSingletonPtr()->logout();
}

bool XMainUI::init() {
    if (!XLayer::init()) return false;
    const auto [W, H] = window();
    const float s = XGame::_uiScale;
    // The buttons made in addButtons() name their pictures as sheet frames, so the sheet has to be
    // in the frame cache before that call.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHudSheet);
    XSoundManager::stopAll();

    _spriteNetBreak = addPicture("data/mainui/netbreak.png", centre(W / 2, H / 2), kNetBreakZOrder);
    _spriteNetBreak->setScale(s);
    _spriteNetBreak->setVisible(false);

    // The root belongs to the world singleton and may still hang under an earlier HUD. It is taken
    // off that parent before it is added here, and the pad and the touch layer get the same
    // treatment. All three go in before the widgets.
    if (auto* root = XWorld::Instance()->rootNode()) {
        root->removeFromParent();
        addChild(root);
    }
    // The role head and the top icons take the top 110 points: at the map's top edge the view stops that far beyond
    // it, or the own role's name plate would lie among the icons.
    XWorld::Instance()->camera().setTopInset(static_cast<int>(kTopIconsBand * s));
    if (auto* pad = DPad::Instance()->root()) {
        pad->removeFromParent();
        addChild(pad);
    }
    auto* touch = WorldTouchEvent::Instance();
    touch->removeFromParent();
    addChild(touch);

    // Both holders start empty and hidden, and share one size and a lower-left anchor, so scaling
    // grows them up and to the right from their position.
    for (auto** holder : {&_fightPanelLayer, &_targetPanelLayer}) {
        *holder = XLayer::create();
        (*holder)->setAnchorPoint({0, 0});
        (*holder)->setContentSize({360, 110});
        (*holder)->setScale(s);
        (*holder)->setVisible(false);
        addChild(*holder);
    }
    // Width and height are subtracted in scaled form so that the panel ends exactly in the top
    // right corner. In a 960 by 640 window at scale 1 it starts at {600, 530}; at scale 0.5 it
    // starts at {780, 585}.
    _targetPanelLayer->setPosition({W - 360 * s, H - 110 * s});

    addButtons();
    addWidgets();

    // updateWidgetVisable() does nothing until there is an own character, so the first visibility
    // is set directly and does not wait for one.
    defaultWidgetVisibility();
    loadChangeMapSplash();
    Tutorial::Instance()->reset();
    const std::string& account = XLoginInfo::Instance()->_account;
    YVSDK::YVPlatform::getSingletonPtr()->login(account, account);
    auto* voiceTools = YVSDK::YVToolManager::getSingletonPtr();
    voiceTools->setServiceUrl(data::XGameConfigXml::Instance()->mirewood.voice_url);
    voiceTools->setWorkFolder(engine::FileUtils::Instance()->getWritablePath());
    scheduleUpdate();
    // The link's pump runs before the first loading step: held from here, a map entry that answers at once waits
    // for the map table like every reply of the held steps.
    Client::Instance()->m_drainEnabled = false;
    return true;
}

// Places on the left are offsets from 0 and places on the right are offsets from the window's
// width, both scaled, so the buttons keep to their edges at any window size. Exit and role display
// share one place, and so do stall and drop list: which of a pair is seen is a matter of
// visibility alone, and code that shows one has to mind the other.
void XMainUI::addButtons() {
    const auto [W, H] = window();
    const float s = XGame::_uiScale;

    _buttonTeam = frameButton("data_uiframe_mainui_team1.png", "data_uiframe_mainui_team2.png", {20 * s, 400 * s}, s,
                              [](engine::Node*) { return nav::openTeam(), true; });
    addChild(_buttonTeam);

    _chatStrip = addPicture("data/mainui/chatbg.png", {0, 0}, 1);
    _chatStrip->setScale(s);
    _chatText = XRichEdit::create();
    _chatText->setup("", {600, 24}, uiEnvironment().ttfFont, 18, 0xFFFFFF);
    _chatText->_maxCount = 100;
    _chatText->setPosition({2, 2});
    _chatStrip->addChild(_chatText, 1);
    // The button draws only the transparent picture and lies over the strip, so a press on the
    // strip opens the chat. Its 679 by 28 are in the strip's own units and scale with it.
    _buttonChat = XButton::create();
    _buttonChat->setup(engine::Rect{0, 0, 679, 28}, kTransparent, kTransparent, "");
    _buttonChat->_callback = [](engine::Node*) { return nav::openChat(), true; };
    _chatStrip->addChild(_buttonChat);

    _buttonFriend = frameButton("data_uiframe_mainui_friends1.png", "data_uiframe_mainui_friends2.png",
                                {20 * s, 120 * s}, s, [this](engine::Node* n) { return onButtonFriend(n); });
    _buttonFriend->bindTips(kInfoMark, {20, 20});
    addChild(_buttonFriend);

    _buttonVoice = XVoiceLayer::create();
    _buttonVoice->setAnchorPoint({0, 0});
    _buttonVoice->setPosition({20 * s, 45 * s});
    _buttonVoice->setScale(s);
    addChild(_buttonVoice);

    _buttonExit = frameButton("data_uiframe_mainui_exit1.png", "data_uiframe_mainui_exit2.png", {20 * s, 330 * s}, s,
                              [this](engine::Node* n) { return onButtonExit(n); });
    addChild(_buttonExit);
    _buttonRoleHide = frameButton("data_uiframe_mainui_rolehide1.png", "data_uiframe_mainui_rolehide2.png",
                                  {20 * s, 330 * s}, s, [this](engine::Node* n) { return onButtonHide(n); });
    _buttonRoleHide->_clickInterval = 0;
    addChild(_buttonRoleHide);

    _buttonStall = frameButton("data_uiframe_mainui_stall1.png", "data_uiframe_mainui_stall2.png",
                               {W - 170 * s, 230 * s}, s, [this](engine::Node* n) { return onButtonStall(n); });
    addChild(_buttonStall);
    _buttonDropDown = XAniButton::create();
    _buttonDropDown->setup({0, 0}, "data_uiframe_mainui_digong1.png", "data_uiframe_mainui_digong2.png", "",
                           XTextureResType::Frame);
    _buttonDropDown->setPosition({W - 170 * s, 230 * s});
    _buttonDropDown->setScale(s);
    if (auto* aura = XCreateAnimateByPlists("auragreen", 0.2f)) _buttonDropDown->bindAni(aura, true);
    // Opening the list puts out the aura, which bindAni() attached above; nothing in this handler
    // lights it again.
    _buttonDropDown->_callback = [this](engine::Node*) {
        _buttonDropDown->showAni(false);
        nav::openDropList();
        return true;
    };
    addChild(_buttonDropDown);

    _buttonBigFace = frameButton("data_uiframe_mainui_bigface1.png", "data_uiframe_mainui_bigface2.png",
                                 {85 * s, 43 * s}, s, [this](engine::Node* n) { return onButtonBigFace(n); });
    _buttonBigFace->bindTips(kInfoMark, {50, 6});
    addChild(_buttonBigFace);
    _buttonHook = XAniButton::create();
    _buttonHook->setup({0, 0}, "data_uiframe_mainui_hook1.png", "data_uiframe_mainui_hook2.png", "",
                       XTextureResType::Frame);
    _buttonHook->setPosition({W - 80 * s, 290 * s});
    _buttonHook->setScale(s);
    _buttonHook->_callback = [this](engine::Node* n) { return onButtonHook(n); };
    addChild(_buttonHook);
    // The aura shows while auto-battle runs, drawn half as wide again as the button so that its ring stands clear
    // round it: on and off must look different at a glance. (The button scales the aura by its own width over the
    // size given.)
    if (auto* aura = XCreateAnimateByPlists("auragreen", 0.2f);
        aura != nullptr && aura->getAnimation() != nullptr && !aura->getAnimation()->getFrames().empty()) {
        // Dividing the size makes the button enlarge the aura. With a frame 120 wide the size
        // given is 80; a button 100 wide then scales the aura by 100 / 80 = 1.25, and it is drawn
        // 150 wide, one and a half times the button. The test above guards front(), which must not
        // be called on an empty list of frames.
        const auto side = aura->getAnimation()->getFrames().front().frame->getOriginalSize();
        _buttonHook->bindAni(aura, {side.width / kHookAuraScale, side.height / kHookAuraScale}, false, -1);
    }

    // When the plate cannot be made, the label is not made either, so both pointers stay null and
    // users of the label have to test it.
    _spriteMapName = XSprite::create("data/npc/name.png");
    if (_spriteMapName != nullptr) {
        _spriteMapName->setScale(s);
        _spriteMapName->setPosition({W - 100 * s, H - 58 * s});
        _labelMapName = engine::Label::createWithSystemFont("", "", 26);
        _labelMapName->setPosition({94, 43});
        _spriteMapName->addChild(_labelMapName);
        addChild(_spriteMapName);
    }
}

void XMainUI::addWidgets() {
    const auto [W, H] = window();
    const float s = XGame::_uiScale;
    _roleHeadLayer = XRoleheadLayer::create();
    _roleHeadLayer->setAnchorPoint({0, 0});
    _roleHeadLayer->setPosition({10 * s, H - 181 * s});
    _roleHeadLayer->setScale(s);
    // The top layer is looked up when the score changes and not captured here, because assemble()
    // creates it only after init() has run this method.
    _roleHeadLayer->_playScoreEffect = [](int oldValue, int newValue) {
        if (auto* top = XTopLayer::instance) top->fightingChangeEffect(oldValue, newValue, 1.0f);
    };
    addChild(_roleHeadLayer);
    _iconLinksLayer = XIconLinksLayer::create();
    addChild(_iconLinksLayer);
    _shortcutLayer = XShortcutLayer::create();
    // With the anchor in the lower right corner the bar stays 6 scaled units from the window's
    // right edge however wide it becomes.
    _shortcutLayer->setAnchorPoint({1, 0});
    _shortcutLayer->setPosition({W - 6 * s, 0});
    _shortcutLayer->setScale(s);
    addChild(_shortcutLayer);
    _taskInfoLayer = XTaskInfoLayer::create();
    _taskInfoLayer->setScale(s);
    _taskInfoLayer->setPosition({0, 230 * s});
    addChild(_taskInfoLayer);
}

bool XMainUI::coversPoint(engine::Vec2 point) const {
    // The widgets of the frame and the map-name banner; the world, the pad, the warnings over the map and the
    // passing effects are not.
    const engine::Node* widgets[] = {
        _roleHeadLayer,  _taskInfoLayer, _shortcutLayer, _iconLinksLayer,  _spriteMapName,   _chatStrip,
        _buttonTeam,     _buttonFriend,  _buttonVoice,   _buttonExit,      _buttonRoleHide,  _buttonStall,
        _buttonDropDown, _buttonBigFace, _buttonHook,    _fightPanelLayer, _targetPanelLayer};
    if (!isVisible()) return false;
    for (const engine::Node* widget : widgets) {
        if (widget != nullptr && pictureAt(*widget, point)) return true;
    }
    // The banner has no field of its own, so it is found by its tag among the HUD's children.
    for (const auto& child : getChildren()) {
        if (child->getTag() == kMapNameBannerTag && pictureAt(*child, point)) return true;
    }
    return false;
}

// Each frame refreshes the broken-link picture first, whatever the state, so a silent link also
// shows during loading. After that the frame either plays or counts a loading step; while the
// counter is at most 100, the loader and the splash are then told the step.
void XMainUI::update(float dt) {
    const float anomaly = static_cast<float>(data::XGameConfigXml::Instance()->network.anomaly);
    if (_spriteNetBreak != nullptr) _spriteNetBreak->setVisible(Client::Instance()->m_silenceTime.load() >= anomaly);

    // Without a map entry the counter climbs to 96 and is held there, so onLoadingGame(96) runs
    // again every frame until the state changes. Once playing, it goes to 97, and from the next
    // frame the world runs while steps 98 to 100 finish. If the entry comes early, the count goes
    // from 95 straight to 97. Work tied to step 96 must therefore bear being repeated and being
    // skipped.
    if (_state == XMainUIState_Playing && _loadingStep > 96) {
        ++_loadingStep;
        XWorld::Instance()->update(dt);
        updateHpWarning();
        if (_buttonHook != nullptr) {
            // The aura follows the character's own flag every frame and not the button press, so
            // it is also right when auto-battle is started or stopped from elsewhere.
            const auto* own = ObjectManager::Instance()->getMyCharacter();
            _buttonHook->showAni(own != nullptr && own->hook());
        }
        if (_roleHeadLayer != nullptr) _roleHeadLayer->UpdateWidget(dt);
        pollActivity(dt);
        Tutorial::Instance()->update(dt);
    } else if (++_loadingStep > 95) {
        _loadingStep = _state == XMainUIState_Playing ? 97 : 96;
    }
    if (_loadingStep <= 100) {
        onLoadingGame(_loadingStep);
        updateChangeMapSplash(_loadingStep);
        // Reached once per loading: the counter goes on rising past 100 during play, and only
        // changeState() with the idle state brings it back to 0.
        if (_loadingStep == 100) onLoadingOver();
    }
}

void XMainUI::updateHpWarning() {
    const auto& base = XRoleCache::Instance()->_role.m_base;
    // The test for a maximum above 0 comes before the division, so a role without health data
    // gives no warning. The comparison is strict: 249 of 1000 health warns, 250 of 1000 does not.
    // A dead role gets no warning.
    const bool low = base.m_status != kRoleDead && base.m_max_hp > 0 &&
                     static_cast<float>(base.m_hp) / static_cast<float>(base.m_max_hp) < kLowHealth;
    if (low) {
        // The picture is made at the first need and kept for later warnings. Its two axes are
        // scaled separately so that it fills the window whatever its proportions.
        if (_spriteHpWarning == nullptr) {
            const auto [W, H] = window();
            _spriteHpWarning = addPicture("data/mainui/hpwarning.png", {0, 0});
            const auto size = _spriteHpWarning->getContentSize();
            if (size.width > 0 && size.height > 0) {
                _spriteHpWarning->setScaleX(W / size.width);
                _spriteHpWarning->setScaleY(H / size.height);
            }
            _spriteHpWarning->setVisible(false);
        }
        // The endless fade starts only on the change from hidden to shown. Without this test every
        // frame at low health would add another fade to the same sprite.
        if (!_spriteHpWarning->isVisible()) {
            _spriteHpWarning->setVisible(true);
            _spriteHpWarning->runAction(engine::RepeatForever::create(
                engine::Sequence::create({engine::FadeIn::create(0.5f), engine::FadeOut::create(0.5f)})));
        }
    } else if (_spriteHpWarning != nullptr && _spriteHpWarning->isVisible()) {
        _spriteHpWarning->stopAllActions();
        _spriteHpWarning->setVisible(false);
    }
}

// Time gathers only in frames that play, so the first look at the timetable comes a little more
// than ten seconds into play. The button is touched only when the answer differs from the last
// one, which keeps its animation from being set again at each poll.
void XMainUI::pollActivity(float dt) {
    _activitySeconds += dt;
    if (_activitySeconds <= kActivityPollSeconds) return;
    _activitySeconds = 0;
    const bool open = data::XDailyActivityXml::Instance()->isInOpenTime();
    if (open == _activityShown) return;
    _activityShown = open;
    if (_iconLinksLayer == nullptr) return;
    if (auto* daily = _iconLinksLayer->dailyActivityButton()) daily->showAni(open);
}

// The change to playing gives the world one fixed step of 0.04 at once, since update() leaves it
// alone until the counter has passed 96. The change to idle winds loading back to the start and
// clears fights, objects and panels. The unused textures go last, because a texture still held by
// one of those would not count as unused.
void XMainUI::changeState(int state) {
    _state = static_cast<XMainUIState>(state);
    if (state == XMainUIState_Playing) {
        XWorld::Instance()->update(0.04f);
        if (_roleHeadLayer != nullptr) _roleHeadLayer->reset();
    } else if (state == XMainUIState_Idle) {
        _loadingStep = 0;
        FightCase::Instance()->destroy();
        ObjectManager::Instance()->destroy();
        LayerManager::Instance()->closeAllPanel();
        engine::TextureCache::getInstance()->removeUnusedTextures();
    }
}

// Only sends the request that belongs to the current map type; the HUD and the world are left as
// they are. Two of the map types share one message, and on a map type not listed nothing is sent.
void XMainUI::exitDungeon() {
    switch (XWorld::Instance()->_mapType) {
        case XM_JHLL:
            return proto::send(proto::m_jh_fb_quit_tos{});
        case XM_FYZQ:
            return proto::send(proto::m_world_boss_fb_quit_tos{});
        case XM_RWFB:
        case XM_NGFB:
            return proto::send(proto::m_nan_gua_fb_quit_tos{});
        case XM_XFFB:
            return proto::send(proto::m_xin_fa_fb_quit_tos{});
        case XM_JZFB:
            return proto::send(proto::m_jin_zhen_fb_quit_tos{});
        case XM_ZBFB:
            return proto::send(proto::m_equip_fb_quit_tos{});
        case XM_JJC:
            return proto::send(proto::m_jingji_quit_tos{});
        default:
            return;
    }
}

// The chat strip, the map name and the two panel holders are not in the list and stay as they are.
// The constructor registers the event that leads here before init() has made the widgets, and the
// null tests cover that stretch.
void XMainUI::hideWidgets() {
    for (engine::Node* widget : std::initializer_list<engine::Node*>{
             _roleHeadLayer, _taskInfoLayer, _shortcutLayer, _iconLinksLayer, _buttonDropDown, _buttonExit, _buttonHook,
             _buttonTeam, _buttonFriend, _buttonRoleHide, _buttonVoice, _buttonStall, _buttonBigFace}) {
        if (widget != nullptr) widget->setVisible(false);
    }
}

// Calls have to come in pairs. Switching on puts the player's zoom aside and uses the scene's base
// scale; switching off brings the saved zoom back. The flag is written first because
// updateWidgetVisable(), called at the end of switching off, returns early while it is set.
void XMainUI::setStoryMode(bool on) {
    XGame::Instance()->_storyMode = on;
    if (auto* parent = getParent()) {
        for (const auto& child : parent->getChildren()) {
            if (dynamic_cast<XStoryLayer*>(child.get()) != nullptr) child->setVisible(on);
        }
    }
    auto* world = XWorld::Instance();
    auto* own = ObjectManager::Instance()->getMyCharacter();
    if (on) {
        XGame::_sceneScaleTemp = XGame::_sceneUserSetScale;
        XGame::_sceneUserSetScale = XGame::_sceneScale;
        // The camera places the map for its own scale: it takes the root's, or it centres a zoomed map elsewhere.
        world->camera().setUserScale(XGame::_sceneUserSetScale);
        if (own != nullptr) world->camera().setCameraPosition(own->mapPos());
        world->setSceneScale(XGame::_sceneUserSetScale);
        // Both the world's way points and the character's current movement are dropped, so the
        // role does not walk on during the story.
        world->clearMoveWayPoints();
        if (own != nullptr) own->clearMoving();
        LayerManager::Instance()->closePanel(kPutOnOfferTag);
        hideWidgets();
    } else {
        XGame::_sceneUserSetScale = XGame::_sceneScaleTemp;
        world->camera().setUserScale(XGame::_sceneUserSetScale);
        if (own != nullptr) world->camera().setCameraPosition(own->mapPos());
        world->setSceneScale(XGame::_sceneUserSetScale);
        updateWidgetVisable();
    }
}

// The script, when the file exists, replaces the default rules completely. The stall button is set
// after either of them, so the character's own answer overrides what the script chose for it.
void XMainUI::updateWidgetVisable() {
    auto* own = ObjectManager::Instance()->getMyCharacter();
    if (own == nullptr || XGame::Instance()->_storyMode) return;
    if (engine::FileUtils::Instance()->isFileExist(kHudScript)) {
        loadUIScript(kHudScript);
    } else {
        defaultWidgetVisibility();
    }
    if (_buttonStall != nullptr) _buttonStall->setVisible(own->canViewStall());
    if (_iconLinksLayer != nullptr) _iconLinksLayer->reset();
}

// Without the HUD script every widget shows, and of each pair sharing a place the one that fits the map: the exit
// button in a dungeon, the role display button elsewhere; the drop list only in the underground palace.
void XMainUI::defaultWidgetVisibility() {
    for (engine::Node* widget :
         std::initializer_list<engine::Node*>{_roleHeadLayer, _taskInfoLayer, _shortcutLayer, _iconLinksLayer,
                                              _buttonHook, _buttonTeam, _buttonFriend, _buttonVoice, _buttonBigFace}) {
        if (widget != nullptr) widget->setVisible(true);
    }
    const bool dungeon = XWorld::Instance()->_isInstance;
    if (_buttonExit != nullptr) _buttonExit->setVisible(dungeon);
    if (_buttonRoleHide != nullptr) _buttonRoleHide->setVisible(!dungeon);
    if (_buttonDropDown != nullptr) _buttonDropDown->setVisible(XWorld::Instance()->_mapType == XM_DG);
}

void XMainUI::event_push_mode(void* data) {
    // The pointer serves only as a flag here: null brings the widgets back, anything else hides
    // them. During a story the null case changes nothing, as updateWidgetVisable() returns at
    // once.
    if (data == nullptr) return updateWidgetVisable();
    hideWidgets();
}

void XMainUI::loadUIScript(const std::string& file) {
    engine::LuaEngine::Instance()->executeScriptFile(file);
}

// Does nothing when the file is missing or the HUD is not in a scene. Otherwise the first story
// layer found beside the HUD plays the script; this method does not switch story mode itself.
void XMainUI::loadStoryScript(const std::string& file) {
    if (!engine::FileUtils::Instance()->isFileExist(file)) return;
    auto* parent = getParent();
    if (parent == nullptr) return;
    for (const auto& child : parent->getChildren()) {
        if (auto* story = dynamic_cast<XStoryLayer*>(child.get())) return story->playScript(file);
    }
}

bool XMainUI::onButtonExit(engine::Node*) {
    // Once the result is in there is nothing left to lose by leaving.
    if (XFBData::Instance()->_resultReceived) {
        exitDungeon();
    } else {
        messageBox(
            kLeaveDungeon,
            [] {
                // The HUD is looked up when the player answers and not captured, so an answer
                // given after the HUD has gone sends nothing.
                if (instance != nullptr) instance->exitDungeon();
            },
            [] {});
    }
    return true;
}

bool XMainUI::onButtonBigFace(engine::Node*) {
    // The callback captures nothing from the HUD, so a face chosen later does not depend on this
    // object still being there.
    nav::openBigFace([](const std::string& face) {
        proto::m_role2_datou_tos message;
        message.m_content = face;
        message.m_type = 1;
        proto::send(&message);
    });
    return true;
}

// There are three outcomes. An open gate clears the info mark and opens the screen. With a gate
// level of 20, a role at level 15 is told the level 20, while a role at level 20 or above whose
// gate is still shut gets the refusal below.
bool XMainUI::onButtonFriend(engine::Node*) {
    const auto& gate = data::XGameConfigXml::Instance()->openUI.Friend;
    if (hudGateOpen(gate)) {
        _buttonFriend->showTips(false);
        nav::openFriends();
    } else if (XRoleCache::Instance()->_role.m_attr.m_level < gate.level) {
        toast(formatText(kFriendLocked, gate.level));
    } else {
        // The level is there: the refusal names the mission that opens the friends.
        hudGateRefusal(gate);
    }
    return true;
}

bool XMainUI::onButtonStall(engine::Node*) {
    if (hudGateOpen(data::XGameConfigXml::Instance()->openUI.ViewStall)) {
        nav::openStallList();
    } else {
        toast(kStallLocked);
    }
    return true;
}

bool XMainUI::onButtonHook(engine::Node*) {
    const int status = XRoleCache::Instance()->_role.m_base.m_status;
    if (status == kStallStateA || status == kStallStateB) {
        toast(kNoHookInStall);
        return true;
    }
    // The button only ever asks for auto-battle to be on; a second press does not ask for off.
    if (auto* own = ObjectManager::Instance()->getMyCharacter()) own->setHook(true);
    return true;
}

bool XMainUI::onButtonHide(engine::Node*) {
    auto* config = SystemConfig::Instance();
    config->hideOthers = !config->hideOthers;
    config->save();
    applyRoleHideFrames();
    return true;
}

bool XMainUI::onButtonChangeTarget(engine::Node*) {
    if (auto* own = ObjectManager::Instance()->getMyCharacter()) own->changeTarget();
    return true;
}

// The picture shows what the next press will do, not the present state: while others are hidden
// the button carries the show frames. Both button states are changed together, so that a press
// does not flash the opposite picture.
void XMainUI::applyRoleHideFrames() {
    if (_buttonRoleHide == nullptr) return;
    const bool hidden = SystemConfig::Instance()->hideOthers;
    _buttonRoleHide->setTexture(XButtonState::Normal,
                                hidden ? "data_uiframe_mainui_roleshow1.png" : "data_uiframe_mainui_rolehide1.png",
                                XTextureResType::Frame);
    _buttonRoleHide->setTexture(XButtonState::Pressed,
                                hidden ? "data_uiframe_mainui_roleshow2.png" : "data_uiframe_mainui_rolehide2.png",
                                XTextureResType::Frame);
}

void XMainUI::setChatLine(const std::string& markup) {
    // The strip shows one short line: a longer one is cut (between characters) before it is laid out.
    if (_chatText != nullptr) _chatText->setString(std::string(utf8::cutBytes(markup, kChatLineBytes)));
}
