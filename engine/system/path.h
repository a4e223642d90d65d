// Data paths: the game names its files the Windows way ("Data\Sprites\menu.png"); this turns such a
// path into one the host can open. Header-only so that every engine module can use it.
#pragma once

#include <string>

// Returns path with every backslash turned into a forward slash; a null path gives "".
inline std::string QXSysHostPath(const char* path)
{
    std::string host = path ? path : "";
    for (char& c : host)
    {
        if (c == '\\')
            c = '/';
    }
    return host;
}
