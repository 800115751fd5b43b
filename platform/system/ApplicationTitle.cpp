#include "platform/system/ApplicationTitle.h"

#include "platform/classes/Cp1252.h"
#include "platform/system/SystemLog.h"

#include <QFile>
#include <QString>

#include <filesystem>
#include <system_error>

namespace {

// Lower case in code page 1252: ASCII, the Latin-1 capitals (but the multiplication sign),
// and the four capitals of the 0x80 block.
char LowerCp1252(char Byte)
{
    const auto c = static_cast<unsigned char>(Byte);
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char(c + 0x20);
    switch (c) {
    case 0x8A: return char(0x9A); // S caron
    case 0x8C: return char(0x9C); // OE
    case 0x8E: return char(0x9E); // Z caron
    case 0x9F: return char(0xFF); // Y diaeresis
    default: return Byte;
    }
}

} // namespace

std::string DeriveApplicationTitle(std::string_view ExePath)
{
    std::string_view name = ExePath;
    if (const size_t slash = name.find_last_of("\\/"); slash != std::string_view::npos)
        name.remove_prefix(slash + 1);
    if (const size_t dot = name.find('.'); dot != std::string_view::npos)
        name = name.substr(0, dot);
    name = name.substr(0, kMaxApplicationTitle);

    std::string title(name);
    for (size_t i = 1; i < title.size(); ++i)
        title[i] = LowerCp1252(title[i]);
    return title;
}

std::string ApplicationTitle()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        qCWarning(lcSystem, "the executable's path is unknown: %s", error.message().c_str());
        return {};
    }
    // The file name is in the system's encoding; the program's text is code page 1252.
    return DeriveApplicationTitle(Cp1252FromQString(QFile::decodeName(QByteArray::fromStdString(exe.native()))));
}
