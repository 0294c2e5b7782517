#pragma once

/// Shows the "?" pop-up with the entry `helpId` of the help table.
void openHelpPanel(int helpId);
