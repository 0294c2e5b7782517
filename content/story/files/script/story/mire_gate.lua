-- The keeper of the Mire Gate meets the player. The first event enters story mode; the last one clears everything
-- up, and it is all that "skip" runs.

local KEEPER = 9001

StoryFun.play({
    {delay = 1.0, run = function()
        StoryFun.enter()
        ObjectManager:Instance():createStorySprite(XSU_Npc, KEEPER, 2001, "Gatekeeper", 0, 0)
        ObjectManager:Instance():setStorySpriteAction(KEEPER, A_STAND)
        XWorld:Instance():cameraMoveBy(0, 40, 0.5)
    end},
    {delay = 3.0, run = function()
        ObjectManager:Instance():bubbleTalk(KEEPER, "Halt!", 0)
        StoryFun.say("Gatekeeper", 2, "The mist is rising again. Few walk this road at dusk.")
    end},
    {delay = 3.0, run = function()
        StoryFun.say("", 0, "I was sent to find the old ferryman.")
    end},
    {delay = 3.0, run = function()
        XWorld:Instance():cameraShake(6, 0.4)
        StoryFun.line("Gatekeeper", 2, "Then hurry. Things walk in the mist. Keep to the lanterns.")
    end},
    {delay = 0.5, run = function()
        StoryFun.leave({KEEPER})
    end},
})
