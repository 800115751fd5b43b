// The lexer of the text form: identifiers (dotted), numbers, string literals joined from
// quoted runs and #codes, hex binary blocks and single-character symbols.
#pragma once

#include "tools/formc/FormText.h"

#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

namespace formtext {

// The cast to unsigned char is needed because the cctype functions are undefined for negative char
// values, which bytes above 127 can be. The printer uses these two tests as well, so a change here
// moves what both sides accept as a name.
inline bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Keywords of the text form are compared without regard to case.
inline bool SameWord(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

enum class Tok { End, Ident, Number, String, Binary, Symbol };

// For a string, Text and Units grow together, one entry per character, and Text keeps just the low
// byte of each. Line is the line on which the token starts, even if a literal runs over several
// lines.
struct Token {
    Tok Kind = Tok::End;
    std::string Text;       // identifier, number spelling, string bytes, binary bytes, symbol
    bool Wide = false;      // a string with a #code above 127: a WString, as other converters read it
    bool Beyond8Bit = false; // a #code above 255, which no 8-bit string can hold
    std::u16string Units;   // the string as UTF-16 code units, for wide strings
    int Line = 1;
};


// Hands out one token per call of Next and keeps returning End once the text is used up. It holds
// a view of the text and not a copy, so the text must outlive the lexer.
class Lexer {
public:
    Lexer(std::string_view Text, std::string FileName) : FText(Text), FFile(std::move(FileName)) { }

    const std::string& File() const { return FFile; }

    [[noreturn]] void Fail(int Line, const std::string& Message) const { throw TextFormError(FFile, Line, Message); }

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
            // A dot belongs to the identifier only if another part starts right after it:
            // "Font.Name" is one token, while "Font." gives Font and then the symbol ".".
            while (FPos < FText.size() && (IsIdentChar(FText[FPos]) || (FText[FPos] == '.' && FPos + 1 < FText.size() && IsIdentStart(FText[FPos + 1]))))
                t.Text += FText[FPos++];
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$'
                   || ((c == '-' || c == '+') && FPos + 1 < FText.size() && (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$'))) {
            // A sign reaches this branch only with a digit or "$" right behind it; a lone "-"
            // becomes a symbol. The token is just a spelling, suffix letters included, and the
            // parser decides whether it is a valid number.
            t.Kind = Tok::Number;
            t.Text += FText[FPos++];
            while (FPos < FText.size()) {
                const char d = FText[FPos];
                // In "1e-5" the minus after the e stays in the token. In "$1E+2" the E is a hex
                // digit, so the token ends before the plus.
                const bool exponentSign = (d == '+' || d == '-') && (t.Text.back() == 'e' || t.Text.back() == 'E') && t.Text.find('$') == std::string::npos;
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

    // Bytes inside quotes stay 8-bit text whatever their value; a #code above 127 names a
    // character beyond ASCII and makes the literal wide.
    void Append(Token& t, uint32_t Code, bool FromCode)
    {
        if (Code > 0xFFFF)
            Fail(FLine, "character code #" + std::to_string(Code) + " is too large");
        if (FromCode && Code > 127)
            t.Wide = true;
        if (Code > 255)
            t.Beyond8Bit = true;
        // Text loses the high byte of a code above 255, so whoever wants 8-bit text must look at
        // Beyond8Bit first.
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
                    if (FPos >= FText.size() || FText[FPos] == '\n')
                        Fail(t.Line, "unterminated string");
                    const char c = FText[FPos++];
                    if (c == '\'') {
                        // A doubled quote stands for one quote character: 'it''s' gives it's.
                        if (FPos < FText.size() && FText[FPos] == '\'') {
                            ++FPos;
                            Append(t, '\'', false);
                            continue;
                        }
                        break;
                    }
                    Append(t, static_cast<unsigned char>(c), false);
                }
            } else if (FPos < FText.size() && FText[FPos] == '#') {
                ++FPos;
                uint32_t code = 0;
                size_t digits = 0;
                // Six digits keep the code at 999999 or less, so it cannot overflow before Append
                // refuses what is above 65535.
                while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos])) && digits < 6) {
                    code = code * 10 + uint32_t(FText[FPos++] - '0');
                    ++digits;
                }
                if (digits == 0)
                    Fail(FLine, "# must be followed by a character code");
                Append(t, code, true);
            } else {
                // A "+" at the end of a line continues the literal on the next one.
                const size_t save = FPos;
                const int saveLine = FLine;
                SkipSpace();
                if (FPos < FText.size() && FText[FPos] == '+') {
                    ++FPos;
                    SkipSpace();
                    if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#'))
                        continue;
                    Fail(FLine, "string expected after +");
                }
                FPos = save;
                FLine = saveLine;
                return;
            }
        }
    }

    void BinaryLiteral(Token& t)
    {
        ++FPos;
        // The first digit of a pair waits in high, and -1 means that none is waiting. For "4A"
        // high becomes 4, then 4 << 4 | 10 gives the byte 74.
        int high = -1;
        for (;;) {
            if (FPos >= FText.size())
                Fail(t.Line, "unterminated binary value");
            const char c = FText[FPos++];
            if (c == '}')
                break;
            // Line breaks are counted here too, since the block skips its blanks without SkipSpace
            // and later tokens need the right line.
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
        // A digit still waiting at the closing brace is half a byte. Blanks do not matter to the
        // pairing, so "4 A" is one whole byte.
        if (high >= 0)
            Fail(FLine, "odd number of hex digits");
    }

    std::string_view FText;
    std::string FFile;
    size_t FPos = 0;
    int FLine = 1;
};


} // namespace formtext
