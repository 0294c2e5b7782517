#pragma once

#include <string>

// What the country screens ask of the game above them: running a command link (a walk to a country's NPC) and the
// help panel. The game fills it at launch; until then, and in tests, a default runs no link and shows no help.

namespace country {

class CountryHost {
public:
    virtual ~CountryHost() = default;
    /// Runs a command link as the world runs links ("event:...").
    virtual void runLink(const std::string& /*link*/) {}
    virtual void openHelp(int /*id*/) {}
};

/// The host in use.
CountryHost& countryHost();
/// Installs a host that outlives its use; nullptr restores the default.
void setCountryHost(CountryHost* host);

}  // namespace country
