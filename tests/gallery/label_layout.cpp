#include "gallery/label_layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/engine/clipping_node.h"
#include "platform/engine/sprite.h"
#include "support/node_finder.h"
#include "ui/clip_node.h"
#include "ui/control.h"
#include "ui/panel.h"
#include "world/core/world.h"

namespace mirewood_test {

namespace {

// A glyph's side bearing or a line's leading may touch a neighbour by a point or two without a reader noticing.
constexpr float kSlack = 3;

struct Shown {
    engine::Node* node;
    std::string text;
    engine::Rect box;
    std::optional<engine::Rect> clip;  // the area of the clipping control it scrolls in
    std::optional<engine::Rect> panel;
    std::size_t drawn = 0;  // its place in the drawing order
};

/// A panel as drawn: what it covers, and its place in the drawing order.
struct DrawnPanel {
    engine::Node* node;
    engine::Rect area;
    std::size_t drawn;
};

engine::Rect worldBox(const engine::Node& node) {
    return windowBox(node);
}

/// What a panel draws: its own box and the pictures that dress it (a bust beside a dialog, a plate above it).
engine::Rect panelArea(engine::Node& panel) {
    engine::Rect area = worldBox(panel);
    for (const auto& child : panel.getChildren()) {
        if (dynamic_cast<engine::Sprite*>(child.get()) && isShown(*child) && child->getContentSize().width > 0)
            area = area.unionWithRect(worldBox(*child));
    }
    return area;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.getMaxX(), b.getMaxX()) - std::max(a.getMinX(), b.getMinX());
    const float h = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
    return w > kSlack && h > kSlack;
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - kSlack && inner.getMaxX() <= outer.getMaxX() + kSlack &&
           inner.getMinY() >= outer.getMinY() - kSlack && inner.getMaxY() <= outer.getMaxY() + kSlack;
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || c == '\n'; });
}

bool isAncestor(const engine::Node* a, const engine::Node* b) {
    for (const engine::Node* n = b->getParent(); n; n = n->getParent())
        if (n == a) return true;
    return false;
}

std::string where(const engine::Rect& r) {
    return fmt::format("({:.0f},{:.0f} {:.0f}x{:.0f})", r.getMinX(), r.getMinY(), r.size.width, r.size.height);
}

bool contains(const engine::Rect& outer, const engine::Rect& inner) {
    return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
           inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

engine::Rect intersection(const engine::Rect& a, const engine::Rect& b) {
    const float x = std::max(a.getMinX(), b.getMinX());
    const float y = std::max(a.getMinY(), b.getMinY());
    return {x, y, std::max(0.0f, std::min(a.getMaxX(), b.getMaxX()) - x),
            std::max(0.0f, std::min(a.getMaxY(), b.getMaxY()) - y)};
}

/// A panel drawn after the label, not one that holds it, covers the area: the label is not seen there (a dialog
/// over the page it was opened from).
bool coveredFor(const Shown& label, const engine::Rect& area, const std::vector<DrawnPanel>& panels) {
    return std::any_of(panels.begin(), panels.end(), [&](const DrawnPanel& panel) {
        return panel.drawn > label.drawn && !isAncestor(panel.node, label.node) && contains(panel.area, area);
    });
}

}  // namespace

engine::Rect windowBox(const engine::Node& node) {
    return node.getNodeToWorldTransform().apply(engine::Rect({0, 0}, node.getContentSize()));
}

std::vector<std::string> labelLayoutProblems(engine::Node& root, engine::Size screen) {
    std::vector<Shown> labels;
    std::vector<DrawnPanel> panels;
    std::size_t order = 0;
    // The names over the map's units move with the camera, off the screen's edge and under the HUD.
    const engine::Node* map = XWorld::Instance()->rootNode();
    forEachNode(root, [&](engine::Node& node) {
        ++order;
        if (!isShown(node) || isAncestor(map, &node)) return;
        if (auto* panel = dynamic_cast<XPanel*>(&node); panel && panel->getContentSize().width > 0)
            panels.push_back({panel, panelArea(*panel), order});
        const auto text = textOf(node);
        if (!text || blank(*text)) return;
        Shown shown{&node, *text, worldBox(node), std::nullopt, std::nullopt, order};
        if (shown.box.size.width <= 0 || shown.box.size.height <= 0) return;
        for (engine::Node* p = node.getParent(); p; p = p->getParent()) {
            auto* control = dynamic_cast<XControl*>(p);
            if (!shown.clip && control && control->_isClipping) shown.clip = control->getGlobalBoundingBox();
            auto* clipping = dynamic_cast<engine::ClippingNode*>(p);
            if (!shown.clip && clipping && clipping->getStencil()) shown.clip = worldBox(*clipping->getStencil());
            auto* rect = dynamic_cast<XClipRect*>(p);
            if (!shown.clip && rect && !rect->clipRects().empty()) {
                engine::Rect area = p->getNodeToWorldTransform().apply(rect->clipRects().front());
                for (const auto& more : rect->clipRects())
                    area = area.unionWithRect(p->getNodeToWorldTransform().apply(more));
                shown.clip = area;
            }
            auto* panel = dynamic_cast<XPanel*>(p);
            if (!shown.panel && panel && panel->getContentSize().width > 0) shown.panel = panelArea(*panel);
        }
        // A row scrolled out of its list is not seen; one cut by the list's edge is the list's business.
        if (shown.clip && !overlap(shown.box, *shown.clip)) return;
        labels.push_back(std::move(shown));
    });

    std::vector<std::string> problems;
    const engine::Rect whole({0, 0}, screen);
    // What lies wholly under a dialog is not seen.
    labels.erase(std::remove_if(labels.begin(), labels.end(),
                                [&](const Shown& label) { return coveredFor(label, label.box, panels); }),
                 labels.end());
    for (const Shown& label : labels) {
        if (label.clip) continue;
        if (label.panel && !inside(label.box, *label.panel)) {
            problems.push_back(
                fmt::format("\"{}\" {} runs past its panel {}", label.text, where(label.box), where(*label.panel)));
        } else if (!inside(label.box, whole)) {
            problems.push_back(fmt::format("\"{}\" {} runs past the screen", label.text, where(label.box)));
        }
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const Shown& a = labels[i];
            const Shown& b = labels[j];
            if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) continue;
            // A text drawn twice in one place is its own shadow or outline.
            if (a.text == b.text && std::abs(a.box.getMidX() - b.box.getMidX()) <= kSlack &&
                std::abs(a.box.getMidY() - b.box.getMidY()) <= kSlack) {
                continue;
            }
            // Where the two meet under a dialog drawn over one of them, neither is seen.
            const engine::Rect meeting = intersection(a.box, b.box);
            if (coveredFor(a, meeting, panels) || coveredFor(b, meeting, panels)) continue;
            if (overlap(a.box, b.box)) {
                problems.push_back(
                    fmt::format("\"{}\" {} overlaps \"{}\" {}", a.text, where(a.box), b.text, where(b.box)));
            }
        }
    }
    return problems;
}

}  // namespace mirewood_test
