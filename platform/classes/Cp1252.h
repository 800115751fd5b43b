// Conversions between the program's 8-bit text (Windows code page 1252) and Qt's UTF-16.
#pragma once

#include <QString>
#include <string>
#include <string_view>

QString QStringFromCp1252(std::string_view Text);

// Characters that code page 1252 cannot hold become '?', as the system's own conversion does.
std::string Cp1252FromQString(const QString& Text);
