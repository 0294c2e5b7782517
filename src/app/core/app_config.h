#pragma once

#include <optional>
#include <string>
#include <vector>

// The start-up configuration read from "app_config.xml" at launch: the update service's base addresses, the TTF
// font, the volumes, and the portraits and tips of the loading screens.

class XAppConfigXml {
public:
    static XAppConfigXml* Instance();

    /// Reads "app_config.xml" through the search paths; a missing or empty file changes nothing.
    void loadXml();
    /// Reads the document's text; false when it is not XML.
    bool loadText(const std::string& text);

    /// The base address at the index; an index past the end gives the first; empty when there is none.
    std::string updateUrl(std::size_t index) const;

    struct Bust {
        int id = 0;
        std::string name;
    };
    /// The portrait at the index with its name (empty when the name list is shorter); nothing past the end.
    std::optional<Bust> bust(std::size_t index) const;

    std::vector<std::string> _updateUrls;
    int _viewWidth = 0;
    int _viewHeight = 0;
    std::string _ttf;
    int _videoVolume = 0;
    int _musicVolume = 0;
    int _effectVolume = 0;
    std::vector<int> _bustIds;
    std::vector<std::string> _bustNames;
    float _tipShowTime = 0;
    float _tipChangeTime = 0;
    std::vector<std::string> _loginTips;
};
