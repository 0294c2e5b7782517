#pragma once

/// Opens a new main menu, refused on the arena map.
void openMainMenu();
