/*
 * Checks which arguments are answered with a text instead of starting the show. The helper turns
 * the absence of a text into a marker string, so both outcomes compare as plain strings.
 */
#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Answer(std::vector<const char*> Arguments)
{
    const auto text = InfoOptionText(Arguments);
    return text ? std::string(*text) : "(runs the show)";
}

} // namespace

TEST(CommandLine, HelpAndVersionAreAnswered)
{
    EXPECT_EQ(Answer({"--version"}), "vestra-promo " VP_VERSION "\n");
    const std::string help = Answer({"--help"});
    EXPECT_EQ(help.rfind("Usage: vestra-promo", 0), 0u) << help;
    EXPECT_NE(help.find("vestra-promo(1)"), std::string::npos);
    EXPECT_EQ(Answer({"stray", "--help", "--version"}), help) << "the first of the two counts";
}

TEST(CommandLine, EveryOtherArgumentIsIgnored)
{
    // The near misses show that an option must match as a whole argument: neither a longer word
    // nor a single dash will do.
    for (const auto& arguments : std::vector<std::vector<const char*>>{{}, {"-h"}, {"--helpme"}, {"-version"}, {"file.bmp"}})
        EXPECT_EQ(Answer(arguments), "(runs the show)") << (arguments.empty() ? "(none)" : arguments[0]);
}
