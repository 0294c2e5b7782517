-- The category video: played from the app's assets; when it ends the scene behind it goes on.

local function finished()
    local layer = XVideoCategory:Instance()
    if layer ~= nil then
        layer:setVideoFinish()
    end
end

XJni:playVideoInAssets("video/category.mp4", finished, false, true, XAppConfigXml:Instance()._videoVolume)
