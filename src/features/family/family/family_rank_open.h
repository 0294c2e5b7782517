#pragma once

namespace family {

/// Pushes the ranking of the families.
void openFamilyRank();

}  // namespace family
