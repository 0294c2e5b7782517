#pragma once

#include <functional>
#include <map>
#include <string>

// The text table: every visible text of the client is looked up by a numeric id in "data2/language_<code>.ini",
// loaded once at launch.

class XLanguageManager {
public:
    static XLanguageManager* Instance();

    /// Reads "data2/language_" + code + ".ini" through the search paths. Lines end only with CR LF (a lone LF stays
    /// inside its text); each is "id=text". Entries already held stay unless a line replaces them.
    void loadFile(const char* languageCode);
    /// Stores one line: the id is read as atoi reads it, the text is every byte after the first "=".
    void parseStr(const std::string& line);
    /// The text of the id, or one shared empty text for an id the table lacks (and the reporter hears of it).
    const std::string& getText(int id) const;

    /// Called with each id getText lacks; null (the default) stays silent. Tests fail on it.
    static void setMissingTextReporter(std::function<void(int id)> reporter);

    /// Empties the table (tests).
    void clear() { _texts.clear(); }

private:
    std::map<int, std::string> _texts;
};
