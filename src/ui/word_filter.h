#pragma once

#include <string>
#include <vector>

// The forbidden words of "data2/word_filter.txt": names that hold one are refused, texts sent to other players have
// them masked with asterisks.

class XWordfilterManager {
public:
    static XWordfilterManager* Instance();

    /// Empties the list and reads the file: one word per CR LF line, empty lines skipped, bytes kept as they are.
    void loadFile();
    /// False when any forbidden word occurs in the text, as bytes.
    bool checkWordAllow(const std::string& text) const;
    /// Masks every forbidden word with one "*" per started group of three bytes; always true.
    bool checkWordAllowAndReplace(std::string& text) const;

    void setWords(std::vector<std::string> words) { _words = std::move(words); }
    const std::vector<std::string>& words() const { return _words; }

private:
    std::vector<std::string> _words;
};
