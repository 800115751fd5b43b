/*
 * Makes, reads and compares the typed values of a component stream. The Make functions choose a
 * type tag to suit the content, and the As functions check that tag before they hand out the
 * matching member, raising EReadError through WrongType when it does not fit. Text leaves AsString
 * in the program's 8-bit code page, whichever string type held it.
 */
#include "platform/classes/StreamValue.h"

#include "platform/classes/Cp1252.h"
#include "platform/classes/Exception.h"

#include <QString>

namespace {

[[noreturn]] void WrongType(const StreamValue& Value, const char* Wanted)
{
    throw EReadError(std::string("Invalid property value: ") + Wanted + " expected, "
        + ValueTypeName(Value.Type) + " found");
}

} // namespace

const char* ValueTypeName(ValueType Type)
{
    switch (Type) {
    case ValueType::Null: return "null";
    case ValueType::List: return "list";
    case ValueType::Int8: return "int8";
    case ValueType::Int16: return "int16";
    case ValueType::Int32: return "int32";
    case ValueType::Extended: return "extended";
    case ValueType::String: return "string";
    case ValueType::Ident: return "identifier";
    case ValueType::False: return "false";
    case ValueType::True: return "true";
    case ValueType::Binary: return "binary";
    case ValueType::Set: return "set";
    case ValueType::LString: return "long string";
    case ValueType::Nil: return "nil";
    case ValueType::Collection: return "collection";
    case ValueType::Single: return "single";
    case ValueType::Currency: return "currency";
    case ValueType::Date: return "date";
    case ValueType::WString: return "wide string";
    case ValueType::Int64: return "int64";
    case ValueType::Utf8String: return "UTF-8 string";
    case ValueType::Double: return "double";
    }
    // Reached when Type holds a number that is no enumerator, as can happen when a byte is cast to
    // ValueType.
    return "unknown";
}

// Properties are compared in order, so the same properties stored in another order make the items
// unequal. An unset Index differs from an Index of 0.
bool CollectionItem::operator==(const CollectionItem& Other) const
{
    return Index == Other.Index && Properties == Other.Properties;
}

// Picks the narrowest type that holds the number: 127 becomes Int8, 128 Int16, 40000 Int32 and
// 3000000000 Int64.
StreamValue StreamValue::MakeInteger(int64_t Value)
{
    StreamValue v;
    v.Integer = Value;
    if (Value >= INT8_MIN && Value <= INT8_MAX)
        v.Type = ValueType::Int8;
    else if (Value >= INT16_MIN && Value <= INT16_MAX)
        v.Type = ValueType::Int16;
    else if (Value >= INT32_MIN && Value <= INT32_MAX)
        v.Type = ValueType::Int32;
    else
        v.Type = ValueType::Int64;
    return v;
}

StreamValue StreamValue::MakeString(std::string Text)
{
    StreamValue v;
    // Must come before the move, which may leave Text empty. 255 bytes is the most that a one-byte
    // length can state, so a text of 256 becomes an LString.
    v.Type = Text.size() <= 255 ? ValueType::String : ValueType::LString;
    v.Bytes = std::move(Text);
    return v;
}

StreamValue StreamValue::MakeIdent(std::string Name)
{
    StreamValue v;
    v.Type = ValueType::Ident;
    v.Bytes = std::move(Name);
    return v;
}

bool StreamValue::IsInteger() const
{
    return Type == ValueType::Int8 || Type == ValueType::Int16 || Type == ValueType::Int32
        || Type == ValueType::Int64;
}

int64_t StreamValue::AsInteger() const
{
    if (!IsInteger())
        WrongType(*this, "integer");
    return Integer;
}

// The answer lies in the tag alone. An integer 0 or 1 is not accepted as a boolean.
bool StreamValue::AsBool() const
{
    if (Type == ValueType::True)
        return true;
    if (Type == ValueType::False)
        return false;
    WrongType(*this, "boolean");
}

// String and LString bytes are returned as stored, while the wide and UTF-8 forms are converted to
// code page 1252, where a character it lacks becomes '?'. An identifier is not taken for a string.
std::string StreamValue::AsString() const
{
    switch (Type) {
    case ValueType::String:
    case ValueType::LString:
        return Bytes;
    case ValueType::WString:
        return Cp1252FromQString(QString::fromUtf16(Wide.data(), qsizetype(Wide.size())));
    case ValueType::Utf8String:
        return Cp1252FromQString(QString::fromUtf8(Bytes.data(), qsizetype(Bytes.size())));
    default:
        WrongType(*this, "string");
    }
}

// Returns a reference into this value, so it must not outlive it; the same holds for AsBinary and
// AsSet.
const std::string& StreamValue::AsIdent() const
{
    if (Type != ValueType::Ident)
        WrongType(*this, "identifier");
    return Bytes;
}

const std::string& StreamValue::AsBinary() const
{
    if (Type != ValueType::Binary)
        WrongType(*this, "binary");
    return Bytes;
}

const std::vector<std::string>& StreamValue::AsSet() const
{
    if (Type != ValueType::Set)
        WrongType(*this, "set");
    return Names;
}

// One item that is not a string makes the whole call raise, with no partial list. An empty list
// gives an empty vector.
std::vector<std::string> StreamValue::AsStringList() const
{
    if (Type != ValueType::List)
        WrongType(*this, "list of strings");
    std::vector<std::string> lines;
    lines.reserve(Items.size());
    for (const StreamValue& item : Items)
        lines.push_back(item.AsString());
    return lines;
}

// Compares the tag first and then only the member that this type uses. The tag counts as content:
// 5 as Int8 is not equal to 5 as Int16.
bool StreamValue::operator==(const StreamValue& Other) const
{
    if (Type != Other.Type)
        return false;
    switch (Type) {
    case ValueType::Int8:
    case ValueType::Int16:
    case ValueType::Int32:
    case ValueType::Int64:
    case ValueType::Currency:
        return Integer == Other.Integer;
    case ValueType::Single:
        // A NaN is not equal even to itself, so the second half treats two NaNs as equal. Without
        // it a value holding one would differ from its own copy.
        return Single == Other.Single || (Single != Single && Other.Single != Other.Single);
    case ValueType::Double:
    case ValueType::Date:
        return Real == Other.Real || (Real != Real && Other.Real != Other.Real);
    case ValueType::Extended:
        return Extended == Other.Extended;
    case ValueType::String:
    case ValueType::LString:
    case ValueType::Ident:
    case ValueType::Utf8String:
    case ValueType::Binary:
        return Bytes == Other.Bytes;
    case ValueType::WString:
        return Wide == Other.Wide;
    case ValueType::Set:
        return Names == Other.Names;
    case ValueType::List:
        return Items == Other.Items;
    case ValueType::Collection:
        return Collection == Other.Collection;
    case ValueType::Null:
    case ValueType::False:
    case ValueType::True:
    case ValueType::Nil:
        return true;
    }
    return false;
}
