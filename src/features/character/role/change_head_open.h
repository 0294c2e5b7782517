#pragma once

#include <string>

namespace character {

/// Shows the dialog that changes the head picture.
void openChangeHead();
/// The phone's answer: a chosen photo's path goes to the open dialog and is dropped without one.
void changeHeadPhotoPicked(const std::string& path);

}  // namespace character
