#pragma once

// The mission enumerations, as the server and the mission table use them.

/// The kind of a mission; its colour in the texts follows from it.
enum XMissionType : int { XMT_Main = 1, XMT_Branch = 2, XMT_Group = 3 };

/// The state of a mission, and the mission sign over an NPC; XMS_None removes the sign.
enum XMissionStatus : int { XMS_None = -1, XMS_Accept = 1, XMS_Running = 2, XMS_HandIn = 3 };

/// The big group of a mission: 3..5 are family missions, 7..30 country missions.
enum XMissionBigGroupType : int { XMBG_First = 1, XMBG_FamilyFirst = 2, XMBG_Counted = 6, XMBG_CountryFirst = 7 };

/// Where the NPC of a step stands: in the capital of the role's own country, or in an enemy country.
enum XMissionRecvType : int { XMR_OwnCapital = 1, XMR_EnemyCountry = 2 };
