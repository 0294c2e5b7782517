#pragma once

namespace character {

/// Shows the dialog that changes the head picture.
void openChangeHead();

}  // namespace character
