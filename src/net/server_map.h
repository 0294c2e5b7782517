#pragma once

#include <map>
#include <string>

// The module and method ids of the client-to-server messages, read from "data2/server_map.xml" at each login. The
// ids are the game server's; the client only looks them up by method name when it frames a message.

class ServerMapConfig {
public:
    struct Method {
        std::string m_method_name;
        int m_method_id = 0;
        std::string m_module_name;
        int m_module_id = 0;
        std::string m_package_name;
    };

    /// Reloads both tables; a file that can't be read leaves them as they were.
    static void init();
    /// The method stored under that exact (lower-case) name, or the empty method.
    static Method getMethodByName(const std::string& name);
    static Method getMethodByID(int id);

    /// Reads the tables from the text of a file; exposed so that tests and tools need no search paths.
    static void load(const std::string& xml);

    static std::map<int, Method> s_MethodIDMap;
    static std::map<std::string, Method> s_MethodMap;
};
