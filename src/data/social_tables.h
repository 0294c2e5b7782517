/*
 * Declares plain record structs, whose numbers default to zero, and a table class for each file.
 * Each class is reached through Instance(), holds its records by value in an ordered map and
 * declares loadXml to bring them in. all() lends the live map and the get functions return const
 * pointers, so callers read shared records without owning or changing them.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_reader.h"

// The social screens' tables: flowers ("xmllib/flower.xml"), animated chat faces ("xmllib/talkface.xml"), the
// rewards of the phone-binding and invitation pages ("xmllib/friendpush_receive_reward.xml",
// "xmllib/friendpush_invite_reward.xml", "xmllib/friendpush_bind_reward.xml") and the team goals
// ("xmllib/teammubiao.xml").

namespace data {

struct XFlowerData {
    int type = 0;
    int add_self_charm = 0;
    int add_target_charm = 0;
    int item_type_id = 0;
    std::string name;
};

class XFlowerXml {
public:
    // C++ lets just one thread build the static, on the first call, but nothing here locks the
    // map, so a load must not overlap with reads from another thread.
    static XFlowerXml* Instance() {
        static XFlowerXml table;
        return &table;
    }
    void loadXml();
    const XFlowerData* getFlowerData(int type) const;
    const XFlowerData* getFlowerDataByItemTypeID(int item_type_id) const;
    const std::map<int, XFlowerData>& all() const { return _flowers; }

private:
    std::map<int, XFlowerData> _flowers;
};

struct XFaceData {
    int time = 0;  // frame delay
    std::string name;
};

class XTalkFaceXml {
public:
    static XTalkFaceXml* Instance() {
        static XTalkFaceXml table;
        return &table;
    }
    void loadXml();
    const XFaceData* getData(std::string name) const;
    const std::map<std::string, XFaceData>& all() const { return _faces; }

private:
    // Keys compare as std::string does, so names that differ only in case are separate entries.
    std::map<std::string, XFaceData> _faces;
};

using XReceiveReward = XRewardEntry;
using XInviteReward = XRewardEntry;
using XBindReward = XRewardEntry;

struct XReceiveData {
    int id = 0;
    int level = 0;
    std::string desc;
    // The receive, invite and bind reward names are aliases of one struct, so code written for one
    // list takes the others too.
    std::vector<XReceiveReward> reward;
};

struct XInviteData {
    int id = 0;
    int pross = 0;  // invitations needed
    std::string desc;
    std::vector<XInviteReward> reward;
};

struct XBindData {
    int id = 0;
    int level = 0;
    std::string desc;
    std::vector<XBindReward> reward;
};

class XFriendPushReceiveXml {
public:
    static XFriendPushReceiveXml* Instance() {
        static XFriendPushReceiveXml table;
        return &table;
    }
    virtual ~XFriendPushReceiveXml() = default;
    void loadXml();
    // Destroys the records, so pointers and iterators into the map must not be used afterwards; a
    // reference from all() stays valid and sees an empty map.
    void clearXml() { _rewards.clear(); }
    const XReceiveData* getReceiveDatabyId(int id) const;
    const std::map<int, XReceiveData>& all() const { return _rewards; }

private:
    std::map<int, XReceiveData> _rewards;
};

class XFriendPushInviteXml {
public:
    static XFriendPushInviteXml* Instance() {
        static XFriendPushInviteXml table;
        return &table;
    }
    virtual ~XFriendPushInviteXml() = default;
    void loadXml();
    void clearXml() { _rewards.clear(); }
    const XInviteData* getInviteDatabyId(int id) const;
    const std::map<int, XInviteData>& all() const { return _rewards; }

private:
    std::map<int, XInviteData> _rewards;
};

class XFriendPushBindXml {
public:
    static XFriendPushBindXml* Instance() {
        static XFriendPushBindXml table;
        return &table;
    }
    virtual ~XFriendPushBindXml() = default;
    void loadXml();
    void clearXml() { _rewards.clear(); }
    const XBindData* getBindDatabyId(int id) const;
    const std::map<int, XBindData>& all() const { return _rewards; }

private:
    std::map<int, XBindData> _rewards;
};

struct XTeamMubiaoData {
    int type = 0;
    std::string name;
};

class XTeamMubiaoXml {
public:
    static XTeamMubiaoXml* Instance() {
        static XTeamMubiaoXml table;
        return &table;
    }
    void loadXml();
    const XTeamMubiaoData* getData(int type) const;
    /// The goal types in file order, duplicates included.
    std::vector<int> getAllID() const { return _types; }

private:
    std::map<int, XTeamMubiaoData> _goals;
    // Kept beside the map because a map has one record per key, in key order: file types 3, 1, 3
    // stay three entries here, while a map keyed by type gives 1, 3.
    std::vector<int> _types;
};

}  // namespace data
