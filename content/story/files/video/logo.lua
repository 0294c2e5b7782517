-- The logo video: played from the app's assets; when it ends the scene behind it goes on.

local function finished()
    local layer = XVideoLogo:Instance()
    if layer ~= nil then
        layer:setVideoFinish()
    end
end

XJni:playVideoInAssets("video/logo.mp4", finished, false, true, XAppConfigXml:Instance()._videoVolume)
