/*
 * Translates between the text form of a form and a tree of ObjectRecord. Reading goes from Lexer,
 * which cuts the text into tokens, to TextParser, which descends recursively through objects,
 * properties and values with one token of lookahead and fetches the files that directives name.
 * Writing goes through TextPrinter, which puts an @ directive before a value whose plain spelling
 * would be read back as another type. The two sides must therefore change together. Errors in the
 * text are raised as TextFormError with file and line, and records that the text cannot express as
 * EReadError. Line lists use the same parser, one line at a time.
 */
#include "tools/formc/FormText.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

namespace {

std::string ReadWholeFile(const std::filesystem::path& Path, const std::string& Quoted, int Line)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw TextFormError(Quoted, Line, "cannot open " + Path.string());
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The cast matters for bytes above 127: the character functions are undefined for negative values,
// which a signed char would give.
bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Tok { End, Ident, Number, String, Binary, Symbol };

// Line is where the token starts, so an error in a value that spans lines can point to its
// beginning.
struct Token {
    Tok Kind = Tok::End;
    std::string Text;       // identifier, number spelling, string bytes, binary bytes, symbol
    // When this is set, Text has kept just the low byte of each code, and Units must be used
    // instead.
    bool Wide = false;      // a string with a #code above 255
    std::u16string Units;   // the string as UTF-16 code units, for wide strings
    int Line = 1;
};

// Splits the text into tokens on demand. It keeps a view, not a copy, so the text must outlive it.
// FPos and FLine move forward together; code that steps over a line break has to count it.
class Lexer {
public:
    Lexer(std::string_view Text, std::string FileName) : FText(Text), FFile(std::move(FileName)) { }

    const std::string& File() const { return FFile; }

    [[noreturn]] void Fail(int Line, const std::string& Message) const { throw TextFormError(FFile, Line, Message); }

