#include "platform/engine/node.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>

#include "platform/engine/action.h"
#include "platform/engine/director.h"
#include "platform/engine/event_dispatcher.h"
#include "platform/engine/renderer.h"
#include "platform/engine/scene.h"
#include "platform/engine/scheduler.h"

namespace engine {

namespace {

std::uint64_t nextArrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Fewer moved children than this are sorted by comparison; from here on a radix sort is faster, and unlike a
// comparison sort it costs the same for each child however many there are.
constexpr std::size_t kRadixSorted = 128;
// From this many on, the radix sort takes digits of 11 bits instead of 8.
constexpr std::size_t kWideDigits = 1024;

}  // namespace

/// A child out of its parent's list while the parent sorts.
struct Node::MovedChild {
    std::uint64_t key;  // the arrival, then the sort key
    Node* node;         // holds the list's reference meanwhile
};

// Puts the moved children in order of z, then of arrival. `key` holds the arrival on the way in.
void Node::sortMovedChildren(std::vector<MovedChild>& moved, std::vector<MovedChild>& spare, std::uint64_t earliest,
                             std::uint64_t latest) {
    int low = INT_MAX, high = INT_MIN;
    for (const auto& m : moved) {
        low = std::min(low, m.node->_localZOrder);
        high = std::max(high, m.node->_localZOrder);
    }
    const std::uint64_t arrivals = latest - earliest;
    const int arrivalBits = int(std::bit_width(arrivals));
    const std::uint64_t zRange = std::uint64_t(std::int64_t(high) - low);
    if (arrivalBits == 64 || arrivalBits + int(std::bit_width(zRange)) > 64) {  // never in practice: compare
        std::sort(moved.begin(), moved.end(), [](const MovedChild& a, const MovedChild& b) {
            const int za = a.node->_localZOrder, zb = b.node->_localZOrder;
            return za != zb ? za < zb : a.key < b.key;
        });
        return;
    }
    for (auto& m : moved) {
        m.key = (std::uint64_t(std::int64_t(m.node->_localZOrder) - low) << arrivalBits) | (m.key - earliest);
    }
    if (moved.size() < kRadixSorted) {
        std::sort(moved.begin(), moved.end(), [](const MovedChild& a, const MovedChild& b) { return a.key < b.key; });
        return;
    }
    // Least significant digit first, the counts of every digit taken in one pass; the digits that all keys share
    // are passed over. Many children take wider digits and fewer passes; a few, narrower ones and smaller counts.
    const std::uint64_t top = (zRange << arrivalBits) | arrivals;
    const auto passes = [&]<int kBits>() {
        constexpr std::uint64_t kMask = (std::uint64_t(1) << kBits) - 1;
        const int digits = (int(std::bit_width(top)) + kBits - 1) / kBits;
        static thread_local std::array<std::array<std::uint32_t, std::size_t(1) << kBits>, 64 / kBits + 1> counts;
        for (int d = 0; d < digits; ++d) counts[std::size_t(d)].fill(0);
        for (const auto& m : moved) {
            for (int d = 0; d < digits; ++d) ++counts[std::size_t(d)][(m.key >> (kBits * d)) & kMask];
        }
        spare.resize(moved.size());
        for (int d = 0; d < digits; ++d) {
            auto& starts = counts[std::size_t(d)];
            const int shift = kBits * d;
            if (starts[(moved.front().key >> shift) & kMask] == moved.size()) continue;
            std::uint32_t sum = 0;
            for (auto& start : starts) sum += std::exchange(start, sum);
            for (const auto& m : moved) spare[starts[(m.key >> shift) & kMask]++] = m;
            moved.swap(spare);
        }
    };
    if (moved.size() >= kWideDigits) {
        passes.template operator()<11>();
    } else {
        passes.template operator()<8>();
    }
}

Node* Node::create() {
    auto* node = make<Node>();
    node->_bare = true;
    return node;
}

Node::Node() {
    ++_liveCount;
}

Node::~Node() {
    --_liveCount;
    auto* director = Director::getInstance();
    if (_hasTimers) director->getScheduler().unscheduleAllForTarget(this);
    if (_hasActions) director->getActionManager().removeAllActionsFromTarget(this);
    if (_hasListeners) director->getEventDispatcher().removeEventListenersForTarget(this);
    for (auto& child : _children) child->_parent = nullptr;
}

// --- Children ---------------------------------------------------------------------------------------------------

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_orderOfArrival = nextArrival();
    child->_orderChanged = true;
    child->_parent = this;
    _children.emplace_back(child);
    _childrenDirty = true;
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child || child == this || child->_parent) return;
    if (tag != kInvalidTag) child->_tag = tag;
    insertChild(child, localZOrder);
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    if (_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder, kInvalidTag);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Ptr<Node> child = _children[index];  // the child lives until its exit and cleanup are done
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have changed the children: find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it != _children.end()) _children.erase(it);
    child->_parent = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find_if(_children.begin(), _children.end(), [&](const Ptr<Node>& c) { return c.get() == child; });
    if (it == _children.end()) return;
    detachChild(std::size_t(it - _children.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    auto children = std::move(_children);
    _children.clear();
    for (auto& child : children) {
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
        child->_parent = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = nextArrival();
    child->_orderChanged = true;
    _childrenDirty = true;
}

void Node::setLocalZOrder(int z) {
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::sortAllChildren() {
    if (!_childrenDirty) return;
    _childrenDirty = false;
    // The children that kept their z and arrival since the last sort are still in order among themselves: only
    // those added or reordered since are taken out, sorted and merged in. A frame of the world moves many of its
    // units, so the sort is a radix sort of one number: the z, then the arrival counted from the earliest.
    static thread_local std::vector<MovedChild> moved, spare;
    const std::size_t count = _children.size();
    std::size_t kept = 0;
    std::uint64_t earliest = UINT64_MAX, latest = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Node* child = _children[i].get();
        if (child->_orderChanged) {
            child->_orderChanged = false;
            earliest = std::min(earliest, child->_orderOfArrival);
            latest = std::max(latest, child->_orderOfArrival);
            moved.push_back({child->_orderOfArrival, _children[i].detach()});  // with its reference
        } else {
            if (kept != i) _children[kept] = std::move(_children[i]);
            ++kept;
        }
    }
    if (moved.empty()) return;
    sortMovedChildren(moved, spare, earliest, latest);
    // Merged from the back, into the places the moved children left free at the end. A kept child arrived before
    // every moved one, so of two with the same z the kept one comes first.
    std::size_t out = count;
    std::size_t a = kept;
    std::size_t b = moved.size();
    while (b > 0) {
        if (a > 0 && moved[b - 1].node->_localZOrder < _children[a - 1]->_localZOrder) {
            _children[--out] = std::move(_children[--a]);
        } else {
            _children[--out] = Ptr<Node>(moved[--b].node, false);  // takes the reference back
        }
    }
    moved.clear();
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& child : _children) {
        if (child->_tag == tag) return child.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& child : _children) {
        if (child->getName() == name) return child.get();
    }
    return nullptr;
}

// --- Identity ---------------------------------------------------------------------------------------------------

Node::Extras& Node::extras() {
    if (!_extras) _extras = std::make_unique<Extras>();
    return *_extras;
}

void Node::setName(std::string name) {
    if (_extras || !name.empty()) extras().name = std::move(name);
}

const std::string& Node::getName() const {
    static const std::string none;
    return _extras ? _extras->name : none;
}

void Node::setUserData(void* data) {
    if (_extras || data) extras().userData = data;
}

void Node::setUserObject(Ptr<iPtr> object) {
    if (_extras || object) extras().userObject = std::move(object);
}

// --- Geometry ---------------------------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    _position = position;
    transformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    transformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    transformChanged();
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    transformChanged();
}

