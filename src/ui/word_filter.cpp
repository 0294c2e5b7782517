/*
 * Keeps a list of forbidden words and searches texts for them byte by byte, either to refuse the
 * text or to mask the words. Until loadFile or setWords has filled the list, every text passes
 * unchanged.
 */
#include "ui/word_filter.h"

#include "foundation/string_utils.h"
#include "platform/engine/files/file_utils.h"

XWordfilterManager* XWordfilterManager::Instance() {
    static XWordfilterManager instance;
    return &instance;
}

void XWordfilterManager::loadFile() {
    _words.clear();
    const std::string text = engine::FileUtils::Instance()->getStringFromFile("data2/word_filter.txt");
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) _words.push_back(text.substr(start, end - start));
        // A last line without CR LF puts `start` beyond the size, which ends the loop.
        start = end + 2;
    }
}

bool XWordfilterManager::checkWordAllow(const std::string& text) const {
    for (const auto& word : _words) {
        if (!word.empty() && text.find(word) != std::string::npos) return false;
    }
    return true;
}

// The words are masked in list order, each in the text that the earlier ones have left.
bool XWordfilterManager::checkWordAllowAndReplace(std::string& text) const {
    for (const auto& word : _words) {
        if (word.empty() || text.find(word) == std::string::npos) continue;
        // Rounds up: a word of 6 bytes gives two asterisks, one of 7 gives three.
        const std::string mask((word.size() + 2) / 3, '*');
        // Only a single "*" fits in its own mask, since any longer word gets a mask shorter than
        // itself.
        if (mask.find(word) != std::string::npos) {
            // A word made of asterisks would be found again in its own mask: mask each occurrence once, left to
            // right, so that the pass ends.
            std::string out;
            std::size_t pos = 0;
            for (std::size_t hit; (hit = text.find(word, pos)) != std::string::npos; pos = hit + word.size()) {
                out.append(text, pos, hit - pos).append(mask);
            }
            text = out.append(text, pos, std::string::npos);
            continue;
        }
        replace_string(text, word, mask);
    }
    return true;
}
