-- The login video: played from the app's assets; when it ends the scene behind it goes on.

local function finished()
    local layer = XVideoLogin:Instance()
    if layer ~= nil then
        layer:setVideoFinish()
    end
end

XJni:playVideoInAssets("video/login.mp4", finished, false, true, XAppConfigXml:Instance()._videoVolume)
