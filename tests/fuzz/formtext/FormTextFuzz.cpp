// Feeds arbitrary text to formc's parser and, when it parses, through the binary stream and
// the printer and back: text -> stream -> text -> stream must give the same stream, so every
// value the printer writes reads back exactly.
#include "platform/classes/ComponentStream.h"
#include "tools/formc/FormText.h"

#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {

// Directives that read files (@bitmap, @binary, @lines) would let the input name any file on
// the machine; those inputs are left out.
bool NamesAFile(std::string_view Text)
{
    for (size_t at = Text.find('@'); at != std::string_view::npos; at = Text.find('@', at + 1)) {
        size_t i = at + 1;
        while (i < Text.size() && std::isspace(static_cast<unsigned char>(Text[i])))
            ++i;
        std::string word;
        while (i < Text.size() && std::isalpha(static_cast<unsigned char>(Text[i])))
            word += char(std::tolower(static_cast<unsigned char>(Text[i++])));
        if (word == "bitmap" || word == "binary" || word == "lines")
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string_view text(reinterpret_cast<const char*>(Data), Size);
    if (NamesAFile(text))
        return 0;
    std::vector<uint8_t> stream;
    try {
        stream = WriteComponentStream(ParseFormText(text, "fuzz.dfm", {}));
    } catch (const EReadError&) {
        return 0;  // not a form, or one the binary form cannot hold (a name of 256 bytes)
    }
    // From here on nothing may fail: what formc compiled it must print and read back.
    const std::string printed = PrintFormText(ParseComponentStream(stream));
    if (WriteComponentStream(ParseFormText(printed, "printed.dfm", {})) != stream)
        std::abort();
    return 0;
}
