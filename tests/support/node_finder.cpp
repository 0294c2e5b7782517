/*
 * Searches a scene tree for nodes by the picture they draw or the text they show. findNodes walks
 * the tree through forEachNode in drawing order and puts each node through the query's filters,
 * which use isShown, drawsPicture and textOf. Text comes from a process-wide list of reader
 * functions, so the readers must be registered before a query by text can match. The mutex guards
 * that list alone; the tree is walked, and its children sorted, without a lock.
 */
#include "support/node_finder.h"

#include <mutex>
#include <regex>

#include "platform/engine/caches.h"
#include "platform/engine/sprite.h"

namespace mirewood_test {

namespace {

struct Readers {
    std::mutex mutex;
    std::vector<TextReader> list;
};

Readers& readers() {
    static Readers r;
    return r;
}

}  // namespace

void registerTextReader(TextReader reader) {
    auto& r = readers();
    std::lock_guard lock(r.mutex);
    r.list.push_back(std::move(reader));
}

std::optional<std::string> textOf(const engine::Node& node) {
    std::vector<TextReader> list;
    {
        auto& r = readers();
        std::lock_guard lock(r.mutex);
        // Copied so that the readers run with the mutex released: a reader that called textOf or
        // registerTextReader would otherwise lock it twice on one thread.
        list = r.list;
    }
    for (const auto& read : list) {
        // The first reader with an answer wins, in order of registration. An empty string counts
        // as an answer, since the test is on the optional.
        if (auto text = read(node)) return text;
    }
    return std::nullopt;
}

std::optional<std::string> pictureFileOf(const engine::Node& node) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getTexture() || sprite->getTexture()->getPath().empty()) return std::nullopt;
    return sprite->getTexture()->getPath();
}

bool drawsPicture(const engine::Node& node, std::string_view name) {
    const auto* sprite = dynamic_cast<const engine::Sprite*>(&node);
    if (!sprite || !sprite->getTexture()) return false;
    if (sprite->getTexture()->getPath() == name) return true;
    // A frame name settles the answer here, so the cache lookup below is for sprites without one.
    if (!sprite->getFrameName().empty()) return sprite->getFrameName() == name;
    // A frame made in code has no name of its own: the sprite shows the named frame when it draws that frame's part
    // of that texture.
    const auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(name));
    return frame && frame->getTexture() == sprite->getTexture() && frame->getRect() == sprite->getTextureRect();
}

bool isShown(const engine::Node& node) {
    if (!node.isRunning()) return false;
    for (const engine::Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getDisplayedOpacity() == 0) return false;
    }
    return true;
}

void forEachNode(engine::Node& root, const std::function<void(engine::Node&)>& visit) {
    root.sortAllChildren();
    // A copy: a visitor may change the tree.
    const auto children = root.getChildren();
    std::size_t i = 0;
    // Children with a negative z-order lie behind their parent and come first: z-orders -1, 0 and
    // 2 give child, root, child, child. The index carries over to the second loop, which relies on
    // the sort above.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) forEachNode(*children[i], visit);
    visit(root);
    for (; i < children.size(); ++i) forEachNode(*children[i], visit);
}

std::vector<engine::Node*> findNodes(engine::Node& root, const NodeQuery& query) {
    std::vector<engine::Node*> found;
    forEachNode(root, [&](engine::Node& node) {
        if (query.shownOnly && !isShown(node)) return;
        if (query.picture && !drawsPicture(node, *query.picture)) return;
        // An optional without a value is unequal to every string, so nodes that no reader knows
        // drop out here.
        if (query.text && textOf(node) != *query.text) return;
        // A query with neither picture nor text matches nothing, instead of every shown node.
        if (!query.picture && !query.text) return;
        found.push_back(&node);
    });
    return found;
}

bool looksUnformatted(std::string_view text) {
    // The conversions the data's formats use; a space flag is left out, so that "100% sure" passes.
    static const std::regex conversion(R"(%[-+0#]*[0-9]*(\.[0-9]+)?(hh|h|ll|l|z)?[diuxXfFeEgGcs])");
    return std::regex_search(text.begin(), text.end(), conversion);
}

}  // namespace mirewood_test
