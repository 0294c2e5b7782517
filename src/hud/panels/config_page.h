#pragma once

#include "ui/layer.h"

class XValueSlider;
class XCheckBox;

// The configuration page of the settings panel: voice auto-play of four chat channels, music and effect volume,
// map zoom, the role's identity and the log-out button. Every change goes into the player settings at once; the
// whole record is sent to the server once, when the page goes.
class XConfig : public XLayer {
public:
    static XConfig* create();
    ~XConfig() override;
    bool init() override;

    void onCheckBoxWorld();
    void onCheckBoxMap();
    void onCheckBoxFamily();
    void onCheckBoxTeam();
    void musicSlideChangedCallback(float value);
    void effectSlideChangedCallback(float value);
    void sceneScaleChangedCallback(float value);
    void onButtonLoginout();

    XValueSlider* musicSlider() const { return _music; }
    XValueSlider* zoomSlider() const { return _zoom; }

private:
    void buildSwitches();
    void buildSliders();
    void buildIdentity();
    XCheckBox* addSwitch(const std::string& picture, engine::Vec2 at, engine::Vec2 box, bool on,
                         void (XConfig::*toggle)());
    XValueSlider* addSlider(const std::string& picture, engine::Vec2 at, XTextNode*& label,
                            void (XConfig::*changed)(float));

    XValueSlider* _music = nullptr;
    XTextNode* _musicLabel = nullptr;
    XValueSlider* _effect = nullptr;
    XTextNode* _effectLabel = nullptr;
    XValueSlider* _zoom = nullptr;
    XTextNode* _zoomLabel = nullptr;
    XCheckBox* _world = nullptr;
    XCheckBox* _map = nullptr;
    XCheckBox* _family = nullptr;
    XCheckBox* _team = nullptr;
};

/// The scene zoom the configuration page applies: the device's scene scale and its lower limit, and where the
/// user's scale goes (the world's map root). The game sets it at launch.
struct XSceneZoom {
    float sceneScale = 1.0f;
    float minLimit = 0.5f;
    float userScale = 1.0f;
    std::function<void(float)> apply;
    static XSceneZoom& current();
};
