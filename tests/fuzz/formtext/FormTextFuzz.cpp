// Feeds arbitrary text to formc's parser and, when it parses, through the binary stream and
// the printer and back: text -> stream -> text -> stream must give the same stream, so every
// value the printer writes reads back exactly. Inputs that start with a line break are read
// as a line-list file instead.
#include "platform/classes/ComponentStream.h"
#include "tools/formc/FormText.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <unistd.h>

namespace {

// Directives (@bitmap, @binary, @lines) read the files they name, relative to this folder,
// which holds a picture and a line list. A name could leave the folder only through a
// separator or a #code, so inputs with those never reach the parser.
const std::filesystem::path& AssetFolder()
{
    static const std::filesystem::path folder = [] {
        const auto path = std::filesystem::temp_directory_path() / ("formtext_fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "a.bmp", std::ios::binary) << "BM picture bytes";
        std::ofstream(path / "a.lines", std::ios::binary) << "''\n'  two '#180\n'it''s'\n";
        return path;
    }();
    return folder;
}

bool MayLeaveTheFolder(std::string_view Text)
{
    return Text.find_first_of("/\\#") != std::string_view::npos || Text.find("..") != std::string_view::npos;
}

bool NamesAFile(std::string_view Text)
{
    for (size_t at = Text.find('@'); at != std::string_view::npos; at = Text.find('@', at + 1)) {
        size_t i = at + 1;
        while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i])))
            ++i;
        std::string word;
        while (i < Text.size() && std::isalpha(static_cast<unsigned char>(Text[i])))
            word += char(std::tolower(static_cast<unsigned char>(Text[i++])));
        if (word.starts_with("bitmap") || word.starts_with("binary") || word.starts_with("lines"))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::string_view text(reinterpret_cast<const char*>(Data), Size);
    if (!text.empty() && text[0] == '\n') {
        try {
            const std::vector<std::string> lines = ParseLineList(text.substr(1), "fuzz.lines");
            // What the printer writes of each line reads back as the same line.
            std::string printed;
            for (const std::string& line : lines)
                printed += PrintStringLiteral(line) + "\n";
            if (ParseLineList(printed, "printed.lines") != lines)
                std::abort();
        } catch (const TextFormError&) {
        }
        return 0;
    }
    if (MayLeaveTheFolder(text) && NamesAFile(text))
        return 0;
    std::vector<uint8_t> stream;
    try {
        stream = WriteComponentStream(ParseFormText(text, "fuzz.dfm", AssetFolder()));
    } catch (const EReadError&) {
        return 0;  // not a form, or one the binary form cannot hold (a name of 256 bytes)
    }
    // From here on nothing may fail: what formc compiled it must print and read back.
    const ObjectRecord tree = ParseComponentStream(stream);
    const ObjectRecord again = ParseFormText(PrintFormText(tree), "printed.dfm", {});
    if (!(again == tree) || WriteComponentStream(again) != stream)
        std::abort();
    return 0;
}