    // The first character decides the kind of token. At the end of the text it returns an End
    // token, and does so again on further calls.
    Token Next()
    {
        SkipSpace();
        Token t;
        t.Line = FLine;
        if (FPos >= FText.size())
            return t;
        const char c = FText[FPos];
        if (IsIdentStart(c)) {
            t.Kind = Tok::Ident;
            // A dot is taken in if another identifier part follows, so "Font.Color" is one token
            // while the dot in "Font." is left over as a symbol.
            while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || (FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
                t.Text += FText[FPos++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$'
                   || ((c == '-' || c == '+') && FPos + 1 < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$'))) {
            // A sign belongs to the number when a digit or '$' follows it directly; otherwise it
            // becomes a symbol.
            t.Kind = Tok::Number;
            t.Text += FText[FPos++];
            while (FPos < FText.size()) {
                const char d = FText[FPos];
                // A sign inside a number is accepted right after an exponent letter, so "1.5e-3s"
                // is one token. In "$1E-3" the E is a hex digit, so the token ends before the
                // minus.
                const bool exponentSign = (d == '+' || d == '-') && (t.Text.back() == 'e' || t.Text.back() == 'E') && t.Text.find('$') == std::string::npos;
                // Letters are gathered without checking, to take in hex digits, exponents and type
                // suffixes; whether the spelling is valid is decided later by TextParser::Number
                // or IntegerToken.
                if (!(std::isalnum(static_cast<unsigned char>(d)) || d == '.' || exponentSign))
                    break;
                t.Text += d;
                ++FPos;
            }
        } else if (c == '\'' || c == '#') {
            t.Kind = Tok::String;
            StringLiteral(t);
        } else if (c == '{') {
            t.Kind = Tok::Binary;
            BinaryLiteral(t);
        } else {
            t.Kind = Tok::Symbol;
            t.Text = std::string(1, c);
            ++FPos;
        }
        return t;
    }

private:
    void SkipSpace()
    {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n')
                ++FLine;
            if (c == '\n' || c == '\r' || c == ' ' || c == '\t')
                ++FPos;
            else
                break;
        }
    }

    // Text and Units grow in step, one byte and one code unit per call. #960 is 0x3C0: it sets
    // Wide, adds 0x3C0 to Units and leaves the byte 0xC0 in Text.
    void Append(Token& t, uint32_t Code)
    {
        // The codes are UTF-16 units, so a character beyond 0xFFFF has to be written as two #
        // codes.
        if (Code > 0xFFFF)
            Fail(FLine, "character code #" + std::to_string(Code) + " is too large");
        if (Code > 255)
            t.Wide = true;
        t.Units.push_back(char16_t(Code));
        t.Text.push_back(char(Code & 0xFF));
    }

    // Quoted runs and #codes, joined directly or across lines by "+".
    void StringLiteral(Token& t)
    {
        for (;;) {
            if (FPos < FText.size() && FText[FPos] == '\'') {
                ++FPos;
                for (;;) {
                    // A quoted run may not cross a line; a line break inside a string is written
                    // as #10.
                    if (FPos >= FText.size() || FText[FPos] == '\n')
                        Fail(t.Line, "unterminated string");
                    const char c = FText[FPos++];
                    if (c == '\'') {
                        // A doubled quote stands for one quote, so 'it''s' reads as it's; a single
                        // one ends the run.
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            ++FPos;
                            Append(t, '\'');
                            continue;
                        }
                        break;
                    }
                    // Without the cast, a byte such as 0xE9 could be sign-extended to 0xFFFFFFE9
                    // and refused as too large.
                    Append(t, static_cast<unsigned char>(c));
                }
            } else if (FPos < FText.size() && FText[FPos] == '#') {
                ++FPos;
                uint32_t code = 0;
                size_t digits = 0;
                // Six digits are enough to exceed 65535 and let Append refuse the code, and too
                // few to overflow 32 bits.
                while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])) && digits < 6) {
                    code = code * 10 + uint32_t(FText[FPos++] - '0');
                    ++digits;
                }
                if (digits == 0)
                    Fail(FLine, "# must be followed by a character code");
                Append(t, code);
            } else {
                // A "+" at the end of a line continues the literal on the next one.
                const size_t save = FPos;
                // SkipSpace may pass line breaks while looking for the "+", so the line number is
                // saved along with the position.
                const int saveLine = FLine;
                SkipSpace();
                if (FPos < FText.size() && FText[FPos] == '+') {
                    ++FPos;
                    SkipSpace();
                    if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#'))
                        continue;
                    Fail(FLine, "string expected after +");
                }
                // No "+" follows, so the literal is complete. Both values go back together;
                // restoring the position alone would count the skipped line breaks twice.
                FPos = save;
                FLine = saveLine;
                return;
            }
        }
    }

    void BinaryLiteral(Token& t)
    {
        ++FPos;
        // Holds the first digit of a pair, or -1 when none is waiting. In "{4D}" the 4 waits, then
        // D gives 4 << 4 | 13 = 0x4D. White space may even stand between the two digits.
        int high = -1;
        for (;;) {
            if (FPos >= FText.size())
                Fail(t.Line, "unterminated binary value");
            const char c = FText[FPos++];
            if (c == '}')
                break;
            if (c == '\n')
                ++FLine;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                continue;
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                Fail(FLine, std::string("invalid hex digit '") + c + "'");
            const int nibble = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
            if (high < 0) {
                high = nibble;
            } else {
                t.Text.push_back(char(high << 4 | nibble));
                high = -1;
            }
        }
        // A digit still waiting at the closing brace has no partner, so "{4D 5}" is refused.
        if (high >= 0)
            Fail(FLine, "odd number of hex digits");
    }

    std::string_view FText;
    std::string FFile;
    size_t FPos = 0;
    int FLine = 1;
};

// Recursive descent over the Lexer's tokens. FTok is the next token not yet consumed: the
// constructor loads the first one, and each parsing method starts on the first token of its
// construct and leaves FTok on the one after it. Advance overwrites FTok, so its text has to be
// copied before.
class TextParser {
public:
    TextParser(std::string_view Text, const std::string& FileName, std::filesystem::path BaseDir)
        : FLex(Text, FileName), FBase(std::move(BaseDir))
    {
        Advance();
    }

