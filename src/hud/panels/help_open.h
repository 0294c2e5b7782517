#pragma once

/// Shows the "?" pop-up with the entry `helpId` of the help table.
void openHelpPanel(int helpId);
/// Shows the pop-up of the server level, which it asks the server for.
void openServerLevelHelp();
