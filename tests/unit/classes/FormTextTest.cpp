/*
 * Tests the text form of component streams: parsing, printing, line lists, and the errors with
 * their file and line. Values go from text to records and on to the binary stream, and the
 * round-trip test prints them and parses them again. Small helpers wrap a single value in a form
 * or turn a parse error into its message, so that most cases are one line of text and one expected
 * result. The last tests compare the limits of the text parser with those of the binary writer and
 * reader.
 */
#include "tools/formc/FormText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Only TextFormError is turned into text; an exception of an unrelated type leaves the helper and
// fails the test.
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
    EXPECT_EQ(ErrorOf("object A.B: TA\nend\n"), "f.dfm:1: object name without dots expected");
    EXPECT_EQ(ErrorOf("object A: TA\n  C = <item inline = 1 end>\nend\n"), "f.dfm:2: property name expected, found the keyword 'inline'");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = @string @string 'a'\nend\n"), "f.dfm:2: a directive cannot apply to another directive");
    EXPECT_EQ(ErrorOf("object A: TA\n  S = [fs.Bold]\nend\n"), "f.dfm:2: set member without dots expected");
}

TEST(FormText, LineListsKeepEverySpace)
{
    // The second literal is three spaces and the third ends in two, so trimming at any stage would
    // show. #180 becomes the byte 0xB4, and a doubled quote stands for one.
    const auto lines = ParseLineList("''\n'   '\n'  .'#180' *  '\n'it''s'\n", "l.lines");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "   ");
    EXPECT_EQ(lines[2], "  .\xB4 *  ");
    EXPECT_EQ(lines[3], "it's");
}

