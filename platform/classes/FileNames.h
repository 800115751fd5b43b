// The program names files as Windows does (".\2pip.wav"); the system opens them with "/".
#pragma once

#include <string>
#include <string_view>

// Every "\" becomes a path separator. Messages keep the name exactly as the program gave it.
inline std::string NativeFileName(std::string_view Name)
{
    std::string result(Name);
    for (char& c : result)
        if (c == '\\')
            c = '/';
    return result;
}
