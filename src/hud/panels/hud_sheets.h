#pragma once

// The sprite sheets that the HUD's panels and widgets draw their frames from; loaded once, kept for the run.
void loadHudSheets();
