#pragma once

#include <map>
#include <string>
#include <vector>

// Buffs ("xmllib/buff.xml": texts, icon and the effect drawn while they last), gather-point kinds
// ("xmllib/collect.xml") and the pet table that no file fills.

namespace data {

struct XBuffData {
    int id = 0;
    std::string name;
    std::string desc;
    std::string icon;
    std::string plist;  // empty: no effect, and the effect fields stay 0
    int scale = 0;
    int offy = 0;
    int frame_time = 0;
    bool is_rotation = false;
    bool behind_sprite = false;
};

class XBuffXml {
public:
    static XBuffXml* Instance() {
        static XBuffXml table;
        return &table;
    }
    void loadXml();
    const XBuffData* getBuff(int id) const;
    const std::map<int, XBuffData>& all() const { return _buffs; }

private:
    std::map<int, XBuffData> _buffs;
};

struct XCollectData {
    int type_id = 0;
    int plist = 0;
    int type = 0;
    std::vector<int> map_id;  // by the own country's position, 0 none to 3
    std::string name;

    /// The map where this kind stands for a role of that country; 0 none.
    int mapFor(int country) const;
};

class XCollectXml {
public:
    static XCollectXml* Instance() {
        static XCollectXml table;
        return &table;
    }
    void loadXml();
    const XCollectData* GetCollect(int type_id) const;
    const std::map<int, XCollectData>& all() const { return _collects; }

private:
    std::map<int, XCollectData> _collects;
};

struct PetConfigData {
    int id = 0;
    int skin = 0;  // what the pet unit copies into its skin
};

/// Consulted by the pet units; nothing fills it.
class PetConfig {
public:
    static PetConfig* Instance() {
        static PetConfig table;
        return &table;
    }
    /// Reads nothing.
    void loadXml() {}
    const PetConfigData* GetPetConfigData(int id) const;

private:
    std::map<int, PetConfigData> _pets;
};

}  // namespace data