    ObjectRecord Root()
    {
        ObjectRecord root = Object(0);
        // Anything after the root's 'end' is an error, so a second root object is not silently
        // dropped.
        if (FTok.Kind != Tok::End)
            Fail("end of file expected after the root object");
        return root;
    }

    std::string LineLiteral()
    {
        // Wide strings are refused because the caller gets bytes, and Text has lost the upper half
        // of their codes.
        if (FTok.Kind != Tok::String || FTok.Wide)
            Fail("a string literal expected");
        std::string text = FTok.Text;
        Advance();
        return text;
    }

    bool AtEnd() const { return FTok.Kind == Tok::End; }
    int Line() const { return FTok.Line; }

private:
    [[noreturn]] void Fail(const std::string& Message) const { FLex.Fail(FTok.Line, Message); }

    void Advance() { FTok = FLex.Next(); }

    bool IsSymbol(char c) const { return FTok.Kind == Tok::Symbol && FTok.Text[0] == c; }
    // Keywords arrive from the Lexer as ordinary identifiers and are recognised here, regardless
    // of case.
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
        std::string name = FTok.Text;
        Advance();
        return name;
    }

    int64_t IntegerToken()
    {
        const std::optional<int64_t> n = FTok.Kind == Tok::Number ? ParseInteger(FTok.Text) : std::nullopt;
        if (!n)
            Fail("integer expected");
        Advance();
        return *n;
    }

    // Gives nullopt for a spelling that is not a whole number or does not fit into int64_t; Number
    // takes that as a sign to try the other numeric forms, IntegerToken as an error. "$FF" is 255
    // and "-$10" is -16.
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
            // Tested before the multiplication, because afterwards the value would already have
            // wrapped around.
            if (value > (std::numeric_limits<uint64_t>::max() - uint64_t(digit)) / uint64_t(base))
                return std::nullopt;
            value = value * uint64_t(base) + uint64_t(digit);
        }
        if (negative) {
            // The negative range reaches one further than the positive one: 9223372036854775808 is
            // allowed here but not below. Negating in unsigned arithmetic avoids the signed
            // overflow that this value would cause.
            if (value > uint64_t(std::numeric_limits<int64_t>::max()) + 1)
                return std::nullopt;
            return int64_t(0 - value);
        }
        if (value > uint64_t(std::numeric_limits<int64_t>::max()))
            return std::nullopt;
        return int64_t(value);
    }

    // Reads one object from its keyword to its 'end'. Depth grows by one for each level of
    // children, so deeply nested input ends in an error instead of exhausting the stack.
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
        // Whether this is the object's name or its class shows only at the next token: "object A:
        // B" has both, while "object B" has a class and an empty name.
        std::string first = Identifier("object name");
        if (IsSymbol(':')) {
            Advance();
            object.Name = std::move(first);
            object.ClassName = Identifier("class name");
        } else {
            object.ClassName = std::move(first);
        }
        if (IsSymbol('[')) {
            Advance();
            object.Flags |= ofChildPos;
            object.ChildPos = IntegerToken();
            Expect(']');
        }
        for (;;) {
            if (IsWord("end")) {
                Advance();
                return object;
            }
            // These words and 'end' are tested before a property is tried, so none of them can be
            // a property name; TextPrinter::Properties refuses them for that reason.
            if (IsWord("object") || IsWord("inherited") || IsWord("inline")) {
                object.Children.push_back(Object(Depth + 1));
                continue;
            }
            // Properties come before children. Once a child has been read, only another child or
            // 'end' may follow.
            if (!object.Children.empty())
                Fail("'end' or a child object expected");
            object.Properties.push_back(Property(Depth));
        }
    }

    PropertyRecord Property(int Depth)
    {
        PropertyRecord property;
        property.Name = Identifier("property name or 'end'");
        if (property.Name.size() > 255)
            Fail("property name longer than 255 bytes");
        Expect('=');
        property.Value = Value(Depth + 1);
        return property;
    }

    // The token's kind picks the type. Single-token values are finished inside the switch, while a
    // symbol leaves it for the bracketed forms and directives below. Fail does not return, so the
    // End case cannot run on into the next.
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
            // For True, False and nil the bytes are still empty, so this test concerns real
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
            while (!IsSymbol(']')) {
                v.Names.push_back(Identifier("set member"));
                // A comma is demanded when the set goes on, so "[]" and "[a]" need none.
                if (!IsSymbol(']'))
                    Expect(',');
            }
            Advance();
            return v;
        }
        if (IsSymbol('(')) {
            Advance();
            v.Type = ValueType::List;
            // List items stand side by side without separators. A missing ")" cannot loop forever,
            // because Value fails at the end of the text.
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
            return Directive(Depth);
        }
        Fail("value expected, found '" + FTok.Text + "'");
    }

    CollectionItem Item(int Depth)
    {
        if (!IsWord("item"))
            Fail("'item' expected");
        Advance();
        CollectionItem item;
        if (IsSymbol('[')) {
            Advance();
            // Index stays unset for an item without brackets, and the printer then writes none.
            item.Index = IntegerToken();
            Expect(']');
        }
        while (!IsWord("end"))
            item.Properties.push_back(Property(Depth));
        Advance();
        return item;
    }

    // Integers are tried first, which also keeps "$1c" the number 28 instead of a currency value.
    // Otherwise the last letter picks the type: "1.5s" is Single, "1.5c" Currency, "1.5d" Date,
    // and "1.5" without a suffix Extended.
    StreamValue Number(const std::string& Spelling)
    {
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
        // For the s and d forms this conversion serves as the check that the whole spelling is a
        // number; the value itself is used for Extended.
        const long double value = std::strtold(digits.c_str(), &end);
        if (digits.empty() || end != digits.c_str() + digits.size())
            Fail("invalid number " + Spelling);
        if (suffix == 's') {
            v.Type = ValueType::Single;
            // Converted again from the text, since going through the wider value could round
            // twice.
            v.Real = double(std::strtof(digits.c_str(), nullptr));
        } else if (suffix == 'd') {
            v.Type = ValueType::Date;
            v.Real = std::strtod(digits.c_str(), nullptr);
        } else {
            v.Type = ValueType::Extended;
            // This relies on long double being the 80-bit x87 format, whose value fills the first
            // ten bytes; the rest of the variable is padding.
            std::memcpy(v.Extended.data(), &value, 10);
        }
        return v;
    }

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
        // More than four decimals are refused, not rounded, and a digit is needed before the
        // point.
        if (fraction.size() > 4 || whole.empty())
            Fail("invalid currency value " + Digits);
        // Padding makes the digits a count of ten-thousandths: "-1.25" gives "1" and "2500", so
        // 12500, and the sign set aside above makes it -12500.
        fraction.resize(4, '0');
        const std::optional<int64_t> n = ParseInteger(whole + fraction);
        if (!n)
            Fail("invalid currency value " + Digits);
        return negative ? -*n : *n;
    }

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

    // A relative name is looked up from the base directory; an absolute one replaces it, as the
    // path operator does.
    std::filesystem::path AssetPath()
    {
        if (FTok.Kind != Tok::String)
            Fail("file name expected");
        std::filesystem::path path = FBase / FTok.Text;
        Advance();
        return path;
    }

    // Called with the "@" already consumed. bitmap, binary, lines and null produce a value by
    // themselves; the others read the value that follows and then check and change its type.
    StreamValue Directive(int Depth)
    {
        // Kept because FTok has moved on by the time a mismatch is noticed, and the error should
        // point to the directive.
        const int line = FTok.Line;
        const std::string name = Identifier("directive name");
        StreamValue v;
        if (SameWord(name, "bitmap") || SameWord(name, "binary")) {
            const std::string bytes = ReadWholeFile(AssetPath(), FLex.File(), line);
            v.Type = ValueType::Binary;
            if (SameWord(name, "bitmap")) {
                // Leaves room for the four length bytes within a 32-bit size.
                if (bytes.size() > UINT32_MAX - 4)
                    Fail("bitmap too large");
                const uint32_t size = uint32_t(bytes.size());
                // A bitmap is preceded by its length, low byte first: a file of 1078 bytes (0x436)
                // starts with 36 04 00 00. binary takes the file's bytes as they are.
                for (int i = 0; i < 4; ++i)
                    v.Bytes.push_back(char((size >> (8 * i)) & 0xFF));
            }
            v.Bytes += bytes;
            return v;
        }
        if (SameWord(name, "lines")) {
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
        // The extra level makes a chain of directives count as nesting, so it cannot recurse
        // without limit.
        v = Value(Depth + 1);
        // Changes the type label alone. The condition is worked out by the caller from the value's
        // original type and range, so "@int8 200" fails because 200 is above 127.
        const auto retag = [&](ValueType to, bool ok) {
            if (!ok)
                FLex.Fail(line, "@" + name + " does not fit this value");
            v.Type = to;
        };
        if (SameWord(name, "int8"))
            retag(ValueType::Int8, v.IsInteger() && v.Integer >= INT8_MIN && v.Integer <= INT8_MAX);
        else if (SameWord(name, "int16"))
            retag(ValueType::Int16, v.IsInteger() && v.Integer >= INT16_MIN && v.Integer <= INT16_MAX);
        else if (SameWord(name, "int32"))
            retag(ValueType::Int32, v.IsInteger() && v.Integer >= INT32_MIN && v.Integer <= INT32_MAX);
        else if (SameWord(name, "int64"))
            retag(ValueType::Int64, v.IsInteger());
        else if (SameWord(name, "string"))
            retag(ValueType::String, (v.Type == ValueType::String || v.Type == ValueType::LString) && v.Bytes.size() <= 255);
        else if (SameWord(name, "lstring"))
            retag(ValueType::LString, v.Type == ValueType::String || v.Type == ValueType::LString);
        else if (SameWord(name, "utf8"))
            retag(ValueType::Utf8String, v.Type == ValueType::String || v.Type == ValueType::LString);
        else if (SameWord(name, "ident"))
            retag(ValueType::Ident, v.Type == ValueType::String);
        else if (SameWord(name, "wstring")) {
            // Each byte becomes one code unit, 0xE9 turning into 0x00E9. The type is left alone
            // here because the check below still needs the old one; a literal that is already wide
            // passes unchanged.
            if (v.Type == ValueType::String || v.Type == ValueType::LString) {
                v.Wide.clear();
                for (char c : v.Bytes)
                    v.Wide.push_back(char16_t(static_cast<unsigned char>(c)));
                v.Bytes.clear();
            }
            retag(ValueType::WString, v.Type == ValueType::String || v.Type == ValueType::LString || v.Type == ValueType::WString);
        } else if (SameWord(name, "double")) {
            // A number without suffix, point or exponent has been read as an integer and is
            // refused here, which is why ShortestReal always writes a point or an exponent.
            if (v.Type != ValueType::Extended)
                FLex.Fail(line, "@double needs a floating-point number");
            long double value = 0;
            std::memcpy(&value, v.Extended.data(), 10);
            v.Real = double(value);
            v.Type = ValueType::Double;
        } else if (SameWord(name, "extended")) {
            // The ten bytes are taken in storage order; the printer uses this form for values that
            // have no decimal spelling.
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

    // Deeper than the binary form allows: a directive in front of a value adds a level here.
    static constexpr int kMaxNesting = 2 * kMaxStreamNesting + 2;

    Lexer FLex;
    std::filesystem::path FBase;
    Token FTok;
};

// ---- printing

std::string ShortestReal(double Value, int MaxDigits, bool Single)
{
    if (!std::isfinite(Value))
        throw EReadError("a value that is not a finite number has no text form");
    char buffer[64];
    // Tries more and more significant digits until the text reads back as the same number: the
    // Single nearest to 0.1 stops at "0.1". The callers' limits, 9 digits for Single and 17 for
    // double, are enough for an exact return.
    for (int digits = 1; digits <= MaxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, Value);
        if (Single ? std::strtof(buffer, nullptr) == float(Value) : std::strtod(buffer, nullptr) == Value)
            break;
    }
    std::string text = buffer;
    // Keeps a whole number from being read back as an integer: 3 becomes "3.0".
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

// Finds the shortest decimal that gives back the same ten bytes, or nullopt for infinities, NaNs
// and patterns no decimal yields; the caller then writes the bytes in hex. Comparing bytes rather
// than values also catches two encodings of one number.
std::optional<std::string> ExtendedText(const std::array<uint8_t, 10>& Raw)
{
    long double value = 0;
    std::memcpy(&value, Raw.data(), 10);
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[80];
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
        long double back = std::strtold(buffer, nullptr);
        std::array<uint8_t, 10> again {};
        std::memcpy(again.data(), &back, 10);
        if (again == Raw) {
            std::string text = buffer;
            if (text.find_first_of(".eE") == std::string::npos)
                text += ".0";
            return text;
        }
    }
    return std::nullopt;  // an unnormal pattern that no decimal reproduces
}

std::string CurrencyText(int64_t Value)
{
    const bool negative = Value < 0;
    // Negated as unsigned, so the smallest int64_t also gets its correct magnitude.
    const uint64_t magnitude = negative ? 0 - uint64_t(Value) : uint64_t(Value);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    // Restores the leading zeros that the number lost: 10005 leaves 5, which must become "0005" to
    // print 1.0005c and not 1.5c.
    fraction.insert(0, 4 - fraction.size(), '0');
    // At least one decimal stays, so 12500 prints as 1.25c and 10000 as 1.0c.
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + text + "." + fraction + "c";
}

// Printable ASCII goes into quoted runs and all else into # codes, joined without "+": A, line
// feed, B becomes 'A'#10'B'. NeedsDirective stays true if no unit exceeds 255, because the Lexer
// would then read the literal as a byte string.
std::string WideLiteral(const std::u16string& Units, bool& NeedsDirective)
{
    std::string out;
    bool quoted = false;
    NeedsDirective = true;
    for (char16_t u : Units) {
        if (u > 255)
            NeedsDirective = false;
        if (u >= 32 && u <= 126) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            out += char(u);
            if (u == '\'')
                out += '\'';
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            out += "#" + std::to_string(unsigned(u));
        }
    }
    if (quoted)
        out += '\'';
    // An empty string still needs a token of its own.
    if (out.empty())
        out = "''";
    return out;
}

