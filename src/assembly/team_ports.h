#pragma once

// The social features' views of the world and the phone, installed at launch and removed at the end.

namespace assembly {

void installTeamPorts();
void removeTeamPorts();
/// The phone pages' host: the login record, the address book and SMS.
void installPhonePort();
void removePhonePort();

}  // namespace assembly
