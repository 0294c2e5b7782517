/*
 * Turns a value within a range into the place of a thumb and the length of a bar, and a touch back
 * into a value. Range changes, value changes and touches all end in layout, which derives the
 * positions from _value, _min and _max. Only a touch calls onChange; setValue stays silent, so a
 * handler may call it without starting a loop.
 */
#include "hud/panels/value_slider.h"

#include <algorithm>

#include "platform/engine/event_dispatcher.h"
#include "platform/engine/sprite.h"

XValueSlider* XValueSlider::create(const std::string& track, const std::string& progress, const std::string& thumb) {
    auto* slider = engine::make<XValueSlider>();
    slider->_files[0] = track;
    slider->_files[1] = progress;
    slider->_files[2] = thumb;
    return slider->init() ? slider : nullptr;
}

bool XValueSlider::init() {
    XControl::init();
    _track = engine::Sprite::create(_files[0]);
    _progress = engine::Sprite::create(_files[1]);
    _thumb = engine::Sprite::create(_files[2]);
    if (!_track || !_progress || !_thumb) return false;
    for (auto* sprite : {_track, _progress}) {
        sprite->setAnchorPoint({0, 0.5f});
        addChild(sprite);
    }
    _thumb->setAnchorPoint({0.5f, 0.5f});
    addChild(_thumb, 1);
    setContentSize(
        {_track->getContentSize().width, std::max(_track->getContentSize().height, _thumb->getContentSize().height)});
    layout();
    return true;
}

void XValueSlider::setRange(float minimum, float maximum) {
    _min = minimum;
    // A maximum below the minimum is raised to it, because std::clamp needs ordered bounds. The
    // kept value is then fitted in: 80 becomes 50 after setRange(0, 50).
    _max = std::max(minimum, maximum);
    setValue(_value);
}

void XValueSlider::setValue(float value) {
    _value = std::clamp(value, _min, _max);
    layout();
}

void XValueSlider::layout() {
    if (!_track) return;
    const float width = _track->getContentSize().width;
    const float y = getContentSize().height / 2;
    const float share = _max > _min ? (_value - _min) / (_max - _min) : 0;
    _track->setPosition({0, y});
    _progress->setPosition({0, y});
    // The bar stretches from its left end: 25 of 0 to 100 on a track 200 wide gives a share of
    // 0.25, so a bar image 100 wide gets a scale of 0.5.
    _progress->setScaleX(share * width / std::max(1.0f, _progress->getContentSize().width));
    _thumb->setPosition({share * width, y});
}

bool XValueSlider::ccxTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!isVisible() || !isAncestorsVisible(this)) return false;
    const auto local = convertToNodeSpace(touch->getLocation());
    const auto size = getContentSize();
    if (local.x < -20 || local.x > size.width + 20 || local.y < -10 || local.y > size.height + 10) return false;
    follow(touch);
    return true;
}

void XValueSlider::ccxTouchMoved(engine::Touch* touch, engine::Event*) {
    follow(touch);
}

void XValueSlider::follow(engine::Touch* touch) {
    const float width = std::max(1.0f, _track->getContentSize().width);
    const float share = std::clamp(convertToNodeSpace(touch->getLocation()).x / width, 0.0f, 1.0f);
    const float before = _value;
    setValue(_min + share * (_max - _min));
    if (_value != before && onChange) onChange(_value);
}