void Node::setScale(float scale) {
    _scaleX = _scaleY = scale;
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    _scaleX = scaleX;
}

void Node::setScaleY(float scaleY) {
    _scaleY = scaleY;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
}

AffineTransform Node::getNodeToParentTransform() const {
    // Translate to the position, rotate (clockwise) and scale about the anchor.
    const float radians = -_rotation * std::numbers::pi_v<float> / 180.f;
    // Most nodes never turn: their sine is the zero of the angle (with its sign) and their cosine 1.
    const float c = _rotation == 0 ? 1.f : std::cos(radians), s = _rotation == 0 ? radians : std::sin(radians);
    AffineTransform t{c * _scaleX, s * _scaleX, -s * _scaleY, c * _scaleY, _position.x, _position.y};
    if (!_ignoreAnchor) {
        const Vec2 anchor = getAnchorPointInPoints();
        t.tx -= t.a * anchor.x + t.c * anchor.y;
        t.ty -= t.b * anchor.x + t.d * anchor.y;
    }
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect{0, 0, _contentSize.width, _contentSize.height});
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// --- Appearance -------------------------------------------------------------------------------------------------

void Node::setOpacity(std::uint8_t opacity) {
    _opacity = opacity;
    updateDisplayedOpacity(_parent && _parent->_cascadeOpacity ? _parent->_displayedOpacity : 255);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    _displayedOpacity = std::uint8_t(unsigned(_opacity) * parentOpacity / 255);
    transformChanged();
    const std::uint8_t passed = _cascadeOpacity ? _displayedOpacity : 255;
    for (auto& child : _children) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    const std::uint8_t passed = _cascadeOpacity ? _displayedOpacity : 255;
    for (auto& child : _children) child->updateDisplayedOpacity(passed);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    updateDisplayedColor(_parent && _parent->_cascadeColor ? _parent->_displayedColor : Color3B::WHITE);
}

