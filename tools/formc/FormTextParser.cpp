/*
 * Turns the text form into a tree of ObjectRecord, and line list files into vectors of strings.
 * ReadFormTextFile loads the file and passes it to ParseFormText, which runs a recursive descent:
 * Root calls Object, which calls Property, Value, Item and Directive as the tokens demand. They
 * share one token of lookahead, FTok: a method finds the first token of its construct there and
 * leaves the token after it there when it returns. Directives may pull in further files, found
 * relative to the folder of the form. A syntax error leaves as a TextFormError, so no partial tree
 * is returned.
 */
#include "tools/formc/FormText.h"
#include "tools/formc/FormTextLexer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

using namespace formtext;

namespace {

// Quoted and Line say where an error is reported. For a file named by a directive that is the form
// and the line of the directive, not the file that could not be opened.
std::string ReadWholeFile(const std::filesystem::path& Path, const std::string& Quoted, int Line)
{
    // A folder opens like a file and fails only when read; pipes and devices may never end.
    std::error_code error;
    // With the error_code overload a missing path gives false instead of a filesystem exception,
    // so it ends in the same TextFormError.
    if (!std::filesystem::is_regular_file(Path, error))
        throw TextFormError(Quoted, Line, "cannot open " + Path.string() + ": not a file");
    // Binary mode keeps the bytes as they are on disk, which bitmap and binary assets need.
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw TextFormError(Quoted, Line, "cannot open " + Path.string());
    return std::string((std::istreambuf_iterator<char>(in)), {});
}


class TextParser {
public:
    TextParser(std::string_view Text, const std::string& FileName, std::filesystem::path BaseDir)
        : FLex(Text, FileName), FBase(std::move(BaseDir))
    {
        // Loads the first token, since the parsing methods look at FTok before they advance. A
        // lexer error in that token is therefore thrown from the constructor.
        Advance();
    }

    ObjectRecord Root()
    {
        ObjectRecord root = Object(0);
        if (FTok.Kind != Tok::End)
            Fail("end of file expected after the root object");
        return root;
    }

    // Reads one literal and does not judge what comes after it; the caller asks AtEnd for that.
    std::string LineLiteral()
    {
        if (FTok.Kind != Tok::String)
            Fail("a string literal expected");
        // A line holds 8-bit text: #codes up to 255 are its bytes.
        if (FTok.Beyond8Bit)
            Fail("a line holds 8-bit characters, #codes up to 255");
        // Text is taken even if the literal is marked wide, so #200 becomes the single byte 200.
        std::string text = FTok.Text;
        Advance();
        return text;
    }

    bool AtEnd() const { return FTok.Kind == Tok::End; }
    int Line() const { return FTok.Line; }

private:
    // Reports the line of the current token, so a check has to run before Advance moves on to the
    // next one.
    [[noreturn]] void Fail(const std::string& Message) const { FLex.Fail(FTok.Line, Message); }

    void Advance() { FTok = FLex.Next(); }

    bool IsSymbol(char c) const { return FTok.Kind == Tok::Symbol && FTok.Text[0] == c; }
    bool IsWord(std::string_view w) const { return FTok.Kind == Tok::Ident && SameWord(FTok.Text, w); }

    void Expect(char c)
    {
        if (!IsSymbol(c))
            Fail(std::string("'") + c + "' expected");
        Advance();
    }

    std::string Identifier(const char* What)
    {
        if (FTok.Kind != Tok::Ident)
            Fail(std::string(What) + " expected");
        // Copied before Advance, which overwrites FTok.
        std::string name = FTok.Text;
        Advance();
        return name;
    }

    // Names of objects, classes and set members have no dots; property names and
    // identifier values may.
    std::string PlainIdentifier(const char* What)
    {
        if (FTok.Kind == Tok::Ident && FTok.Text.find('.') != std::string::npos)
            Fail(std::string(What) + " without dots expected");
        return Identifier(What);
    }

