/*
 * Fills a map from ids to texts out of a file and answers lookups from it. The mutex guards the
 * reporter only, not the map, so loading must not overlap with lookups on another thread.
 */
#include "ui/language_manager.h"

#include <cstdlib>
#include <mutex>

#include "platform/engine/files/file_utils.h"

namespace {

struct MissingTextReporter {
    std::mutex mutex;
    std::function<void(int)> report;
};

MissingTextReporter& missingTextReporter() {
    static MissingTextReporter reporter;
    return reporter;
}

}  // namespace

void XLanguageManager::setMissingTextReporter(std::function<void(int id)> reporter) {
    auto& r = missingTextReporter();
    std::lock_guard lock(r.mutex);
    r.report = std::move(reporter);
}

XLanguageManager* XLanguageManager::Instance() {
    static XLanguageManager instance;
    return &instance;
}

void XLanguageManager::loadFile(const char* languageCode) {
    const std::string name = std::string("data2/language_") + (languageCode ? languageCode : "") + ".ini";
    const std::string text = engine::FileUtils::Instance()->getStringFromFile(name);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parseStr(text.substr(start, end - start));
        // After a last line without CR LF this passes the end of the text, which ends the loop.
        start = end + 2;
    }
}

void XLanguageManager::parseStr(const std::string& line) {
    // The first "=" divides the line: "5=a=b" stores "a=b" under 5. A line without one is skipped.
    const std::size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) return;
    // atoi's reading of the id, without its undefined behaviour on overflow.
    const std::string head = line.substr(0, eq);
    const long long id = std::strtoll(head.c_str(), nullptr, 10);
    _texts[static_cast<int>(id)] = line.substr(eq + 1);
}

const std::string& XLanguageManager::getText(int id) const {
    // Static because a reference to it is returned.
    static const std::string empty;
    const auto found = _texts.find(id);
    if (found != _texts.end()) return found->second;
    std::function<void(int)> report;
    {
        auto& r = missingTextReporter();
        std::lock_guard lock(r.mutex);
        // Copied under the lock and called after it is released, so that a reporter may itself
        // call getText() or set another reporter without a deadlock.
        report = r.report;
    }
    if (report) report(id);
    return empty;
}
