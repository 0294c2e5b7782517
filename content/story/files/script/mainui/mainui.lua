-- The HUD's widgets come back after a page, a story or a map entry. Nothing else shows them again, and this runs
-- each time, so it only sets visibility. Of the two buttons that share a place, the exit button shows on the maps
-- one leaves by it (kinds 1 to 7 and 9), the role display button on all others.

local hud = XMainUI:Instance()
if hud == nil then
    return
end

local world = XWorld:Instance()
local kind = XM_UNDEFINE
if world ~= nil then
    kind = world._mapType
end
local exitMap = (kind >= XM_JHLL and kind <= XM_ZBFB) or kind == XM_JJC

local function show(widget, visible)
    if widget ~= nil then
        widget:setVisible(visible)
    end
end

show(hud._roleHeadLayer, true)
show(hud._taskInfoLayer, true)
show(hud._shortcutLayer, true)
show(hud._iconLinksLayer, true)
-- The icon row covers the corner of the map-name plate; the name comes as the banner that fades instead.
show(hud._spriteMapName, false)
show(hud._buttonHook, true)
show(hud._buttonTeam, true)
show(hud._buttonFriend, true)
show(hud._buttonVoice, true)
show(hud._buttonBigFace, true)
show(hud._buttonExit, exitMap)
show(hud._buttonRoleHide, not exitMap)
show(hud._buttonDropDown, kind == XM_DG)
