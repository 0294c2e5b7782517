#pragma once

#include <string>

#include "ui/layer.h"

namespace engine {
class Scene;
class ProgressTimer;
}  // namespace engine

// The screen of the resource check: drives the pack updater once a frame, shows its progress on two bars (download
// and unpacking) with the local and the server pack versions, and passes the time with rotating tips and a portrait
// from "app_config.xml". When the updater is done it enters the login scene.

class XResChecker : public XLayer {
public:
    static XResChecker* instance;
    static engine::Scene* scene();

    XResChecker();
    ~XResChecker() override;

    bool init() override;
    void begin();
    void changeTips(int set);
    void update(float dt) override;
    void startAnimation() {}
    void stopAnimation() {}

    /// The tip text of one change: up to two different tips, numbered, in the order of a walk once around the list
    /// from a random start, each taken on a coin draw.
    static std::string drawTips(const std::vector<std::string>& tips);

    XTextNode* statusLabel() const { return _status; }
    XTextNode* percentLabel() const { return _percent; }

private:
    /// A random index into the portraits; -1 when there are none.
    int randomBust() const;
    void showBust(int set, int index);

    engine::Sprite* _bust[2] = {nullptr, nullptr};
    XTextNode* _name[2] = {nullptr, nullptr};
    XTextNode* _tip[2] = {nullptr, nullptr};
    engine::Sprite* _bar1Background = nullptr;
    engine::Sprite* _bar2Background = nullptr;
    engine::ProgressTimer* _bar1 = nullptr;
    engine::ProgressTimer* _bar2 = nullptr;
    XTextNode* _localVersion = nullptr;
    XTextNode* _serverVersion = nullptr;
    XTextNode* _percent = nullptr;
    XTextNode* _status = nullptr;
    XTextNode* _size = nullptr;
    float _tipTimer = 0;
    int _tipSet = 0;
    bool _switched = false;
    float _stretchX = 1.0f;
    float _stretchY = 1.0f;
};
