#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <boost/container/small_vector.hpp>

#include "platform/engine/object.h"
#include "platform/engine/types.h"

// The scene graph's node: a position, size, anchor, scale and rotation in its parent, children drawn in order of
// their z value (ties in order of arrival, negative z behind the node itself), opacity and colour that may cascade
// to the children, and the node's own timers and actions, which end with it.

namespace engine {

class Action;
class Renderer;
class Scene;
class ShaderProgram;
class Touch;

class Node : public iPtr {
public:
    static constexpr int kInvalidTag = -1;
    /// The children, in drawing order. The first two stand in the node itself: most nodes have one or two, and a
    /// walk of the scene then does not fetch a list apart for each.
    using Children = boost::container::small_vector<Ptr<Node>, 2>;

    /// An empty node, in the autorelease pool.
    static Node* create();

    Node();
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    /// Nodes that exist now (main thread only; for tests that look for nodes left behind).
    static std::size_t liveCount() { return _liveCount; }

    /// The second phase of construction; subclasses call their base's init.
    virtual bool init() { return true; }

    // --- Children -------------------------------------------------------------------------------------------
    /// Adds a child; it is drawn after the children of lower z and after those of the same z added earlier.
    virtual void addChild(Node* child, int localZOrder = 0, int tag = kInvalidTag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    /// Takes the child out. With cleanup its actions and timers (and those of its children) end too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    /// Changes the child's z; it then comes after the other children of that z. Sorting waits until drawing.
    void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    /// Puts the children in drawing order now (done by itself before drawing and touch dispatch).
    void sortAllChildren();

    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const Children& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }

    // --- Geometry -------------------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2{x, _position.y}); }
    void setPositionY(float y) { setPosition(Vec2{_position.x, y}); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    /// The point of the node, in fractions of its size, that stands at its position; (0.5, 0.5) at first.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    /// When set the node's origin, not its anchor, stands at its position (scenes and layers).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    /// The x scale (the same as y for a uniform scale).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    /// Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    /// The rectangle of the node in its parent's space.
    Rect getBoundingBox() const;
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    /// The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- Appearance -----------------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    /// For a node whose visit may leave its children undrawn (a list's row outside the list): the labels below it
    /// make their pictures when they are drawn, not before every frame.
    void setSkipsChildren(bool skips) { _skipsChildren = skips; }
    bool skipsChildren() const { return _skipsChildren; }

    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    /// The opacity drawn: the node's own, times its parent's displayed opacity when cascading.
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void updateDisplayedOpacity(std::uint8_t parentOpacity);

    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }
    virtual void updateDisplayedColor(const Color3B& parentColor);

    /// The program that draws this node; null draws with the default one.
    void setShaderProgram(Ptr<ShaderProgram> program);
    ShaderProgram* getShaderProgram() const { return _shader.get(); }

    // --- Identity -------------------------------------------------------------------------------------------
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(std::string name);
    const std::string& getName() const;
    void setUserData(void* data);
    void* getUserData() const { return _extras ? _extras->userData : nullptr; }
    /// An object kept alive as long as the node (or until replaced).
    void setUserObject(Ptr<iPtr> object);
    iPtr* getUserObject() const { return _extras ? _extras->userObject.get() : nullptr; }

    // --- Life in a scene ------------------------------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene; subclasses call the base first.
    virtual void onEnter();
    /// Called when the node leaves the running scene; subclasses call the base last.
    virtual void onExit();
    /// Ends the node's actions and timers and those of its children.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // --- Timers ---------------------------------------------------------------------------------------------
    /// Calls `update(dt)` every frame, before the interval timers of that frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    /// Calls the function every `interval` seconds (every frame for 0), `repeat` + 1 times, first after `delay`.
    /// Scheduling a key again only changes its interval.
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    // --- Actions --------------------------------------------------------------------------------------------
    /// Starts the action on this node; it runs while the node is in the running scene, visible or not.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    /// Holds the node's timers and actions (and resumes them).
    virtual void pause();
    virtual void resume();

    // --- Drawing --------------------------------------------------------------------------------------------
    /// Draws the node and its children with the parent's world transform.
    virtual void visit(Renderer& renderer, const AffineTransform& parentTransform);
    /// Draws the node itself; `transform` takes its local space to the world.
    virtual void draw(Renderer& /*renderer*/, const AffineTransform& /*transform*/) {}

    /// Called by the event dispatcher when a listener is tied to this node.
    void markHasListeners() { _hasListeners = true; }
    /// The order of arrival among siblings; larger arrived later.
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

protected:
    /// The colour a vertex of this node is drawn with: displayed colour and opacity, premultiplied.
    Color4B displayedVertexColor() const;
    /// A change of geometry that subclasses may answer (labels and sprites rebuild their vertices).
    virtual void transformChanged() {}

    // What a frame reads of every node (drawing, the transform, the order among siblings, the colour of its
    // vertices) stands together in its first 128 bytes, what the parent's walk and an empty node read in the
    // first 64; names and user data are kept out of line.
private:
    int _localZOrder = 0;  // in the tail of the reference count's word

protected:
    Children _children;

private:
    bool _visible = true, _ignoreAnchor = false, _childrenDirty = false;
    bool _orderChanged = false;  // z or arrival changed since the parent last sorted its children
    bool _bare = false;          // a plain node made by create(): it draws nothing of its own

protected:
    Node* _parent = nullptr;
    Ptr<ShaderProgram> _shader;

private:
    struct Extras {
        std::string name;
        void* userData = nullptr;
        Ptr<iPtr> userObject;
    };
    static inline std::size_t _liveCount = 0;

    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    struct MovedChild;
    static void sortMovedChildren(std::vector<MovedChild>& moved, std::vector<MovedChild>& spare,
                                  std::uint64_t earliest, std::uint64_t latest);
    Extras& extras();

    Vec2 _position;
    Vec2 _anchorPoint{0.5f, 0.5f};
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    std::uint8_t _opacity = 255, _displayedOpacity = 255;
    Color3B _color, _displayedColor;
    bool _cascadeOpacity = false, _cascadeColor = false;
    bool _running = false;
    bool _hasTimers = false, _hasActions = false, _hasListeners = false;
    bool _skipsChildren = false;
    int _tag = kInvalidTag;
    std::uint64_t _orderOfArrival = 0;
    std::unique_ptr<Extras> _extras;
};

}  // namespace engine
