-- What the story scripts share. Definitions only: loading this file changes nothing on the screen.

StoryFun = {}

-- Story mode begins: the HUD hides, the story layer shows its talk box.
function StoryFun.enter()
    local hud = XMainUI:Instance()
    if hud ~= nil then
        hud:setStoryMode(true)
    end
    local story = XStoryLayer:Instance()
    if story ~= nil then
        story:showStoryPanel(true)
    end
end

-- Story mode ends: the actors go, the talk box hides and the HUD comes back.
function StoryFun.leave(actors)
    local objects = ObjectManager:Instance()
    for _, id in ipairs(actors or {}) do
        objects:removeStorySprite(id)
    end
    local story = XStoryLayer:Instance()
    if story ~= nil then
        story:showStoryPanel(false)
    end
    local hud = XMainUI:Instance()
    if hud ~= nil then
        hud:setStoryMode(false)
    end
end

-- A line typed out; an empty name with bust 0 is the player.
function StoryFun.say(name, bust, text)
    local story = XStoryLayer:Instance()
    if story ~= nil then
        story:spritePearlTalk(name, bust, text)
    end
end

-- A line shown at once.
function StoryFun.line(name, bust, text)
    local story = XStoryLayer:Instance()
    if story ~= nil then
        story:spriteBustTalk(name, bust, text)
    end
end

-- A story built from a list of events, each {delay = seconds after it, run = function}: defines the three
-- functions that the story layer calls.
function StoryFun.play(events)
    eventsAmount = function()
        return #events
    end
    eventDelayTime = function(index)
        return events[index].delay
    end
    parseEvent = function(index)
        events[index].run()
    end
end