TEST(FormText, MalformedLineListsAreRefused)
{
    // An empty list line has to be written as two quotes: a bare line break is an error, and so is
    // a last line without its break.
    struct Row { const char* Text; const char* Message; } rows[] = {
        {"'a'\n'b'", "l.lines:2: the last line needs its line break"},
        {"'a'\n\n", "l.lines:2: a string literal expected"},
        {"'a' 'b'\n", "l.lines:1: one string literal per line"},
        {"plain\n", "l.lines:1: a string literal expected"},
        {"'a'#256\n", "l.lines:1: a line holds 8-bit characters, #codes up to 255"},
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
    // The directory name is fixed, and the files are looked up beside form.dfm because the
    // directives give only bare names.
    const auto dir = std::filesystem::temp_directory_path() / "formtext-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "pic.bmp", std::ios::binary) << "BMxyz";
    std::ofstream(dir / "band.lines", std::ios::binary) << "''\n' a '\n";
    std::ofstream(dir / "form.dfm", std::ios::binary)
        << "object F: TF\n  Data = @bitmap 'pic.bmp'\n  Raw = @binary 'pic.bmp'\n  Lines.Strings = @lines 'band.lines'\nend\n";

    const ObjectRecord root = ReadFormTextFile(dir / "form.dfm");
    ASSERT_EQ(root.Properties.size(), 3u);
    // @bitmap puts the length in front as four little-endian bytes, here 5 for BMxyz, which makes
    // 9 in all, while @binary takes the bytes as they are. The explicit count keeps the zero bytes
    // in the string, and the literal is split because \x00 would otherwise take the B as another
    // hex digit.
    EXPECT_EQ(root.Properties[0].Value.AsBinary(), std::string("\x05\x00\x00\x00" "BMxyz", 9));
    EXPECT_EQ(root.Properties[1].Value.AsBinary(), "BMxyz");
    EXPECT_EQ(root.Properties[2].Value.AsStringList(), (std::vector<std::string> {"", " a "}));
    std::ofstream(dir / "folder.dfm", std::ios::binary) << "object F: TF\n  Raw = @binary ''\nend\n";
    EXPECT_THROW(ReadFormTextFile(dir / "folder.dfm"), TextFormError);
    std::filesystem::remove_all(dir);
}

TEST(FormText, LongStringsJoinedWithPlusBecomeLongStrings)
{
    // The two parts join into 300 characters, more than a one-byte length can count.
    std::string text = "object F: TF\n  S = '" + std::string(200, 'a') + "' +\n    '" + std::string(100, 'b') + "'\nend\n";
    const ObjectRecord root = ParseFormText(text, "f.dfm", {});
    EXPECT_EQ(root.Properties[0].Value.Type, ValueType::LString);
    EXPECT_EQ(root.Properties[0].Value.Bytes.size(), 300u);
}

namespace {

ObjectRecord FormWithValue(const std::string& Value)
{
    return ParseFormText("object F: TF\n  V = " + Value + "\nend\n", "f.dfm", {});
}

} // namespace

// Each value, written as the printer writes it, reads back to a value that prints as the same
// text and writes the same stream: no digit, bit or string type is lost on the way.
TEST(FormText, ValuesReadBackExactly)
{
    // Each text must be spelled exactly as the printer would write it, since it is compared with
    // the printed form. The bytes in braces are in little-endian order: 000000000000F0FF is the
    // double 0xFFF0000000000000, minus infinity. Braces hold infinities and NaNs, whose sign and
    // payload bits a decimal number could not give.
    struct Row { const char* Text; ValueType Type; } rows[] = {
        {"-922337203685477.5808c", ValueType::Currency},
        {"922337203685477.5807c", ValueType::Currency},
        {"@double 4.1041391002302957e-207", ValueType::Double},
        {"@double 5e-324", ValueType::Double},
        {"@double 2.225073858507201e-308", ValueType::Double},
        {"@double 1.7976931348623157e+308", ValueType::Double},
        {"@double -0.0", ValueType::Double},
        {"@double {000000000000F0FF}", ValueType::Double},
        {"@double {010000000000F87F}", ValueType::Double},
        {"@double {010000000000F07F}", ValueType::Double},
        {"1e-45s", ValueType::Single},
        {"1.1754942e-38s", ValueType::Single},
        {"3.4028235e+38s", ValueType::Single},
        {"-0.0s", ValueType::Single},
        {"@single {0000807F}", ValueType::Single},
        {"@single {0100C0FF}", ValueType::Single},
        {"@single {0100807F}", ValueType::Single},  // a signalling NaN, which a double cannot carry
        {"-2.5e-310d", ValueType::Date},
        {"@date {000000000000F87F}", ValueType::Date},
        // Beyond every Double: range, precision, and the smallest denormal.
        {"1e+4000", ValueType::Extended},
        {"0.1", ValueType::Extended},
        {"1.0000000000000000001", ValueType::Extended},
        {"4e-4951", ValueType::Extended},
        {"-0.0", ValueType::Extended},
        {"@extended {\n00000000000000C0FF7F}", ValueType::Extended},
        // A #code above 127 makes a literal wide; quoted text and lower codes do not.
        {"#127", ValueType::String},
        {"#128", ValueType::WString},
        {"#255", ValueType::WString},
        {"'caf'#233", ValueType::WString},
        {"'it''s'#13#10'x'#180'y'#8364", ValueType::WString},
        {"@wstring 'plain'", ValueType::WString},
        {"@string #128", ValueType::String},
        {"@string 'caf'#233", ValueType::String},
        {"@lstring 'caf'#233", ValueType::LString},
        {"@utf8 'caf'#195#169", ValueType::Utf8String},
        {"@ident 'a b'#255", ValueType::Ident},
        {"'it''s'#13#10'x'", ValueType::String},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        const ObjectRecord first = FormWithValue(row.Text);
        ASSERT_EQ(first.Properties.size(), 1u);
        EXPECT_EQ(first.Properties[0].Value.Type, row.Type);
        const std::string printed = PrintFormText(first);
        EXPECT_EQ(printed, "object F: TF\n  V = " + std::string(row.Text) + "\nend\n");
        // Comparing the streams byte by byte also works for NaNs, which are unequal to themselves,
        // and tells -0.0 from 0.0, which compare as equal.
        EXPECT_EQ(WriteComponentStream(ParseFormText(printed, "f.dfm", {})), WriteComponentStream(first));
    }
}

TEST(FormText, NumbersReadToTheNearestValueOfTheirType)
{
    // The next two numbers differ only in the seventeenth digit, 57 against 60 at the end, so a
    // reader that loses a digit or rounds twice can miss one of them.
    EXPECT_EQ(FormWithValue("@double 4.1041391002302957e-207").Properties[0].Value.Real, 4.1041391002302957e-207);
    EXPECT_EQ(FormWithValue("@double 4.104139100230296e-207").Properties[0].Value.Real, 4.104139100230296e-207);
    // Currency is held as a 64-bit count of ten-thousandths, so this amount is exactly the
    // smallest integer; the amount ending in 5809 below is one step too far and is refused.
    EXPECT_EQ(FormWithValue("-922337203685477.5808c").Properties[0].Value.Integer, INT64_MIN);
    EXPECT_EQ(FormWithValue("'caf'#233").Properties[0].Value.Wide, u"caf\u00e9");
    // A raw byte between quotes stays an 8-bit string, whereas the code #233 for the same
    // character makes the literal wide.
    EXPECT_EQ(FormWithValue("'caf\xE9'").Properties[0].Value.Bytes, "caf\xE9");
    EXPECT_EQ(FormWithValue("'caf\xE9'").Properties[0].Value.Type, ValueType::String);
    EXPECT_EQ(ErrorOf("object A: TA\n  X = -922337203685477.5809c\nend\n"), "f.dfm:2: invalid currency value -922337203685477.5809");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = @double {00}\nend\n"), "f.dfm:2: @double needs a floating-point number or its 8 bytes in hex");
    EXPECT_EQ(ErrorOf("object A: TA\n  X = @string #256\nend\n"), "f.dfm:2: @string does not fit this value");
}

// What the binary form cannot hold is refused when the stream is written, not misread later.
TEST(FormText, StreamsRefuseWhatNoReaderCouldReadBack)
{
    // The parser takes all four texts, so the refusal has to come from the writer. The item
    // positions lie one past either end of a 32-bit signed integer, and the class name has 240
    // characters; the checks below accept 2147483647 and a name of 239.
    const std::string texts[] = {"object A: TA\n  L = (1 @null 2)\nend\n", "object A: TA\n  object B: TB[2147483648]\n  end\nend\n",
                                 "object A: TA\n  C = <item[-2147483649] end>\nend\n", "object T" + std::string(239, 'x') + "\nend\n"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(WriteComponentStream(ParseFormText(text, "f.dfm", {})), EReadError);
    }
    EXPECT_NO_THROW(WriteComponentStream(ParseFormText("object A: TA\n  object B: TB[2147483647]\n  end\nend\n", "f.dfm", {})));
    EXPECT_NO_THROW(WriteComponentStream(ParseFormText("object T" + std::string(238, 'x') + "\nend\n", "f.dfm", {})));
}

// The text form nests exactly as deep as the binary reader allows, no deeper.
TEST(FormText, NestingStopsWhereTheStreamReaderStops)
{
    // Puts each object header on a line of its own, so the first object that is too deep stands on
    // the line numbered like its level.
    const auto nested = [](int Levels) {
        std::string text;
        for (int i = 0; i < Levels; ++i)
            text += "object A: TA\n";
        for (int i = 0; i < Levels; ++i)
            text += "end\n";
        return text;
    };
    const std::vector<uint8_t> deepest = WriteComponentStream(ParseFormText(nested(kMaxStreamNesting), "f.dfm", {}));
    EXPECT_NO_THROW(ParseComponentStream(deepest));
    EXPECT_EQ(ErrorOf(nested(kMaxStreamNesting + 1)), "f.dfm:" + std::to_string(kMaxStreamNesting + 1) + ": objects nested too deeply");
    const auto lists = [](int Levels) {
        return "object A: TA\n  L = " + std::string(size_t(Levels), '(') + "@int16 1" + std::string(size_t(Levels), ')') + "\nend\n";
    };
    EXPECT_NO_THROW(ParseComponentStream(WriteComponentStream(ParseFormText(lists(kMaxStreamNesting - 2), "f.dfm", {}))));
    EXPECT_EQ(ErrorOf(lists(kMaxStreamNesting - 1)), "f.dfm:2: values nested too deeply");
}
