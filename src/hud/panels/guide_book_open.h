#pragma once

/// Pushes the guide book.
void openGuideBook();
