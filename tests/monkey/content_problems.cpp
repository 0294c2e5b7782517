/*
 * Gathers content problems from three global reporters into one set for as long as the object
 * lives. Each reporter turns its problem into a line of text, and the set drops repeats and keeps
 * the lines sorted for printing. A mutex guards the set, so reports may come from several threads.
 */
#include "monkey/content_problems.h"

#include <cstdio>
#include <string_view>

#include "platform/engine/texture.h"
#include "ui/language_manager.h"
#include "ui/text_format.h"

namespace mirewood_test {

ContentProblems::ContentProblems() {
    engine::setMissingAssetReporter(
        [this](engine::AssetKind, const std::string& name) { add("missing picture, sound or font: " + name); });
    XLanguageManager::setMissingTextReporter([this](int id) { add("missing text id " + std::to_string(id)); });
    setFormatMismatchReporter([this](std::string_view format, std::string_view problem) {
        add("the format \"" + std::string(format) + "\" doesn't fit its arguments: " + std::string(problem));
    });
}

ContentProblems::~ContentProblems() {
    // The reporters capture this object, so they must be gone before it is.
    engine::setMissingAssetReporter(nullptr);
    XLanguageManager::setMissingTextReporter(nullptr);
    setFormatMismatchReporter(nullptr);
}

void ContentProblems::print() const {
    std::lock_guard lock(_mutex);
    for (const auto& problem : _seen) std::printf("came upon: %s\n", problem.c_str());
}

void ContentProblems::add(std::string problem) {
    std::lock_guard lock(_mutex);
    _seen.insert(std::move(problem));
}

}  // namespace mirewood_test
