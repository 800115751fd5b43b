// The application title: the executable's file name as the original platform shows it, the
// text of the taskbar button and the caption of the program's error boxes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxApplicationTitle = 255;

// The file name after the last "\" or "/", cut before its first ".", every character after
// the first in lower case (code page 1252), at most 255 characters: MYSHOW.EXE gives Myshow,
// my.show.exe gives my. ExePath is 8-bit text, code page 1252.
std::string DeriveApplicationTitle(std::string_view ExePath);

// The title of this process, from the real path of its executable.
std::string ApplicationTitle();
