// Feeds arbitrary bytes to the component stream parser and, when they parse, through the
// text form and back: nothing may crash, and what prints must read back to the same stream.
#include "platform/classes/ComponentStream.h"
#include "tools/formc/FormText.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    ObjectRecord tree;
    try {
        tree = ParseComponentStream(std::span<const uint8_t>(Data, Size));
    } catch (const EReadError&) {
        return 0;
    }
    std::string text;
    try {
        text = PrintFormText(tree);
    } catch (const EReadError&) {
        return 0;  // a tree the text form cannot express (an odd flag, an unnamed set member)
    }
    const ObjectRecord again = ParseFormText(text, "fuzz.dfm", {});
    if (!(again == tree) || WriteComponentStream(again) != WriteComponentStream(tree))
        std::abort();
    return 0;
}
