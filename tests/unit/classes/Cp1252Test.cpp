/*
 * Checks the conversions between single-byte Cp1252 text and Qt's UTF-16 strings, for lone bytes,
 * for all 256 byte values in one string and for whole string lists, and that backslashes in file
 * names turn into slashes.
 */
#include "platform/classes/Cp1252.h"
#include "platform/classes/FileNames.h"
#include "platform/classes/TStrings.h"

#include <gtest/gtest.h>

TEST(Cp1252, HighControlsMapAsTheCodePageDoes)
{
    // Byte 0x81 has no character in the code page, so it comes out as the control code of the same
    // number.
    struct Row { unsigned char Byte; char16_t Unicode; } rows[] = {
        {0x41, u'A'}, {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'},
        {0x9F, u'\u0178'}, {0xA8, u'\u00A8'}, {0xB4, u'\u00B4'}, {0xFF, u'\u00FF'},
    };
    for (const Row& row : rows) {
        const QString text = QStringFromCp1252(std::string(1, char(row.Byte)));
        ASSERT_EQ(text.size(), 1);
        EXPECT_EQ(text[0].unicode(), row.Unicode) << int(row.Byte);
    }
}

TEST(Cp1252, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(char(b));
    EXPECT_EQ(Cp1252FromQString(QStringFromCp1252(all)), all);
    // A character outside the page turns into a question mark, so this direction can lose text.
    EXPECT_EQ(Cp1252FromQString(QStringLiteral("\u4E2D")), "?");
}

TEST(FileNames, BackslashesBecomeSeparators)
{
    EXPECT_EQ(NativeFileName(".\\2pip.wav"), "./2pip.wav");
    EXPECT_EQ(NativeFileName("_.mp3"), "_.mp3");
}

TEST(Cp1252, StringListsConvertLineByLine)
{
    TStringList lines;
    AssignFromQStringList(lines, {QStringLiteral("\u20AC 5"), QString(), QStringLiteral("  \u00B4 ")});
    EXPECT_EQ(lines.Lines(), (std::vector<std::string> {"\x80 5", "", "  \xB4 "}));
    EXPECT_EQ(QStringListFromStrings(lines), (QStringList {QStringLiteral("\u20AC 5"), QString(), QStringLiteral("  \u00B4 ")}));
}
