/*
 * Checks the binary form of component streams in both directions. Form text is compiled to bytes,
 * parsed into records, printed as text and compiled again, and the bytes must come out the same.
 * Other tests hand the parser streams that are cut short, malformed or nested too deep, and expect
 * an exception of the right type, in one case with its offset and message.
 */
#include "platform/classes/ComponentStream.h"
#include "tools/formc/FormText.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Compile(const std::string& Text)
{
    return WriteComponentStream(ParseFormText(Text, "test.dfm", {}));
}

// Takes ints so that characters, counts and values above 127 can stand side by side in one list;
// each is cut to its low eight bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> Values)
{
    std::vector<uint8_t> out;
    for (int v : Values)
        out.push_back(uint8_t(v));
    return out;
}

std::vector<uint8_t> WithHeader(std::vector<uint8_t> Body)
{
    // The signature takes four bytes, then the class name T and the object name X follow, each led
    // by its length. That makes 8 bytes, so Body starts at offset 8 with the first property.
    std::vector<uint8_t> out = {'T', 'P', 'F', '0', 1, 'T', 1, 'X'};
    for (uint8_t byte : Body)
        out.push_back(byte);
    return out;
}

} // namespace

// One row per value type of the format: the text, the tag it must compile to, and a check.
struct ValueRow {
    const char* Text;
    ValueType Type;
    // Null where the type alone says all there is to check.
    std::function<void(const StreamValue&)> Check;
};

TEST(ComponentStream, EveryValueTypeReadsBackFromItsBinaryForm)
{
    // Plain integers must take the smallest type that holds them: -128 fits Int8, 745 needs Int16,
    // 420426 Int32 and -5000000000 Int64, while a prefix such as @int32 forces the type. Currency
    // is held as an integer scaled by 10000, so -12.3456 becomes -123456. AsString gives one byte
    // per character, E9 for #233 and 80 for the euro sign #8364, and the UTF-8 pair #195#169 also
    // ends as E9.
    const ValueRow rows[] = {
        {"@null", ValueType::Null, nullptr},
        {"(1 'a')", ValueType::List, [](const StreamValue& v) { ASSERT_EQ(v.Items.size(), 2u); EXPECT_EQ(v.Items[1].Bytes, "a"); }},
        {"-128", ValueType::Int8, [](const StreamValue& v) { EXPECT_EQ(v.Integer, -128); }},
        {"745", ValueType::Int16, [](const StreamValue& v) { EXPECT_EQ(v.Integer, 745); }},
        {"420426", ValueType::Int32, [](const StreamValue& v) { EXPECT_EQ(v.Integer, 420426); }},
        {"-5000000000", ValueType::Int64, [](const StreamValue& v) { EXPECT_EQ(v.Integer, -5000000000); }},
        {"@int32 5", ValueType::Int32, [](const StreamValue& v) { EXPECT_EQ(v.Integer, 5); }},
        {"2.5E-3", ValueType::Extended, [](const StreamValue& v) { EXPECT_NE(v.Extended, (std::array<uint8_t, 10> {})); }},
        {"1.5s", ValueType::Single, [](const StreamValue& v) { EXPECT_EQ(v.Single, 1.5f); }},
        {"@double 0.1", ValueType::Double, [](const StreamValue& v) { EXPECT_EQ(v.Real, 0.1); }},
        {"-12.3456c", ValueType::Currency, [](const StreamValue& v) { EXPECT_EQ(v.Integer, -123456); }},
        {"36526.25d", ValueType::Date, [](const StreamValue& v) { EXPECT_EQ(v.Real, 36526.25); }},
        {"@string 'it''s'#180", ValueType::String, [](const StreamValue& v) { EXPECT_EQ(v.Bytes, "it's\xB4"); }},
        {"@lstring 'short'", ValueType::LString, [](const StreamValue& v) { EXPECT_EQ(v.AsString(), "short"); }},
        {"'caf'#233#8364", ValueType::WString, [](const StreamValue& v) { EXPECT_EQ(v.AsString(), "caf\xE9\x80"); }},
        {"@utf8 'caf'#195#169", ValueType::Utf8String, [](const StreamValue& v) { EXPECT_EQ(v.AsString(), "caf\xE9"); }},
        {"clBtnFace", ValueType::Ident, [](const StreamValue& v) { EXPECT_EQ(v.AsIdent(), "clBtnFace"); }},
        {"False", ValueType::False, [](const StreamValue& v) { EXPECT_FALSE(v.AsBool()); }},
        {"True", ValueType::True, [](const StreamValue& v) { EXPECT_TRUE(v.AsBool()); }},
        {"{00FF10}", ValueType::Binary, [](const StreamValue& v) { EXPECT_EQ(v.AsBinary(), std::string("\x00\xFF\x10", 3)); }},
        {"[fsBold, fsItalic]", ValueType::Set, [](const StreamValue& v) { EXPECT_EQ(v.AsSet(), (std::vector<std::string> {"fsBold", "fsItalic"})); }},
        {"[]", ValueType::Set, [](const StreamValue& v) { EXPECT_TRUE(v.AsSet().empty()); }},
        {"nil", ValueType::Nil, nullptr},
        {"<item[2] A = 1 end item end>", ValueType::Collection, [](const StreamValue& v) {
             // The first item carries an explicit index and a property; the second has neither, so
             // an empty item must survive as well.
             ASSERT_EQ(v.Collection.size(), 2u);
             EXPECT_EQ(v.Collection[0].Index, 2);
             EXPECT_EQ(v.Collection[0].Properties[0].Name, "A");
             EXPECT_TRUE(v.Collection[1].Properties.empty());
         }},
    };
    for (const ValueRow& row : rows) {
        SCOPED_TRACE(row.Text);
        const std::vector<uint8_t> stream = Compile(std::string("object X: T\n  P = ") + row.Text + "\nend\n");
        const ObjectRecord root = ParseComponentStream(stream);
        ASSERT_EQ(root.Properties.size(), 1u);
        const StreamValue& value = root.Properties[0].Value;
        EXPECT_EQ(value.Type, row.Type);
        if (row.Check)
            row.Check(value);

        // Both round trips are exact.
        const std::string text = PrintFormText(root);
        // Comparing bytes also catches a value that prints correctly but comes back under another
        // type, as 5 would if its @int32 were lost.
        EXPECT_EQ(WriteComponentStream(ParseFormText(text, "again.dfm", {})), stream);
        EXPECT_EQ(PrintFormText(ParseFormText(text, "again.dfm", {})), text);
    }
}

