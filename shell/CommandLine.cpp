/*
 * Compares each argument in turn with two exact spellings and answers with a static text, so the
 * returned view stays valid for the whole run.
 */
#include "shell/CommandLine.h"

namespace {

constexpr std::string_view kHelp =
    "Usage: vestra-promo [--help | --version]\n"
    "\n"
    "Shows the Vestra-Tools promotional window: a banner picture with two scrolling bands of\n"
    "3D text, looping background music and a 165-second cycle that plays a cue sound and\n"
    "swaps the picture. Its media are read from the current folder:\n"
    "  _.mp3                                  the music, looped from start-up\n"
    "  2pip.wav                               the cue at second 119 of each cycle\n"
    "  vestra_pallete_orlim9.bmp              the picture from second 119\n"
    "  vestra_Flyer_Blue_Green_worldLOGO.bmp  the picture from second 130\n"
    "Other arguments are ignored. See vestra-promo(1).\n";

// VP_VERSION must be a string literal macro, as it is joined to its neighbours at compile time.
constexpr std::string_view kVersion = "vestra-promo " VP_VERSION "\n";

} // namespace

std::optional<std::string_view> InfoOptionText(std::span<const char* const> Arguments)
{
    // The first match wins: "--version --help" gives the version text, and "--help=x" matches
    // neither.
    for (const char* argument : Arguments) {
        const std::string_view option = argument;
        if (option == "--help")
            return kHelp;
        if (option == "--version")
            return kVersion;
    }
    return std::nullopt;
}
