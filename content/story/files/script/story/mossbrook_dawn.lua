-- Dawn in Mossbrook, when the player first takes up the Elder's errand: a village boy runs in from the east gate
-- with news of boars in the reeds, and one is seen at the gate before it bolts. The first event enters story mode;
-- the last one clears everything up, and it is all that "skip" runs.

local BOY = 9101
local BOAR = 9102

StoryFun.play({
    {delay = 1.0, run = function()
        StoryFun.enter()
        local objects = ObjectManager:Instance()
        objects:createStorySprite(XSU_Npc, BOY, 2003, "Bo", 30, 13)
        objects:storySpriteMoveTo(BOY, 20, 12)
        -- The gate lies east and south of the square on screen, and the story's lines cover the foot of it: the view
        -- leans that way, so that the road from the gate shows above the lines.
        XWorld:Instance():cameraMoveBy(264, -300, 0.8)
    end},
    {delay = 3.0, run = function()
        ObjectManager:Instance():bubbleTalk(BOY, "Help!", 0)
        StoryFun.say("Bo", 2003, "Boars! They came up out of the reeds in the night and broke the ferry fence.")
    end},
    {delay = 3.0, run = function()
        StoryFun.say("", 0, "Slow down. Where are they now?")
    end},
    {delay = 3.0, run = function()
        local objects = ObjectManager:Instance()
        objects:createStorySprite(XSU_Monster, BOAR, 3001, "Wild Boar", 33, 14)
        objects:setStorySpriteDir(BOY, 6)
        XWorld:Instance():cameraMoveBy(176, -138, 0.6)
        StoryFun.line("Bo", 2003, "There! By the east gate!")
    end},
    {delay = 2.0, run = function()
        local objects = ObjectManager:Instance()
        objects:bubbleTalk(BOAR, "Snort!", 0)
        objects:storySpriteMoveTo(BOAR, 36, 14)
        XWorld:Instance():cameraShake(4, 0.3)
    end},
    {delay = 2.5, run = function()
        XWorld:Instance():cameraMoveBy(-176, 138, 0.6)
        StoryFun.say("Bo", 2003, "Elder Wen says you are to see Smith Hu before you go out there.")
    end},
    {delay = 0.5, run = function()
        StoryFun.leave({BOY, BOAR})
    end},
})
