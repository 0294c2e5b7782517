#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "protocol/messages/family_country/m_faction_cabinet_change_toc.h"
#include "protocol/messages/family_country/m_faction_info_toc.h"
#include "protocol/messages/family_country/p_faction_info.h"

// The last country record the server sent: every country's state and cabinet (the officers and their jobs). It
// answers the screens' questions (own job, king's name, a job's title) and keeps the officers' job followers and
// avatars in the world in step with the cabinet. Main thread only.

/// Cabinet jobs; 1 is the king.
enum XFactionJob : int { kFactionKing = 1 };

/// What the country cache asks of the world (ObjectManager and the characters' avatars).
class XCountryWorld {
public:
    virtual ~XCountryWorld() = default;
    /// The own character's role id; 0 while there is none.
    virtual std::int32_t ownCharacterId() const { return 0; }
    /// The role ids of the other players' characters on the map.
    virtual std::vector<std::int32_t> otherCharacterIds() const { return {}; }
    /// Sets the avatar's officer job and marks its parts for rebuilding, when the character is on the map.
    virtual void setOfficerJob(std::int32_t /*roleId*/, int /*job*/) {}
    /// Creates the job's followers of a character at its tile and facing (createMyLocalPet for the own one,
    /// createLocalPet for others).
    virtual void createFollowers(std::int32_t /*roleId*/, int /*job*/) {}
    /// Removes a character's followers (for the own one: empties the own follower table).
    virtual void removeFollowers(std::int32_t /*roleId*/) {}
};

class XCountryCache {
public:
    static XCountryCache* Instance();

    XCountryCache(const XCountryCache&) = delete;
    XCountryCache& operator=(const XCountryCache&) = delete;
    virtual ~XCountryCache();

    void setWorld(XCountryWorld* world);

    void recv_faction_info(const boost::intrusive_ptr<proto::m_faction_info_toc>& message);
    /// Replaces one country's cabinet, adding and removing the followers of officers who come and go. Ignored
    /// while no record is held or for a country the record lacks.
    void recv_faction_cabinet_change(const proto::m_faction_cabinet_change_toc& message);
    /// Releases the record at log-out: the next role's officers are those of its own login's record.
    void clearData() { _record.reset(); }

    /// The king's title depends on the own country (11005309 + its id); every other job J is 11005311 + J.
    std::string getJobString(int job) const;
    /// The own country's king; "" without one or without a record.
    std::string getKingName() const;
    /// The own role's job in its country; 0 for none.
    int getMyJob() const;

    proto::m_faction_info_toc* record() const { return _record.get(); }
    /// The own country's record, or null.
    const proto::p_faction_info* ownCountry() const;

private:
    XCountryCache() = default;
    XCountryWorld& world() const;

    boost::intrusive_ptr<proto::m_faction_info_toc> _record;
    XCountryWorld* _world = nullptr;
};
