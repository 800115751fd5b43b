/*
 * Writes a tree of ObjectRecord as text in the form that the parser reads. PrintFormText starts a
 * TextPrinter, whose Object method appends header, properties and children to the shared buffer
 * FOut, while Value returns the text of one value and calls itself for lists. Where a plain
 * spelling would read back as another type, a directive or suffix marks the intended one. Names,
 * flags and types that the text cannot express raise EReadError, and the text gathered so far is
 * dropped with the printer.
 */
#include "tools/formc/FormText.h"
#include "tools/formc/FormTextLexer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace formtext;

namespace {

// The fewest significant digits that read back to the same value (for a float, through strtof).
std::string ShortestReal(double Value, int MaxDigits, bool Single)
{
    char buffer[64];
    // Tries one digit more each time and stops at the first text that reads back equal; 0.1 is
    // done after one digit. The callers pass 9 digits for a float and 17 for a double, which is
    // enough for any finite value, and they write infinities and NaNs as hex.
    for (int digits = 1; digits <= MaxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, Value);
        if (Single ? std::strtof(buffer, nullptr) == float(Value) : std::strtod(buffer, nullptr) == Value)
            break;
    }
    std::string text = buffer;
    // Marks the text as a real number: 5 comes out as "5.0", while "1e+02" already shows it by its
    // exponent.
    if (text.find_first_of(".eE") == std::string::npos)
        text += ".0";
    return text;
}

