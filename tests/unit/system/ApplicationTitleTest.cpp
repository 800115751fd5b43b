/*
 * Checks how an application title is derived from an executable's path, by a table of paths and
 * expected titles, and then that the running test program gets its own title that way.
 */
#include "platform/system/ApplicationTitle.h"

#include <gtest/gtest.h>

namespace {

// Name becomes part of the test's name, so it may hold letters, digits and underscores but no
// spaces or dashes.
struct TitleCase {
    const char* Name;
    std::string Path;
    std::string Title;
};

class DeriveTitle : public testing::TestWithParam<TitleCase> { };

TEST_P(DeriveTitle, FromExecutablePath)
{
    EXPECT_EQ(DeriveApplicationTitle(GetParam().Path), GetParam().Title);
}

// The folder goes before the cut at the first dot, or "C:\my.dir\Show.Exe" would lose its file
// name. The first character keeps its case and the rest is lowered.
INSTANTIATE_TEST_SUITE_P(Table, DeriveTitle, testing::Values(
    TitleCase{"upper_case_exe", "MYSHOW.EXE", "Myshow"},
    TitleCase{"cut_at_first_dot", "my.show.exe", "my"},
    TitleCase{"no_dot", "vestra-promo", "vestra-promo"},
    TitleCase{"windows_path", "C:\\path\\x.exe", "x"},
    TitleCase{"windows_path_with_dotted_folder", "C:\\my.dir\\Show.Exe", "Show"},
    TitleCase{"unix_path", "/usr/bin/vestra-promo", "vestra-promo"},
    TitleCase{"mixed_separators", "/opt/a\\B/PROMO", "Promo"},
    TitleCase{"first_keeps_lower_case", "show.exe", "show"},
    TitleCase{"leading_dot_gives_empty", "/home/u/.hidden", ""},
    TitleCase{"trailing_separator_gives_empty", "C:\\dir\\", ""},
    TitleCase{"empty", "", ""},
    // Code page 1252 capitals: A grave, S caron, OE, Y diaeresis; the multiplication sign stays.
    TitleCase{"cp1252_capitals", "\xC9\xC0\x8A\x8C\x9F\xD7.EXE", "\xC9\xE0\x9A\x9C\xFF\xD7"},
    TitleCase{"long_name_cut_at_255", "/x/A" + std::string(300, 'B') + ".exe", "A" + std::string(254, 'b')},
    TitleCase{"exactly_255_kept", std::string(255, 'Q'), "Q" + std::string(254, 'q')}),
    [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.Name); });

TEST(ApplicationTitle, ComesFromThisExecutable)
{
    // This depends on the test executable being called system_test.
    EXPECT_EQ(ApplicationTitle(), "system_test");
}

} // namespace
