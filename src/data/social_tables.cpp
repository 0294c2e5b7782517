/*
 * Loads the flowers, chat faces, three friend push reward tables and team goals, each into its own
 * map. Most of the work is describing a row and choosing its key; lookups then go by that key,
 * with one scan for flowers by item type. The team goals also keep a list of their types, so they
 * are filled record by record.
 */
#include "data/social_tables.h"

namespace data {

void XFlowerXml::loadXml() {
    loadMap(
        _flowers, {"flower.xml", "flower"},
        [](const XmlRow& row) {
            return XFlowerData{row.integer("type"), row.integer("add_self_charm"), row.integer("add_target_charm"),
                               row.integer("item_type_id"), row.text("name")};
        },
        &XFlowerData::type);
}

const XFlowerData* XFlowerXml::getFlowerData(int type) const {
    return findIn(_flowers, type);
}

// The map is keyed by type, so this lookup tests the flowers in turn. If two share an item type,
// the one with the lower type is returned.
const XFlowerData* XFlowerXml::getFlowerDataByItemTypeID(int item_type_id) const {
    return firstWhere(_flowers, [&](const XFlowerData& flower) { return flower.item_type_id == item_type_id; });
}

void XTalkFaceXml::loadXml() {
    loadMap(
        _faces, {"talkface.xml", "talkface"},
        [](const XmlRow& row) {
            // The faces are keyed by text, the name, unlike the other tables here, so getData
            // needs the exact spelling.
            return XFaceData{row.integer("time"), row.text("name")};
        },
        &XFaceData::name);
}

const XFaceData* XTalkFaceXml::getData(std::string name) const {
    return findIn(_faces, name);
}

void XFriendPushReceiveXml::loadXml() {
    loadMap(
        _rewards, {"friendpush_receive_reward.xml", "receive"},
        [](const XmlRow& row) {
            return XReceiveData{row.integer("id"), row.integer("level"), row.text("desc"), row.rewards("reward")};
        },
        &XReceiveData::id);
}

const XReceiveData* XFriendPushReceiveXml::getReceiveDatabyId(int id) const {
    return findIn(_rewards, id);
}

void XFriendPushInviteXml::loadXml() {
    loadMap(
        _rewards, {"friendpush_invite_reward.xml", "invite"},
        [](const XmlRow& row) {
            // Here the second number is pross, where the receive and bind records have a level;
            // the reward list is read the same way in all three.
            return XInviteData{row.integer("id"), row.integer("pross"), row.text("desc"), row.rewards("reward")};
        },
        &XInviteData::id);
}

const XInviteData* XFriendPushInviteXml::getInviteDatabyId(int id) const {
    return findIn(_rewards, id);
}

void XFriendPushBindXml::loadXml() {
    loadMap(
        _rewards, {"friendpush_bind_reward.xml", "bind"},
        [](const XmlRow& row) {
            return XBindData{row.integer("id"), row.integer("level"), row.text("desc"), row.rewards("reward")};
        },
        &XBindData::id);
}

const XBindData* XFriendPushBindXml::getBindDatabyId(int id) const {
    return findIn(_rewards, id);
}

void XTeamMubiaoXml::loadXml() {
    // The goal file names its records like the flower file.
    readRecords(
        {"teammubiao.xml", "flower"},
        [this] {
            // Both are emptied before the records come in, so that a second load doesn't add the
            // types again.
            _goals.clear();
            _types.clear();
        },
        [this](const XmlRow& row) {
            XTeamMubiaoData goal{row.integer("type"), row.text("name")};
            // The list keeps the order of the file while the map sorts: types 3, 1, 2 stay so
            // here, but _goals runs 1, 2, 3.
            _types.push_back(goal.type);
            // A repeated type keeps its first goal in the map. The key is still readable beside
            // std::move, which moves nothing by itself.
            _goals.try_emplace(goal.type, std::move(goal));
        });
}

const XTeamMubiaoData* XTeamMubiaoXml::getData(int type) const {
    return findIn(_goals, type);
}

}  // namespace data