// Returns nothing for infinities, NaNs and patterns that no decimal gives back; the caller then
// writes the ten bytes in hex.
std::optional<std::string> ExtendedText(const std::array<uint8_t, 10>& Raw)
{
    // Set to zero first because a long double usually takes more room than the ten bytes copied
    // into it.
    long double value = 0;
    std::memcpy(&value, Raw.data(), 10);
    if (!std::isfinite(value))
        return std::nullopt;
    char buffer[80];
    // Whole numbers read best written out: 100.0 rather than 1e+02.
    if (value == std::truncl(value) && std::fabs(value) < 1e18L) {
        // The ".0" is needed, since the parser would read a bare 100 as an integer. The limit of
        // 1e18 keeps the text well inside the buffer.
        std::snprintf(buffer, sizeof buffer, "%.0Lf.0", value);
        return std::string(buffer);
    }
    // 21 significant digits are enough for the 64-bit mantissa of the 80-bit type.
    for (int digits = 1; digits <= 21; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*Lg", digits, value);
        long double back = std::strtold(buffer, nullptr);
        std::array<uint8_t, 10> again {};
        std::memcpy(again.data(), &back, 10);
        // Compares bytes and not values, so that a pattern which merely equals the number does not
        // pass for the original.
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
    // Negated as unsigned, because the smallest int64_t has no positive counterpart.
    const uint64_t magnitude = negative ? 0 - uint64_t(Value) : uint64_t(Value);
    std::string text = std::to_string(magnitude / 10000);
    std::string fraction = std::to_string(magnitude % 10000);
    // The zeros at the front carry the place value: 10500 splits into 1 and 500, padded to "0500"
    // and trimmed to "05", which gives "1.05c". Trimming stops at one digit, so 20000 is "2.0c".
    fraction.insert(0, 4 - fraction.size(), '0');
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    return (negative ? "-" : "") + text + "." + fraction + "c";
}

// Printable ASCII goes in quotes, everything else as #codes; WideCodes says whether a #code
// above 127 came out, which makes the literal read back as a WString.
std::string WideLiteral(const std::u16string& Units, bool& WideCodes)
{
    std::string out;
    bool quoted = false;
    WideCodes = false;
    for (char16_t u : Units) {
        // The limit must match the one in Lexer::Append: #127 still leaves a literal 8-bit, #128
        // makes it wide.
        if (u > 127)
            WideCodes = true;
        if (u >= 32 && u <= 126) {
            if (!quoted) {
                out += '\'';
                quoted = true;
            }
            out += char(u);
            // A quote inside quotes is doubled, as the lexer expects.
            if (u == '\'')
                out += '\'';
        } else {
            if (quoted) {
                out += '\'';
                quoted = false;
            }
            // Appended, never "literal" + std::string: g++ 12 at -O3 warns falsely (-Wrestrict,
            // GCC bug 105651) inside the insert at the front that such a sum makes.
            out += '#';
            out += std::to_string(unsigned(u));
        }
    }
    if (quoted)
        out += '\'';
    // No characters still need a token, or the parser would find no value.
    if (out.empty())
        out = "''";
    return out;
}

bool IsDottedIdent(const std::string& Name)
{
    if (Name.empty())
        return false;
    // True while the next character has to start a part. That refuses ".A" and "A..B" at the dot,
    // and "A." at the final return.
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

bool IsPlainIdent(const std::string& Name)
{
    if (Name.empty() || !IsIdentStart(Name[0]))
        return false;
    for (char c : Name)
        if (!IsIdentChar(c))
            return false;
    // These three words would read back as values of their own type, not as identifiers.
    return !SameWord(Name, "True") && !SameWord(Name, "False") && !SameWord(Name, "nil");
}

std::string HexLines(const std::string& Bytes, const std::string& Indent)
{
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < Bytes.size(); ++i) {
        // Starts a new line before every 32nd byte, the first included. No bytes give an empty
        // text, so an empty block prints as {}.
        if (i % 32 == 0)
            out += "\n" + Indent;
        const auto b = static_cast<unsigned char>(Bytes[i]);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// The exact bytes of a value in hex, on one line, for the directives that take them.
std::string HexBytes(const void* Data, size_t Size)
{
    // Drops the line break that HexLines puts first. This needs at least one byte, and at most 32
    // to stay on one line; the callers pass 4 or 8.
    return "{" + HexLines(std::string(static_cast<const char*>(Data), Size), "").substr(1) + "}";
}

bool HasHighBytes(const std::string& Bytes)
{
    for (char c : Bytes)
        if (static_cast<unsigned char>(c) > 127)
            return true;
    return false;
}

// The text of an 8-bit string; Directive is written in front of it when the plain literal
// would read back as another type (a #code above 127 reads back wide).
std::string ByteStringText(const std::string& Bytes, const char* Directive, bool Plain)
{
    // Plain tells whether the bare literal would already give the wanted type for this length.
    // High bytes force the directive in any case.
    const std::string literal = PrintStringLiteral(Bytes);
    return Plain && !HasHighBytes(Bytes) ? literal : std::string(Directive) + " " + literal;
}

class TextPrinter {
public:
    // Moves the text out, so it is called once, when the tree is finished.
    std::string Take() { return std::move(FOut); }

    void Object(const ObjectRecord& Object, int Level)
    {
        const std::string indent(size_t(Level) * 2, ' ');
        const char* keyword = "object";
        if (Object.Flags & ofInline)
            keyword = "inline";
        else if (Object.Flags & ofInherited)
            keyword = "inherited";
        // Unknown flags, or inline and inherited together, have no keyword that would bring them
        // back.
        if ((Object.Flags & ~(ofInherited | ofInline | ofChildPos)) || ((Object.Flags & ofInline) && (Object.Flags & ofInherited)))
            throw EReadError("object flags " + std::to_string(Object.Flags) + " have no text form");
        // A binary stream may carry any bytes as a name; the text form has only identifiers.
        if (!IsDottedIdent(Object.ClassName) || Object.ClassName.find('.') != std::string::npos
            || (!Object.Name.empty() && (!IsDottedIdent(Object.Name) || Object.Name.find('.') != std::string::npos)))
            throw EReadError("object '" + Object.Name + ": " + Object.ClassName + "' has no text form");
        FOut += indent + keyword + " ";
        FOut += Object.Name.empty() ? Object.ClassName : Object.Name + ": " + Object.ClassName;
        if (Object.Flags & ofChildPos)
            FOut += '[' + std::to_string(Object.ChildPos) + ']';
        FOut += "\n";
        // Properties go before the children, as the parser accepts none after the first child.
        Properties(Object.Properties, Level + 1);
        for (const ObjectRecord& child : Object.Children)
            this->Object(child, Level + 1);
        FOut += indent + "end\n";
    }

private:
    void Properties(const std::vector<PropertyRecord>& Properties, int Level)
    {
        const std::string indent(size_t(Level) * 2, ' ');
        for (const PropertyRecord& property : Properties) {
            // "end" would close the object early, and the parser takes the other three as the
            // start of a child.
            if (!IsDottedIdent(property.Name) || SameWord(property.Name, "end") || SameWord(property.Name, "object")
                || SameWord(property.Name, "inherited") || SameWord(property.Name, "inline"))
                throw EReadError("property name '" + property.Name + "' has no text form");
            FOut += indent + property.Name + " = " + Value(property.Value, Level) + "\n";
        }
    }

    // Level is that of the line on which the value starts; whatever needs lines of its own is
    // indented one level deeper.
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
            // MakeInteger shows which type the parser would give the bare number; if that is not
            // the stored one, the directive names it.
            if (StreamValue::MakeInteger(v.Integer).Type == v.Type)
                return number;
            return "@" + std::string(ValueTypeName(v.Type)) + " " + number;
        }
        case ValueType::Extended:
            if (const std::optional<std::string> text = ExtendedText(v.Extended))
                return *text;
            return "@extended {" + HexLines(std::string(v.Extended.begin(), v.Extended.end()), "") + "}";
        case ValueType::Single: {
            const float value = v.Single;
            if (!std::isfinite(value))
                return "@single " + HexBytes(&value, sizeof value);
            return ShortestReal(value, 9, true) + "s";
        }
        case ValueType::Double:
            if (!std::isfinite(v.Real))
                return "@double " + HexBytes(&v.Real, sizeof v.Real);
            // There is no suffix for this type, and a bare decimal would read back as Extended.
            return "@double " + ShortestReal(v.Real, 17, false);
        case ValueType::Date:
            if (!std::isfinite(v.Real))
                return "@date " + HexBytes(&v.Real, sizeof v.Real);
            return ShortestReal(v.Real, 17, false) + "d";
        case ValueType::Currency: return CurrencyText(v.Integer);
        case ValueType::String: return ByteStringText(v.Bytes, "@string", true);
        // A bare literal of up to 255 bytes is taken to read back as String, so a shorter LString
        // needs its directive.
        case ValueType::LString: return ByteStringText(v.Bytes, "@lstring", v.Bytes.size() > 255);
        case ValueType::Utf8String: return ByteStringText(v.Bytes, "@utf8", false);
        case ValueType::WString: {
            bool wideCodes = false;
            const std::string literal = WideLiteral(v.Wide, wideCodes);
            // A #code above 127 makes the literal wide by itself; plain ASCII needs the directive
            // or it would read back as 8-bit text.
            return (wideCodes ? "" : "@wstring ") + literal;
        }
        case ValueType::Ident:
            // Dotted identifiers and words such as True go out as a quoted literal behind @ident.
            return IsPlainIdent(v.Bytes) ? v.Bytes : ByteStringText(v.Bytes, "@ident", false);
        case ValueType::Binary: return '{' + HexLines(v.Bytes, inner) + '}';
        case ValueType::Set: {
            std::string out = "[";
            for (size_t i = 0; i < v.Names.size(); ++i) {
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
                    out += '[' + std::to_string(*item.Index) + ']';
                out += "\n";
                // Properties can only append to FOut, so FOut serves as scratch space here. The
                // new tail is copied to out and cut off again, which leaves the buffer as the
                // caller had it. Nested collections work the same way, each from its own starting
                // size.
                const size_t before = FOut.size();
                Properties(item.Properties, Level + 2);
                out += FOut.substr(before);
                FOut.resize(before);
                out += inner + "end";
            }
            return out + ">";
        }
        }
        // Reached by a type without a case above.
        throw EReadError("value type has no text form");
    }

    std::string FOut;
};

} // namespace

std::string PrintFormText(const ObjectRecord& Root)
{
    TextPrinter printer;
    printer.Object(Root, 0);
    return printer.Take();
}

std::string PrintStringLiteral(std::string_view Bytes)
{
    // Widening through unsigned char keeps a high byte at 128 to 255, so byte 200 prints as #200.
    std::u16string units;
    for (char c : Bytes)
        units.push_back(char16_t(static_cast<unsigned char>(c)));
    // The flag is not needed here, as ByteStringText checks the bytes for high values itself.
    bool unused = false;
    return WideLiteral(units, unused);
}

