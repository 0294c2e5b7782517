#pragma once

#include "features/family/country/country_cache.h"
#include "features/family/country/country_host.h"

// The country's view of the world: the officers on the map, their avatars' job and their followers, the command
// links of the country screens and their help panel.

namespace assembly {

class CountryPort : public country::CountryHost, public XCountryWorld {
public:
    void runLink(const std::string& link) override;
    void openHelp(int id) override;

    std::int32_t ownCharacterId() const override;
    std::vector<std::int32_t> otherCharacterIds() const override;
    void setOfficerJob(std::int32_t roleId, int job) override;
    void createFollowers(std::int32_t roleId, int job) override;
    void removeFollowers(std::int32_t roleId) override;
};

}  // namespace assembly