void Node::updateDisplayedColor(const Color3B& parent) {
    _displayedColor = {std::uint8_t(_color.r * parent.r / 255), std::uint8_t(_color.g * parent.g / 255),
                       std::uint8_t(_color.b * parent.b / 255)};
    transformChanged();
    const Color3B passed = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (auto& child : _children) child->updateDisplayedColor(passed);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    const Color3B passed = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (auto& child : _children) child->updateDisplayedColor(passed);
}

Color4B Node::displayedVertexColor() const {
    const unsigned a = _displayedOpacity;
    return {std::uint8_t(_displayedColor.r * a / 255), std::uint8_t(_displayedColor.g * a / 255),
            std::uint8_t(_displayedColor.b * a / 255), std::uint8_t(a)};
}

void Node::setShaderProgram(Ptr<ShaderProgram> program) {
    _shader = std::move(program);
}

// --- Life in a scene --------------------------------------------------------------------------------------------

void Node::onEnter() {
    _running = true;
    auto children = _children;  // a child's onEnter may add or remove siblings
    for (auto& child : children) {
        if (child->_parent == this && !child->_running) child->onEnter();
    }
    resume();
}

void Node::onExit() {
    pause();
    _running = false;
    auto children = _children;
    for (auto& child : children) {
        if (child->_running) child->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto children = _children;
    for (auto& child : children) child->cleanup();
}

void Node::pause() {
    auto* director = Director::getInstance();
    if (_hasTimers) director->getScheduler().pauseTarget(this);
    if (_hasActions) director->getActionManager().pauseTarget(this);
}

void Node::resume() {
    auto* director = Director::getInstance();
    if (_hasTimers) director->getScheduler().resumeTarget(this);
    if (_hasActions) director->getActionManager().resumeTarget(this);
}

// --- Timers -----------------------------------------------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    _hasTimers = true;
    Director::getInstance()->getScheduler().scheduleUpdate(
        this, priority, [this](float dt) { update(dt); }, !_running, this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler().unscheduleUpdate(this);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval, unsigned repeat,
                    float delay) {
    _hasTimers = true;
    Director::getInstance()->getScheduler().schedule(std::move(callback), this, interval, repeat, delay, !_running, key,
                                                     this);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (_hasTimers) Director::getInstance()->getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler().isScheduled(key, this);
}

// --- Actions ----------------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    _hasActions = true;
    Director::getInstance()->getActionManager().addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() {
    if (_hasActions) Director::getInstance()->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    if (_hasActions) Director::getInstance()->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return _hasActions ? Director::getInstance()->getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return _hasActions ? Director::getInstance()->getActionManager().getNumberOfRunningActionsInTarget(this) : 0;
}

// --- Drawing ----------------------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    if (!_visible || (_bare && _children.empty())) return;  // an empty plain node has nothing to draw
    const AffineTransform transform = parentTransform * getNodeToParentTransform();
    sortAllChildren();
    // Siblings and their children lie apart in memory, and a walk that waited for each would wait on every one.
    // So it runs ahead of itself: while a child is visited, the sibling three on is fetched, the children of the
    // one two on, and the grandchildren of the next, so that each subtree has arrived when its turn comes.
    const std::size_t count = _children.size();
    const auto fetch = [](const Node* node) {
        __builtin_prefetch(node);
        __builtin_prefetch(reinterpret_cast<const char*>(node) + 64);
    };
    const auto firstOf = [](const Node* node) {
        return std::span(node->_children.data(), std::min<std::size_t>(node->_children.size(), 3));
    };
    const auto visitChild = [&](std::size_t i) {
        if (i + 3 < count) fetch(_children[i + 3].get());
        if (i + 2 < count) {
            for (const auto& child : firstOf(_children[i + 2].get())) fetch(child.get());
        }
        if (i + 1 < count) {
            for (const auto& child : firstOf(_children[i + 1].get())) {
                for (const auto& grandchild : firstOf(child.get())) fetch(grandchild.get());
            }
        }
        _children[i]->visit(renderer, transform);
    };
    std::size_t i = 0;
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) visitChild(i);
    draw(renderer, transform);
    for (; i < _children.size(); ++i) visitChild(i);
}

}  // namespace engine
