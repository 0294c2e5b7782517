#pragma once

/// Pushes the world map.
void openWorldMap();