// Accepts identifiers joined by single dots. partStart is true where a new part must begin, so
// ".a", "a..b" and "a." all fail, the last because the name ends while a part is still expected.
bool IsDottedIdent(const std::string& Name)
{
    if (Name.empty())
        return false;
    bool partStart = true;
    for (char c : Name) {
        if (c == '.') {
            if (partStart)
                return false;
            partStart = true;
        } else if (partStart ? !IsIdentStart(c) : !IsIdentChar(c)) {
            return false;
        } else {
            partStart = false;
        }
    }
    return !partStart;
}

// Tells whether a name can stand as a bare identifier value. True, False and nil are left out
// because Value would read them as constants; such an identifier is written as "@ident" with a
// string.
bool IsPlainIdent(const std::string& Name)
{
    if (Name.empty() || !IsIdentStart(Name[0]))
        return false;
    for (char c : Name)
        if (!IsIdentChar(c))
            return false;
    return !SameWord(Name, "True") && !SameWord(Name, "False") && !SameWord(Name, "nil");
}

// Starts a new line before each group of 32 bytes, the first included, so the digits begin below
// the opening brace. Empty input gives no line at all.
std::string HexLines(const std::string& Bytes, const std::string& Indent)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < Bytes.size(); ++i) {
        if (i % 32 == 0)
            out += "\n" + Indent;
        const auto b = static_cast<unsigned char>(Bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// Writes records in the syntax TextParser reads. Object and Properties append to FOut, while Value
// returns its text, so a caller of Value can place it.
class TextPrinter {
public:
    std::string Take() { return std::move(FOut); }

    void Object(const ObjectRecord& Object, int Level)
    {
        const std::string indent(size_t(Level) * 2, ' ');
        const char* keyword = "object";
        if (Object.Flags & ofInline)
            keyword = "inline";
        else if (Object.Flags & ofInherited)
            keyword = "inherited";
        // The syntax has one keyword per object, so inline and inherited together cannot be
        // written, nor can flags it has no notation for.
        if ((Object.Flags & ~(ofInherited | ofInline | ofChildPos)) || ((Object.Flags & ofInline) && (Object.Flags & ofInherited)))
            throw EReadError("object flags " + std::to_string(Object.Flags) + " have no text form");
        // A binary stream may carry any bytes as a name; the text form has only identifiers.
        if (!IsDottedIdent(Object.ClassName) || Object.ClassName.find('.') != std::string::npos
            || (!Object.Name.empty() && (!IsDottedIdent(Object.Name) || Object.Name.find('.') != std::string::npos)))
            throw EReadError("object '" + Object.Name + ": " + Object.ClassName + "' has no text form");
        FOut += indent + keyword + " ";
        FOut += Object.Name.empty() ? Object.ClassName : Object.Name + ": " + Object.ClassName;
        if (Object.Flags & ofChildPos)
            FOut += "[" + std::to_string(Object.ChildPos) + "]";
        FOut += "\n";
        Properties(Object.Properties, Level + 1);
        // Children follow the properties because the parser accepts no property after a child.
        // this-> is needed since the parameter has the same name as the method.
        for (const ObjectRecord& child : Object.Children)
            this->Object(child, Level + 1);
        FOut += indent + "end\n";
    }

private:
    void Properties(const std::vector<PropertyRecord>& Properties, int Level)
    {
        const std::string indent(size_t(Level) * 2, ' ');
        for (const PropertyRecord& property : Properties) {
            // At the start of a property the parser would take these words, in any case, as the
            // end of the object or the start of a child.
            if (!IsDottedIdent(property.Name) || SameWord(property.Name, "end") || SameWord(property.Name, "object")
                || SameWord(property.Name, "inherited") || SameWord(property.Name, "inline"))
                throw EReadError("property name '" + property.Name + "' has no text form");
            FOut += indent + property.Name + " = " + Value(property.Value, Level) + "\n";
        }
    }

    std::string Value(const StreamValue& v, int Level)
    {
        const std::string inner(size_t(Level + 1) * 2, ' ');
        switch (v.Type) {
        case ValueType::Null: return "@null";
        case ValueType::False: return "False";
        case ValueType::True: return "True";
        case ValueType::Nil: return "nil";
        case ValueType::Int8:
        case ValueType::Int16:
        case ValueType::Int32:
        case ValueType::Int64: {
            const std::string number = std::to_string(v.Integer);
            // The bare number is enough when MakeInteger picks the same type for it, as the parser
            // will; otherwise a directive keeps the stored width.
            if (StreamValue::MakeInteger(v.Integer).Type == v.Type)
                return number;
            return "@" + std::string(ValueTypeName(v.Type)) + " " + number;
        }
        case ValueType::Extended:
            if (const std::optional<std::string> text = ExtendedText(v.Extended))
                return *text;
            return "@extended {" + HexLines(std::string(v.Extended.begin(), v.Extended.end()), "") + "}";
        case ValueType::Single: return ShortestReal(v.Real, 9, true) + "s";
        case ValueType::Double: return "@double " + ShortestReal(v.Real, 17, false);
        case ValueType::Date: return ShortestReal(v.Real, 17, false) + "d";
        case ValueType::Currency: return CurrencyText(v.Integer);
        case ValueType::String:
            return PrintStringLiteral(v.Bytes);
        case ValueType::LString:
            // Up to 255 bytes, the plain literal would stand for the short string type, so the
            // directive is needed to keep the long one.
            return (v.Bytes.size() <= 255 ? "@lstring " : "") + PrintStringLiteral(v.Bytes);
        case ValueType::Utf8String: return "@utf8 " + PrintStringLiteral(v.Bytes);
        case ValueType::WString: {
            bool needsDirective = false;
            const std::string literal = WideLiteral(v.Wide, needsDirective);
            return (needsDirective ? "@wstring " : "") + literal;
        }
        case ValueType::Ident:
            return IsPlainIdent(v.Bytes) ? v.Bytes : "@ident " + PrintStringLiteral(v.Bytes);
        case ValueType::Binary: return "{" + HexLines(v.Bytes, inner) + "}";
        case ValueType::Set: {
            std::string out = "[";
            for (size_t i = 0; i < v.Names.size(); ++i) {
                // Members have no quoted form to fall back on, unlike identifier values, so an
                // unsuitable name is an error.
                if (!IsPlainIdent(v.Names[i]))
                    throw EReadError("set member '" + v.Names[i] + "' has no text form");
                out += (i ? ", " : "") + v.Names[i];
            }
            return out + "]";
        }
        case ValueType::List: {
            std::string out = "(";
            for (const StreamValue& item : v.Items)
                out += "\n" + inner + Value(item, Level + 1);
            return out + ")";
        }
        case ValueType::Collection: {
            std::string out = "<";
            for (const CollectionItem& item : v.Collection) {
                out += "\n" + inner + "item";
                if (item.Index)
                    out += "[" + std::to_string(*item.Index) + "]";
                out += "\n";
                // Properties writes to FOut, but this text belongs inside the value being built.
                // The new tail is copied into out and cut off again, so FOut is as long after the
                // call as before and Properties can append the finished value in its place.
                const size_t before = FOut.size();
                Properties(item.Properties, Level + 2);
                out += FOut.substr(before);
                FOut.resize(before);
                out += inner + "end";
            }
            return out + ">";
        }
        }
        throw EReadError("value type has no text form");
    }

    std::string FOut;
};

} // namespace

// FileName appears in error messages alone; BaseDir is where the directives look for their files.
ObjectRecord ParseFormText(std::string_view Text, const std::string& FileName, const std::filesystem::path& BaseDir)
{
    return TextParser(Text, FileName, BaseDir).Root();
}

ObjectRecord ReadFormTextFile(const std::filesystem::path& Path)
{
    const std::string text = ReadWholeFile(Path, Path.string(), 0);
    // Assets named in the form are thus looked up beside the form file, whatever the current
    // directory is.
    return ParseFormText(text, Path.string(), Path.parent_path());
}

std::string PrintFormText(const ObjectRecord& Root)
{
    TextPrinter printer;
    printer.Object(Root, 0);
    return printer.Take();
}

std::string PrintStringLiteral(std::string_view Bytes)
{
    std::u16string units;
    // The cast keeps bytes above 127 from turning into large code units: 0xE9 must come out as
    // #233.
    for (char c : Bytes)
        units.push_back(char16_t(static_cast<unsigned char>(c)));
    // No unit here exceeds 255, so the flag says nothing new; the caller chooses the directive.
    bool unused = false;
    return WideLiteral(units, unused);
}

// Reads one string literal per line. Each line, the last included, must end with a line break; an
// empty text gives an empty list, and an empty string has to be written as '' since a blank line
// holds no literal.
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
        // The view stops before the line break, so a "+" cannot carry a literal over to the next
        // line here. A carriage return at its end is skipped as white space.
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
    // Errors inside the list name the list file itself, even when a form's @lines directive asked
    // for it.
    return ParseLineList(ReadWholeFile(Path, Path.string(), 0), Path.string());
}