TEST(ComponentStream, ObjectPrefixFlagsAndChildPositionSurvive)
{
    const std::vector<uint8_t> stream = Compile("object F: TF\n  inherited A: TA[3]\n  end\n  inline B: TB\n  end\n  object TC\n  end\nend\n");
    const ObjectRecord root = ParseComponentStream(stream);
    ASSERT_EQ(root.Children.size(), 3u);
    // The position in brackets sets a flag of its own, which has to combine with the inherited
    // one.
    EXPECT_EQ(root.Children[0].Flags, ofInherited | ofChildPos);
    EXPECT_EQ(root.Children[0].ChildPos, 3);
    EXPECT_EQ(root.Children[1].Flags, ofInline);
    // With a single word after object, that word is the class and the name stays empty.
    EXPECT_EQ(root.Children[2].Name, "");
    EXPECT_EQ(root.Children[2].ClassName, "TC");
    EXPECT_EQ(WriteComponentStream(root), stream);
}

TEST(ComponentStream, EveryTruncationIsAReadError)
{
    const std::vector<uint8_t> stream = Compile(
        "object Form1: TForm1\n  Left = 172\n  Caption = 'abc'\n  Font.Style = [fsBold]\n"
        "  Lines.Strings = (\n    'x'\n    '')\n  Data = {0102}\n  W = 'a'#8364\n"
        "  C = <item A = 1 end>\n  object Timer1: TTimer\n    OnTimer = Timer1Timer\n  end\nend\n");
    // The whole stream has to parse, or the throws below would prove nothing about the cuts.
    ASSERT_NO_THROW(ParseComponentStream(stream));
    // Runs from the empty stream to the one that lacks only its last byte.
    for (size_t size = 0; size < stream.size(); ++size) {
        const std::span<const uint8_t> cut(stream.data(), size);
        EXPECT_THROW(ParseComponentStream(cut), EReadError) << "cut at " << size;
    }
}

TEST(ComponentStream, MalformedStreamsAreRefused)
{
    // In the WithHeader rows, 1 and 'P' are the property name with its length, and the next byte
    // is the value tag. The binary row claims 4294967295 bytes and the wide string 2147483647
    // characters, a count that overflows a signed 32-bit integer when doubled to bytes. Since
    // EReadError is expected, running out of memory on such a claim would fail the row.
    struct Row { const char* Name; std::vector<uint8_t> Bytes; } rows[] = {
        {"wrong signature", Bytes({'T', 'P', 'F', '1', 1, 'T', 0, 0, 0})},
        {"empty", {}},
        {"unknown value tag", WithHeader(Bytes({1, 'P', 23, 0, 0}))},
        {"short string past the end", WithHeader(Bytes({1, 'P', 6, 200, 'a', 0, 0}))},
        {"4 GiB binary claim", WithHeader(Bytes({1, 'P', 10, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0}))},
        {"wide string count past the end", WithHeader(Bytes({1, 'P', 18, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0}))},
        {"child position not an integer", Bytes({'T', 'P', 'F', '0', 0xF2, 6, 0, 1, 'T', 0, 0, 0})},
        {"collection item without its list tag", WithHeader(Bytes({1, 'P', 14, 5, 0, 0, 0}))},
        {"empty class name", Bytes({'T', 'P', 'F', '0', 0, 0, 0, 0})},
    };
    for (const Row& row : rows)
        EXPECT_THROW(ParseComponentStream(row.Bytes), EReadError) << row.Name;
}

TEST(ComponentStream, DeepNestingIsCapped)
{
    std::vector<uint8_t> lists = WithHeader(Bytes({1, 'P'}));
    // Each added tag opens a list inside the one before, 100000 levels deep. A parser that
    // recursed without a cap could run out of stack here.
    lists.resize(lists.size() + 100000, uint8_t(ValueType::List));
    EXPECT_THROW(ParseComponentStream(lists), StreamFormatError);

    std::vector<uint8_t> objects = {'T', 'P', 'F', '0'};
    // Four bytes make an object: the class name T with its length, an empty name and the end of
    // its properties. The next object then starts as its child, so these nest too.
    for (int i = 0; i < 100000; ++i)
        for (uint8_t byte : {1, int('T'), 0, 0})
            objects.push_back(byte);
    EXPECT_THROW(ParseComponentStream(objects), StreamFormatError);
}

TEST(ComponentStream, ErrorsSayWhereReadingStopped)
{
    try {
        // The header fills offsets 0 to 7 and the property name 8 and 9, so the bad tag sits at
        // 10. The offset is that of the tag itself, not of the byte after it.
        ParseComponentStream(WithHeader(Bytes({1, 'P', 23})));
        // Reached only when nothing was thrown; an exception of another type passes the catch by
        // and fails the test as well.
        FAIL();
    } catch (const StreamFormatError& error) {
        EXPECT_EQ(error.Offset(), 10u);
        EXPECT_EQ(error.Message(), "Invalid value type 23");
    }
}