    int64_t IntegerToken()
    {
        const std::optional<int64_t> n = FTok.Kind == Tok::Number ? ParseInteger(FTok.Text) : std::nullopt;
        if (!n)
            Fail("integer expected");
        Advance();
        return *n;
    }

    // Returns nothing instead of failing, because Number tries a spelling as an integer first and
    // goes on to the other number types if it is not one. Takes an optional sign, then an optional
    // "$" for hex: "-$10" is -16.
    static std::optional<int64_t> ParseInteger(const std::string& Spelling)
    {
        std::string_view s = Spelling;
        bool negative = false;
        if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
            negative = s[0] == '-';
            s.remove_prefix(1);
        }
        int base = 10;
        if (!s.empty() && s[0] == '$') {
            base = 16;
            s.remove_prefix(1);
        }
        if (s.empty())
            return std::nullopt;
        uint64_t value = 0;
        for (char c : s) {
            int digit;
            if (std::isdigit(static_cast<unsigned char>(c)))
                digit = c - '0';
            else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                digit = std::tolower(c) - 'a' + 10;
            else
                return std::nullopt;
            // Tests for overflow before multiplying. With 1844674407370955161 read so far, a next
            // digit 5 gives exactly the largest uint64_t and passes, while a 6 lowers the limit to
            // 1844674407370955160 and is refused.
            if (value > (std::numeric_limits<uint64_t>::max() - uint64_t(digit)) / uint64_t(base))
                return std::nullopt;
            value = value * uint64_t(base) + uint64_t(digit);
        }
        if (negative) {
            // The negative range reaches one further than the positive, so -9223372036854775808 is
            // accepted. Subtracting from 0 in unsigned arithmetic avoids negating a signed value
            // that has no positive counterpart.
            if (value > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
                return std::nullopt;
            return int64_t(0 - value);
        }
        // Hex gets no wraparound into negative numbers: $FFFFFFFFFFFFFFFF is out of range, not -1.
        if (value > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(value);
    }

    // Reads the header, then properties, then child objects up to the matching "end". Depth counts
    // enclosing objects and values together, and the test at the top bounds the recursion,
    // whatever the input.
    ObjectRecord Object(int Depth)
    {
        if (Depth >= kMaxNesting)
            Fail("objects nested too deeply");
        ObjectRecord object;
        if (IsWord("inherited"))
            object.Flags = ofInherited;
        else if (IsWord("inline"))
            object.Flags = ofInline;
        else if (!IsWord("object"))
            Fail("'object' expected");
        Advance();
        // Whether the first identifier is a name or a class is known only once the next token is
        // seen: "object A: B" has both, "object B" has just the class.
        std::string first = PlainIdentifier("object name");
        if (IsSymbol(':')) {
            Advance();
            object.Name = std::move(first);
            object.ClassName = PlainIdentifier("class name");
        } else {
            object.ClassName = std::move(first);
        }
        if (IsSymbol('[')) {
            Advance();
            // The flag records that a position was written, so a position of 0 can be told from
            // none.
            object.Flags |= ofChildPos;
            object.ChildPos = IntegerToken();
            Expect(']');
        }
        for (;;) {
            if (IsWord("end")) {
                Advance();
                return object;
            }
            if (IsWord("object") || IsWord("inherited") || IsWord("inline")) {
                object.Children.push_back(Object(Depth + 1));
                continue;
            }
            // Properties must come before the first child; after a child only another child or
            // "end" is accepted.
            if (!object.Children.empty())
                Fail("'end' or a child object expected");
            object.Properties.push_back(Property(Depth));
        }
    }

    PropertyRecord Property(int Depth)
    {
        PropertyRecord property;
        property.Name = Identifier("property name or 'end'");
        // Inside a collection item too: the printer writes these words only as keywords.
        if (SameWord(property.Name, "object") || SameWord(property.Name, "inherited") || SameWord(property.Name, "inline"))
            Fail("property name expected, found the keyword '" + property.Name + "'");
        if (property.Name.size() > 255)
            Fail("property name longer than 255 bytes");
        Expect('=');
        // The value sits one level below the object or item that owns the property.
        property.Value = Value(Depth + 1);
        return property;
    }

    // Parses one value and picks its type from the kind of the first token. A literal is converted
    // before Advance, because both its text and the line of a possible error come from the current
    // token.
    StreamValue Value(int Depth)
    {
        if (Depth >= kMaxNesting)
            Fail("values nested too deeply");
        StreamValue v;
        switch (FTok.Kind) {
        case Tok::End:
            Fail("value expected");
        case Tok::Number:
            v = Number(FTok.Text);
            Advance();
            return v;
        case Tok::String:
            v = StringValue(FTok);
            Advance();
            return v;
        case Tok::Binary:
            v.Type = ValueType::Binary;
            v.Bytes = FTok.Text;
            Advance();
            return v;
        case Tok::Ident:
            if (SameWord(FTok.Text, "True"))
                v.Type = ValueType::True;
            else if (SameWord(FTok.Text, "False"))
                v.Type = ValueType::False;
            else if (SameWord(FTok.Text, "nil"))
                v.Type = ValueType::Nil;
            else
                v = StreamValue::MakeIdent(FTok.Text);
            // True, False and nil leave Bytes alone, so the limit concerns just the words kept as
            // identifiers.
            if (v.Bytes.size() > 255)
                Fail("identifier longer than 255 bytes");
            Advance();
            return v;
        case Tok::Symbol:
            break;
        }
        if (IsSymbol('[')) {
            Advance();
            v.Type = ValueType::Set;
            // A comma is required between members, and the loop looks for the bracket again after
            // each comma, so "[a, b,]" reads like "[a, b]".
            while (!IsSymbol(']')) {
                v.Names.push_back(PlainIdentifier("set member"));
                if (!IsSymbol(']'))
                    Expect(',');
            }
            Advance();
            return v;
        }
        if (IsSymbol('(')) {
            Advance();
            v.Type = ValueType::List;
            // List values follow one another without separators: (1 2 3) holds three. At the end
            // of the text Value fails, so a missing ")" cannot loop forever.
            while (!IsSymbol(')'))
                v.Items.push_back(Value(Depth + 1));
            Advance();
            return v;
        }
        if (IsSymbol('<')) {
            Advance();
            v.Type = ValueType::Collection;
            while (!IsSymbol('>'))
                v.Collection.push_back(Item(Depth + 1));
            Advance();
            return v;
        }
        if (IsSymbol('@')) {
            Advance();
            // A directive only tags a value and adds no level, so Depth is passed on unchanged.
            return Directive(Depth);
        }
        Fail("value expected, found '" + FTok.Text + "'");
    }

    // Index stays unset without brackets, which keeps "item" and "item [0]" apart. The properties
    // go through the same Property method as those of an object.
    CollectionItem Item(int Depth)
    {
        if (!IsWord("item"))
            Fail("'item' expected");
        Advance();
        CollectionItem item;
        if (IsSymbol('[')) {
            Advance();
            item.Index = IntegerToken();
            Expect(']');
        }
        while (!IsWord("end"))
            item.Properties.push_back(Property(Depth));
        Advance();
        return item;
    }

    StreamValue Number(const std::string& Spelling)
    {
        // Integers are tried before the suffix is looked at. Otherwise the last digit of $1D,
        // which is 29, would be taken for the date suffix.
        if (const std::optional<int64_t> n = ParseInteger(Spelling))
            return StreamValue::MakeInteger(*n);
        std::string digits = Spelling;
        const char suffix = char(std::tolower(static_cast<unsigned char>(digits.back())));
        if (suffix == 's' || suffix == 'c' || suffix == 'd')
            digits.pop_back();
        char* end = nullptr;
        StreamValue v;
        if (suffix == 'c') {
            v.Type = ValueType::Currency;
            v.Integer = CurrencyValue(digits);
            return v;
        }
        // The whole spelling must be used up: "1.5x" stops at the x and fails. This value is kept
        // only for numbers without a suffix.
        const long double value = std::strtold(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size())
            Fail("invalid number " + Spelling);
        if (suffix == 's') {
            v.Type = ValueType::Single;
            // Read again from the text instead of narrowed from the long double, so that the value
            // is rounded once.
            v.Single = std::strtof(digits.c_str(), nullptr);
        } else if (suffix == 'd') {
            v.Type = ValueType::Date;
            v.Real = std::strtod(digits.c_str(), nullptr);
        } else {
            v.Type = ValueType::Extended;
            // Takes the first 10 bytes of the long double, which relies on it being the 80-bit x87
            // type stored low byte first.
            std::memcpy(v.Extended.data(), &value, 10);
        }
        return v;
    }

    // Joins the digits on both sides of the dot into one integer that counts ten-thousandths. For
    // "2.5" the fraction "5" is padded to "5000", and "25000" gives 25000.
    int64_t CurrencyValue(const std::string& Digits)
    {
        // Exactly four decimal places of fixed point, without a detour through floating point.
        std::string s = Digits;
        bool negative = !s.empty() && s[0] == '-';
        if (!s.empty() && (s[0] == '-' || s[0] == '+'))
            s.erase(0, 1);
        const size_t dot = s.find('.');
        std::string whole = s.substr(0, dot);
        std::string fraction = dot == std::string::npos ? "" : s.substr(dot + 1);
        // A fifth decimal is refused, not rounded, and digits are required before the dot: ".5"
        // fails, "0.5" is accepted.
        if (fraction.size() > 4 || whole.empty())
            Fail("invalid currency value " + Digits);
        fraction.resize(4, '0');
        // The sign goes with the digits: the smallest amount has no positive counterpart.
        const std::optional<int64_t> n = ParseInteger((negative ? "-" : "") + whole + fraction);
        if (!n)
            Fail("invalid currency value " + Digits);
        return *n;
    }

    // A literal without a #code above 127 goes to MakeString as bytes; a wide one keeps its UTF-16
    // units.
    static StreamValue StringValue(const Token& t)
    {
        if (t.Wide) {
            StreamValue v;
            v.Type = ValueType::WString;
            v.Wide = t.Units;
            return v;
        }
        return StreamValue::MakeString(t.Text);
    }

    std::filesystem::path AssetPath()
    {
        if (FTok.Kind != Tok::String)
            Fail("file name expected");
        // A relative name is looked up below FBase; with the path operator "/" an absolute name
        // replaces it.
        std::filesystem::path path = FBase / FTok.Text;
        Advance();
        return path;
    }

    // @single, @double and @date take a number, read straight into that type (a detour
    // through the 80-bit type would round twice), or the value's exact bytes in hex, which
    // is how an infinity or a NaN is written.
    StreamValue RealDirective(ValueType Type, const std::string& Name, int Line)
    {
        StreamValue v;
        v.Type = Type;
        const size_t size = Type == ValueType::Single ? 4 : 8;
        // Hex of the wrong length falls through to the error below, since end then stays null.
        if (FTok.Kind == Tok::Binary && FTok.Text.size() == size) {
            if (Type == ValueType::Single) {
                std::memcpy(&v.Single, FTok.Text.data(), 4);
            } else {
                std::memcpy(&v.Real, FTok.Text.data(), 8);
            }
            Advance();
            return v;
        }
        const std::string spelling = FTok.Text;
        char* end = nullptr;
        if (FTok.Kind == Tok::Number && Type == ValueType::Single)
            v.Single = std::strtof(spelling.c_str(), &end);
        else if (FTok.Kind == Tok::Number)
            v.Real = std::strtod(spelling.c_str(), &end);
        // A null end means that the token was not a number. Otherwise the whole spelling must be
        // used up, so the suffix in "@single 1.5s" is an error.
        if (end == nullptr || end != spelling.c_str() + spelling.size())
            FLex.Fail(Line, "@" + Name + " needs a floating-point number or its " + std::to_string(size) + " bytes in hex");
        Advance();
        return v;
    }

    // The 8-bit string directives also take a literal that #codes from 128 to 255 made wide.
    static bool Narrow(StreamValue& v)
    {
        if (v.Type == ValueType::String || v.Type == ValueType::LString)
            return true;
        if (v.Type != ValueType::WString)
            return false;
        // Collected apart from v, so v stays as it was if a later unit turns out not to fit. The
        // type that MakeString picks does not matter, as the callers set their own tag afterwards.
        std::string bytes;
        for (char16_t unit : v.Wide) {
            if (unit > 255)
                return false;
            bytes.push_back(char(unit));
        }
        v = StreamValue::MakeString(std::move(bytes));
        return true;
    }

    // Runs with the "@" already consumed. The real types read their number straight from the
    // token, bitmap, binary and lines read a file, and null takes nothing. The remaining names
    // parse an ordinary value first and then check and change its type.
    StreamValue Directive(int Depth)
    {
        // Kept because the value may end on a later line, while the error should point at the
        // directive.
        const int line = FTok.Line;
        const std::string name = Identifier("directive name");
        StreamValue v;
        if (SameWord(name, "single"))
            return RealDirective(ValueType::Single, name, line);
        if (SameWord(name, "double"))
            return RealDirective(ValueType::Double, name, line);
        if (SameWord(name, "date"))
            return RealDirective(ValueType::Date, name, line);
        if (SameWord(name, "bitmap") || SameWord(name, "binary")) {
            const std::string bytes = ReadWholeFile(AssetPath(), FLex.File(), line);
            v.Type = ValueType::Binary;
            if (SameWord(name, "bitmap")) {
                // The four size bytes in front count towards the limit too, so the whole block
                // still has a length that fits 32 bits.
                if (bytes.size() > UINT32_MAX - 4)
                    Fail("bitmap too large");
                // The length goes in front, low byte first: 300 bytes give 2C 01 00 00.
                const uint32_t size = uint32_t(bytes.size());
                for (int i = 0; i < 4; ++i)
                    v.Bytes.push_back(char((size >> (8 * i)) & 0xFF));
            }
            v.Bytes += bytes;
            return v;
        }
        if (SameWord(name, "lines")) {
            // ReadLineListFile reports errors under the path of the list file, unlike the two
            // directives above, which name the form.
            const std::filesystem::path path = AssetPath();
            v.Type = ValueType::List;
            for (std::string& line : ReadLineListFile(path))
                v.Items.push_back(StreamValue::MakeString(std::move(line)));
            return v;
        }
        if (SameWord(name, "null")) {
            v.Type = ValueType::Null;
            return v;
        }
        // A directive names the tag of the value after it; that value is never a directive.
        if (IsSymbol('@'))
            Fail("a directive cannot apply to another directive");
        v = Value(Depth);
        // The test passed as ok is evaluated before the call, so Narrow has already turned v into
        // 8-bit text when the type is set. The size tests rely on that order and stand after
        // Narrow.
        const auto retag = [&](ValueType to, bool ok) {
            if (!ok)
                FLex.Fail(line, "@" + name + " does not fit this value");
            v.Type = to;
        };
        // The number itself is not changed, only checked and tagged: "@int8 127" passes and "@int8
        // 128" fails.
        if (SameWord(name, "int8"))
            retag(ValueType::Int8, v.IsInteger() && v.Integer >= INT8_MIN && v.Integer <= INT8_MAX);
        else if (SameWord(name, "int16"))
            retag(ValueType::Int16, v.IsInteger() && v.Integer >= INT16_MIN && v.Integer <= INT16_MAX);
        else if (SameWord(name, "int32"))
            retag(ValueType::Int32, v.IsInteger() && v.Integer >= INT32_MIN && v.Integer <= INT32_MAX);
        else if (SameWord(name, "int64"))
            retag(ValueType::Int64, v.IsInteger());
        else if (SameWord(name, "string"))
            retag(ValueType::String, Narrow(v) && v.Bytes.size() <= 255);
        else if (SameWord(name, "lstring"))
            retag(ValueType::LString, Narrow(v));
        else if (SameWord(name, "utf8"))
            retag(ValueType::Utf8String, Narrow(v));
        else if (SameWord(name, "ident"))
            retag(ValueType::Ident, Narrow(v) && v.Bytes.size() <= 255);
        else if (SameWord(name, "wstring")) {
            // Each byte becomes the unit of the same value, so byte E9 turns into 00E9. The type
            // is still the old one here, which is what the check below expects.
            if (v.Type == ValueType::String || v.Type == ValueType::LString) {
                v.Wide.clear();
                for (char c : v.Bytes)
                    v.Wide.push_back(char16_t(static_cast<unsigned char>(c)));
                v.Bytes.clear();
            }
            retag(ValueType::WString, v.Type == ValueType::String || v.Type == ValueType::LString || v.Type == ValueType::WString);
        } else if (SameWord(name, "extended")) {
            // Takes only hex. A decimal number without suffix or directive is Extended already, so
            // this is for patterns that no decimal can express.
            if (v.Type != ValueType::Binary || v.Bytes.size() != 10)
                FLex.Fail(line, "@extended needs 10 bytes in hex");
            std::memcpy(v.Extended.data(), v.Bytes.data(), 10);
            v.Bytes.clear();
            v.Type = ValueType::Extended;
        } else {
            FLex.Fail(line, "unknown directive @" + name);
        }
        return v;
    }

    // Levels are counted as the binary reader counts them, so that whatever parses here
    // also reads back from its stream.
    static constexpr int kMaxNesting = kMaxStreamNesting;

    Lexer FLex;
    std::filesystem::path FBase;
    Token FTok;
};

} // namespace

// FileName is used only in error messages; BaseDir is the folder in which the directives look for
// their files.
ObjectRecord ParseFormText(std::string_view Text, const std::string& FileName, const std::filesystem::path& BaseDir)
{
    return TextParser(Text, FileName, BaseDir).Root();
}

ObjectRecord ReadFormTextFile(const std::filesystem::path& Path)
{
    const std::string text = ReadWholeFile(Path, Path.string(), 0);
    return ParseFormText(text, Path.string(), Path.parent_path());
}


// Expects exactly one literal on each line. An empty text gives an empty list, but a blank line is
// an error, because it holds no literal. A carriage return before the line break is skipped as a
// blank.
std::vector<std::string> ParseLineList(std::string_view Text, const std::string& FileName)
{
    std::vector<std::string> lines;
    size_t start = 0;
    int number = 0;
    while (start < Text.size()) {
        ++number;
        size_t end = Text.find('\n', start);
        if (end == std::string_view::npos)
            throw TextFormError(FileName, number, "the last line needs its line break");
        // The parser sees one line without its break, so here a "+" cannot continue a literal on
        // the next line.
        std::string_view line = Text.substr(start, end - start);
        TextParser parser(line, FileName, {});
        try {
            lines.push_back(parser.LineLiteral());
            if (!parser.AtEnd())
                throw TextFormError(FileName, 1, "one string literal per line");
        } catch (const TextFormError& error) {
            // The parser counted lines within this one line; say which line of the file.
            const std::string message = error.Message();
            throw TextFormError(FileName, number, message.substr(message.find(": ") + 2));
        }
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadLineListFile(const std::filesystem::path& Path)
{
    return ParseLineList(ReadWholeFile(Path, Path.string(), 0), Path.string());
}

