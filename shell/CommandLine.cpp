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

} // namespace

std::optional<int> AnswerInfoOption(std::span<const char* const> Arguments, std::ostream& Out)
{
    for (const char* argument : Arguments) {
        const std::string_view option = argument;
        if (option == "--help") {
            Out << kHelp;
            return 0;
        }
        if (option == "--version") {
            Out << "vestra-promo " VP_VERSION "\n";
            return 0;
        }
    }
    return std::nullopt;
}
