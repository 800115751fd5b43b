#include "tools/formc/FormText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

std::string ErrorOf(const std::string& Text)
{
    try {
        ParseFormText(Text, "f.dfm", {});
    } catch (const TextFormError& error) {
        return error.Message();
    }
    return "no error";
}

} // namespace

TEST(FormText, ErrorsNameFileAndLine)
{
    EXPECT_EQ(ErrorOf("object A: TA\n  X = [a b]\nend\n"), "f.dfm:2: ',' expected");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = 'open\nend\n"), "f.dfm:2: unterminated string");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = {0G}\nend\n"), "f.dfm:2: invalid hex digit 'G'");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = 1\n"), "f.dfm:3: property name or 'end' expected");
    EXPECT_EQ(ErrorOf("thing A: TA\nend\n"), "f.dfm:1: 'object' expected");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = @nothing 1\nend\n"), "f.dfm:2: unknown directive @nothing");
    EXPECT_EQ(ErrorOf("object A: TA\nend\nobject B: TB\nend\n"), "f.dfm:3: end of file expected after the root object");
}

TEST(FormText, LineListsKeepEverySpace)
{
    const auto lines = ParseLineList("''\n'   '\n'  .'#180' *  '\n'it''s'\n", "l.lines");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "   ");
    EXPECT_EQ(lines[2], "  .\xB4 *  ");
    EXPECT_EQ(lines[3], "it's");
}

TEST(FormText, MalformedLineListsAreRefused)
{
    struct Row { const char* Text; const char* Message; } rows[] = {
        {"'a'\n'b'", "l.lines:2: the last line needs its line break"},
        {"'a'\n\n", "l.lines:2: a string literal expected"},
        {"'a' 'b'\n", "l.lines:1: one string literal per line"},
        {"plain\n", "l.lines:1: a string literal expected"},
    };
    for (const Row& row : rows) {
        try {
            ParseLineList(row.Text, "l.lines");
            ADD_FAILURE() << row.Text;
        } catch (const TextFormError& error) {
            EXPECT_EQ(error.Message(), row.Message);
        }
    }
}

TEST(FormText, DirectivesBringInFilesBesideTheDescription)
{
    const auto dir = std::filesystem::temp_directory_path() / "formtext-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pic.bmp", std::ios::binary) << "BMxyz";
    std::ofstream(dir / "band.lines", std::ios::binary) << "''\n' a '\n";
    std::ofstream(dir / "form.dfm", std::ios::binary)
        << "object F: TF\n  Data = @bitmap 'pic.bmp'\n  Raw = @binary 'pic.bmp'\n  Lines.Strings = @lines 'band.lines'\nend\n";

    const ObjectRecord root = ReadFormTextFile(dir / "form.dfm");
    ASSERT_EQ(root.Properties.size(), 3u);
    EXPECT_EQ(root.Properties[0].Value.AsBinary(), std::string("\x05\x00\x00\x00" "BMxyz", 9));
    EXPECT_EQ(root.Properties[1].Value.AsBinary(), "BMxyz");
    EXPECT_EQ(root.Properties[2].Value.AsStringList(), (std::vector<std::string> {"", " a "}));
    std::filesystem::remove_all(dir);
}

TEST(FormText, LongStringsJoinedWithPlusBecomeLongStrings)
{
    std::string text = "object F: TF\n  S = '" + std::string(200, 'a') + "' +\n    '" + std::string(100, 'b') + "'\nend\n";
    const ObjectRecord root = ParseFormText(text, "f.dfm", {});
    EXPECT_EQ(root.Properties[0].Value.Type, ValueType::LString);
    EXPECT_EQ(root.Properties[0].Value.Bytes.size(), 300u);
}
