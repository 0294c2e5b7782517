#pragma once

#include <functional>
#include <string>

#include "ui/control.h"

namespace engine {
class Sprite;
}

// A horizontal slider: a track, the filled part up to the value and a thumb that a finger drags. It reports every
// change of its value. Its place is the track's lower-left corner.
class XValueSlider : public XControl {
public:
    static XValueSlider* create(const std::string& track, const std::string& progress, const std::string& thumb);
    bool init() override;

    void setRange(float minimum, float maximum);
    void setValue(float value);
    float value() const { return _value; }
    float minimum() const { return _min; }
    float maximum() const { return _max; }
    std::function<void(float)> onChange;

    bool ccxTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void ccxTouchMoved(engine::Touch* touch, engine::Event* event) override;

private:
    void follow(engine::Touch* touch);
    void layout();

    std::string _files[3];
    engine::Sprite* _track = nullptr;
    engine::Sprite* _progress = nullptr;
    engine::Sprite* _thumb = nullptr;
    float _min = 0;
    float _max = 100;
    float _value = 0;
};
