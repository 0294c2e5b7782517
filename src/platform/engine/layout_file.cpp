/*
 * Turns layout text into a tree of sprites under one root node. The header line decides whether
 * there is a layout at all; after it, each line is parsed on its own, so a bad one costs only
 * itself. loadLayout() fetches the text and leaves the parsing to readLayout().
 */
#include "platform/engine/layout_file.h"

#include <sstream>

#include "platform/engine/files/file_utils.h"
#include "platform/engine/sprite.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "mirewood-layout 1";

Sprite* element(Node* root, const std::string& name, const std::string& file, float x, float y) {
    auto* sprite = Sprite::create(file);
    sprite->setName(name);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition({x, y});
    root->addChild(sprite);
    return sprite;
}

}  // namespace

Node* readLayout(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::string line;
    if (!std::getline(in, line)) return nullptr;
    // The header is compared exactly, so the carriage return of a CRLF file must go first. Later
    // lines are split at white space, which drops it anyway.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kHeader) return nullptr;
    auto* root = Node::create();
    root->setAnchorPoint({0, 0});
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        if (kind == "size") {
            float w = 0, h = 0;
            // Both numbers must read and be non-negative: "size 640 -1" leaves the size as it was,
            // and a later good line replaces an earlier one.
            if (words >> w >> h && w >= 0 && h >= 0) root->setContentSize({w, h});
        } else if (kind == "picture") {
            std::string name, file;
            float x = 0, y = 0;
            if (words >> name >> file >> x >> y) element(root, name, file, x, y);
        } else if (kind == "button") {
            std::string name, normal, pressed;
            float x = 0, y = 0;
            if (!(words >> name >> normal >> pressed >> x >> y)) continue;
            auto* button = element(root, name, normal, x, y);
            auto* down = Sprite::create(pressed);
            down->setName("pressed");
            down->setAnchorPoint({0, 0});
            down->setVisible(false);
            // As a child of the button's sprite, the pressed picture moves with it.
            button->addChild(down);
        }
    }
    return root;
}

Node* loadLayout(const std::string& file) {
    auto* files = FileUtils::Instance();
    if (!files->isFileExist(file)) return nullptr;
    return readLayout(files->getStringFromFile(file));
}

}  // namespace engine
