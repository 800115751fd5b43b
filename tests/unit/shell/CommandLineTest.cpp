#include "shell/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

std::optional<int> Answer(std::vector<const char*> Arguments, std::string& Printed)
{
    std::ostringstream out;
    const auto exitCode = AnswerInfoOption(Arguments, out);
    Printed = out.str();
    return exitCode;
}

} // namespace

TEST(CommandLine, HelpAndVersionPrintAndEndTheProgram)
{
    std::string printed;
    EXPECT_EQ(Answer({"--version"}, printed), 0);
    EXPECT_EQ(printed, "vestra-promo " VP_VERSION "\n");
    EXPECT_EQ(Answer({"--help"}, printed), 0);
    EXPECT_EQ(printed.rfind("Usage: vestra-promo", 0), 0u) << printed;
    EXPECT_NE(printed.find("vestra-promo(1)"), std::string::npos);
    EXPECT_EQ(Answer({"stray", "--help", "--version"}, printed), 0) << "the first of the two counts";
    EXPECT_EQ(printed.rfind("Usage:", 0), 0u);
}

TEST(CommandLine, EveryOtherArgumentIsIgnored)
{
    std::string printed;
    for (const auto& arguments : std::vector<std::vector<const char*>>{{}, {"-h"}, {"--helpme"}, {"-version"}, {"file.bmp"}}) {
        EXPECT_EQ(Answer(arguments, printed), std::nullopt) << (arguments.empty() ? "(none)" : arguments[0]);
        EXPECT_EQ(printed, "");
    }
}
