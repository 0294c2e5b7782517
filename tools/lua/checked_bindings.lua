-- Hooks of the binding generator, run before it reads a package. Every generated binding pushes its objects, tests
-- its self and arguments, and takes them through the checked helpers of platform/engine/lua_bindings/lua_objects.h:
-- a node pushed into Lua is held while a script holds it, and a self or argument that is nil, of another type, or
-- no longer held raises a script error instead of reaching native code.

function get_push_function(t)
    return "MIREWOOD_LUA_PUSH(" .. t .. ")"
end

function get_is_function(t)
    return "MIREWOOD_LUA_IS(" .. t .. ")"
end

function get_to_function(t)
    return "MIREWOOD_LUA_TO(" .. t .. ")"
end
