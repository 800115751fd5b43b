/*
 * Parses a binary component stream into a tree of ObjectRecord and writes such a tree back to
 * bytes. StreamCursor holds the read position and checks the remaining length before it reads;
 * Parser walks over it by recursion, from object to properties to values and then to children,
 * passing the depth down. Writer follows the same layout and appends to one buffer, refusing names
 * and list items that would be taken for an end mark. Both directions report trouble by raising
 * EReadError or its subclass StreamFormatError, so the caller gets a whole result or none.
 */
#include "platform/classes/ComponentStream.h"

#include <cstring>

namespace {

// Four characters without a closing zero, so sizeof gives 4, the same count that Root compares.
constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

// Every read of the stream goes through here, so a short stream is an error, never garbage.
class StreamCursor {
public:
    explicit StreamCursor(std::span<const uint8_t> Bytes) : FBytes(Bytes) { }

    size_t Offset() const { return FPos; }
    // Cannot wrap below zero: FPos moves only after Need has found enough bytes, so it never
    // passes the end.
    size_t Left() const { return FBytes.size() - FPos; }

    [[noreturn]] void Fail(const std::string& Message) const { throw StreamFormatError(Message, FPos); }

    // Count is 64 bits wide so that a size worked out from the stream arrives here unshortened. It
    // is compared with what is left, not added to FPos, so the test itself cannot overflow.
    void Need(uint64_t Count) const
    {
        if (Count > Left())
            Fail("Stream read error");
    }

    uint8_t Peek() const
    {
        Need(1);
        return FBytes[FPos];
    }

    uint8_t U8()
    {
        Need(1);
        return FBytes[FPos++];
    }

    template <typename T> T Little()
    {
        Need(sizeof(T));
        T value {};
        // Copied rather than read through a cast pointer, because FPos can be at an address that
        // is not aligned for T.
        std::memcpy(&value, FBytes.data() + FPos, sizeof(T)); // the stream is little-endian, as is x86
        FPos += sizeof(T);
        return value;
    }

    std::string Bytes(uint64_t Count)
    {
        // Comes before the string is built: a false length of 0xFFFFFFFF in a short stream raises
        // an error here instead of asking for 4 GB.
        Need(Count);
        std::string out(reinterpret_cast<const char*>(FBytes.data() + FPos), size_t(Count));
        FPos += size_t(Count);
        return out;
    }

    // The single length byte limits the text to 255 bytes. A length of 0 gives an empty string,
    // which Properties and the Set case take as their end mark.
    std::string ShortString() { return Bytes(U8()); }
    std::string DwordString() { return Bytes(Little<uint32_t>()); }

private:
    std::span<const uint8_t> FBytes;
    size_t FPos = 0;
};

class Parser {
public:
    explicit Parser(std::span<const uint8_t> Bytes) : FIn(Bytes) { }

    // To be called once, on a new Parser, since the cursor only moves forward. Bytes that follow
    // the root object's closing zero are not read.
    ObjectRecord Root()
    {
        // The length is tested first so that a stream of fewer than four bytes gets the format
        // error at offset 0, not the general read error from Bytes.
        if (FIn.Left() < 4 || std::memcmp(FIn.Bytes(4).data(), kSignature, 4) != 0)
            throw StreamFormatError("Invalid stream format", 0);
        return Object(0);
    }

private:
    // Depths 0 to 63 pass and 64 is refused, which bounds the recursion however the stream is
    // built. Objects and values share the count: a property value of an object at depth 3 is
    // entered at depth 4.
    void Enter(int Depth) const
    {
        if (Depth >= kMaxStreamNesting)
            FIn.Fail("Stream nested too deeply");
    }

    // Reads a tag and then a number of that width. The signed types keep the sign when widened: an
    // Int8 byte of 0xFF gives -1. Int64 is refused like any other tag.
    int64_t TaggedInteger()
    {
        switch (ValueType(FIn.U8())) {
        case ValueType::Int8: return FIn.Little<int8_t>();
        case ValueType::Int16: return FIn.Little<int16_t>();
        case ValueType::Int32: return FIn.Little<int32_t>();
        default: FIn.Fail("Invalid stream format: integer expected");
        }
    }

    ObjectRecord Object(int Depth)
    {
        Enter(Depth);
        ObjectRecord object;
        // The prefix is optional, and the high four bits tell it from the length of a class name.
        // 0xF2 is a prefix with flags 2, while 0x06 begins a class name of six bytes. Peek leaves
        // the byte in place for ShortString in the second case.
        if ((FIn.Peek() & 0xF0) == 0xF0) {
            object.Flags = FIn.U8() & 0x0F;
            if (object.Flags & ofChildPos)
                object.ChildPos = TaggedInteger();
        }
        object.ClassName = FIn.ShortString();
        // A child without a prefix cannot get here with an empty name, as its zero length would
        // have ended the parent's loop. The root, or a child with a prefix, can.
        if (object.ClassName.empty())
            FIn.Fail("Invalid stream format: empty class name");
        object.Name = FIn.ShortString();
        object.Properties = Properties(Depth);
        // A child starts with a prefix or with a class name length above zero, so a zero byte can
        // only mean the end of the children.
        while (FIn.Peek() != 0)
            object.Children.push_back(Object(Depth + 1));
        FIn.U8();
        return object;
    }

    // Reads pairs of name and value until an empty name. Depth is that of the owner, so the values
    // are entered one level deeper.
    std::vector<PropertyRecord> Properties(int Depth)
    {
        std::vector<PropertyRecord> properties;
        for (;;) {
            std::string name = FIn.ShortString();
            if (name.empty())
                return properties;
            StreamValue value = Value(Depth + 1);
            properties.push_back({std::move(name), std::move(value)});
        }
    }

    StreamValue Value(int Depth)
    {
        Enter(Depth);
        // Kept from before the tag is read, so that the error for an unknown type points at the
        // tag and not past it.
        const size_t at = FIn.Offset();
        StreamValue v;
        v.Type = ValueType(FIn.U8());
        switch (v.Type) {
        // These four have no bytes after the tag; the type is the whole value.
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            while (FIn.Peek() != 0)
                v.Items.push_back(Value(Depth + 1));
            FIn.U8();
            break;
        case ValueType::Int8: v.Integer = FIn.Little<int8_t>(); break;
        case ValueType::Int16: v.Integer = FIn.Little<int16_t>(); break;
        case ValueType::Int32: v.Integer = FIn.Little<int32_t>(); break;
        case ValueType::Int64: v.Integer = FIn.Little<int64_t>(); break;
        // Stored as the raw 64-bit integer, without scaling. IsInteger leaves Currency out, so
        // AsInteger does not pass it off as a plain number.
        case ValueType::Currency: v.Integer = FIn.Little<int64_t>(); break;
        // The ten bytes are kept as they are, since turning them into a double could lose
        // precision and they could not then be written back unchanged.
        case ValueType::Extended: {
            const std::string raw = FIn.Bytes(10);
            std::memcpy(v.Extended.data(), raw.data(), 10);
            break;
        }
        case ValueType::Single: v.Single = FIn.Little<float>(); break;
        case ValueType::Double:
        case ValueType::Date: v.Real = FIn.Little<double>(); break;
        case ValueType::String:
        case ValueType::Ident: v.Bytes = FIn.ShortString(); break;
        case ValueType::LString:
        case ValueType::Utf8String:
        case ValueType::Binary: v.Bytes = FIn.DwordString(); break;
        case ValueType::WString: {
            const uint32_t units = FIn.Little<uint32_t>();
            // Checked before the resize, and multiplied in 64 bits: 0x80000000 units need
            // 0x100000000 bytes, which would wrap to 0 in 32 bits and pass.
            FIn.Need(uint64_t(units) * 2);
            v.Wide.resize(units);
            for (char16_t& unit : v.Wide)
                unit = FIn.Little<uint16_t>();
            break;
        }
        case ValueType::Set:
            for (std::string member = FIn.ShortString(); !member.empty(); member = FIn.ShortString())
                v.Names.push_back(std::move(member));
            break;
        case ValueType::Collection:
            while (FIn.Peek() != 0)
                v.Collection.push_back(Item(Depth + 1));
            FIn.U8();
            break;
        default:
            throw StreamFormatError("Invalid value type " + std::to_string(unsigned(v.Type)), at);
        }
        return v;
    }

    // An item is an optional index, then a List tag, then properties up to an empty name. Without
    // an integer tag in front, Index stays unset, which Writer keeps apart from an index of 0.
    CollectionItem Item(int Depth)
    {
        CollectionItem item;
        const uint8_t tag = FIn.Peek();
        if (tag == uint8_t(ValueType::Int8) || tag == uint8_t(ValueType::Int16) || tag == uint8_t(ValueType::Int32))
            item.Index = TaggedInteger();
        if (FIn.U8() != uint8_t(ValueType::List))
            FIn.Fail("Invalid stream format: collection item expected");
        item.Properties = Properties(Depth);
        return item;
    }

    StreamCursor FIn;
};

// Builds the stream in FOut, in the order in which Parser reads it. An exception can leave FOut
// half written, so WriteComponentStream calls Take only after Object has returned.
class Writer {
public:
    std::vector<uint8_t> Take() { return std::move(FOut); }

    void Object(const ObjectRecord& Object)
    {
        if (Object.Flags != 0) {
            // The low four bits carry the flags, so flags 2 become 0xF2. A record with no flags
            // gets no prefix at all.
            U8(uint8_t(0xF0 | (Object.Flags & 0x0F)));
            if (Object.Flags & ofChildPos)
                Order(Object.ChildPos);
        }
        // Its length byte would read as a prefix byte (0xF0 and above).
        if (Object.ClassName.size() >= 0xF0)
            throw EReadError("A class name of " + std::to_string(Object.ClassName.size()) + " bytes cannot be told from a prefix");
        ShortString(Object.ClassName);
        ShortString(Object.Name);
        Properties(Object.Properties);
        for (const ObjectRecord& child : Object.Children)
            this->Object(child);
        U8(0);
    }

    void Raw(const void* Data, size_t Size)
    {
        // An empty source may have a null data pointer, which memcpy must not be given even for a
        // size of zero.
        if (Size == 0)
            return;
        const size_t at = FOut.size();
        FOut.resize(at + Size);
        std::memcpy(FOut.data() + at, Data, Size);
    }

private:
    void U8(uint8_t Byte) { FOut.push_back(Byte); }
    template <typename T> void Little(T Value) { Raw(&Value, sizeof(T)); }

    void ShortString(const std::string& Text)
    {
        // Without this test a text of 300 bytes would get the length byte 44, and the reader would
        // take the other 256 bytes for the fields that follow.
        if (Text.size() > 255)
            throw EReadError("A short string cannot hold " + std::to_string(Text.size()) + " bytes");
        U8(uint8_t(Text.size()));
        Raw(Text.data(), Text.size());
    }

    void DwordString(const std::string& Text)
    {
        if (Text.size() > UINT32_MAX)
            throw EReadError("Value too large for a stream");
        Little<uint32_t>(uint32_t(Text.size()));
        Raw(Text.data(), Text.size());
    }

    // A child position or a collection item's index: readers take only Int8, Int16 or Int32.
    void Order(int64_t Position)
    {
        if (Position < INT32_MIN || Position > INT32_MAX)
            throw EReadError("A position of " + std::to_string(Position) + " does not fit in 32 bits");
        // MakeInteger picks the narrowest tag, so 5 goes out as Int8 and 300 as Int16. The range
        // check above keeps it from picking Int64.
        Value(StreamValue::MakeInteger(Position));
    }

    void Properties(const std::vector<PropertyRecord>& Properties)
    {
        for (const PropertyRecord& property : Properties) {
            // An empty name is written as a single zero byte, which would end the property list
            // early.
            if (property.Name.empty())
                throw EReadError("A property needs a name");
            ShortString(property.Name);
            Value(property.Value);
        }
        U8(0);
    }

    void Value(const StreamValue& v)
    {
        U8(uint8_t(v.Type));
        switch (v.Type) {
        case ValueType::Null:
        case ValueType::False:
        case ValueType::True:
        case ValueType::Nil:
            break;
        case ValueType::List:
            for (const StreamValue& item : v.Items) {
                // Its tag is the byte that ends the list.
                if (item.Type == ValueType::Null)
                    throw EReadError("A list cannot hold a null value");
                Value(item);
            }
            U8(0);
            break;
        // The tag sets the width, not the number. Values from Parser and MakeInteger have a tag
        // wide enough for their Integer, so these casts keep them whole.
        case ValueType::Int8: Little<int8_t>(int8_t(v.Integer)); break;
        case ValueType::Int16: Little<int16_t>(int16_t(v.Integer)); break;
        case ValueType::Int32: Little<int32_t>(int32_t(v.Integer)); break;
        case ValueType::Int64:
        case ValueType::Currency: Little<int64_t>(v.Integer); break;
        case ValueType::Extended: Raw(v.Extended.data(), v.Extended.size()); break;
        case ValueType::Single: Little<float>(v.Single); break;
        case ValueType::Double:
        case ValueType::Date: Little<double>(v.Real); break;
        case ValueType::String:
        case ValueType::Ident: ShortString(v.Bytes); break;
        case ValueType::LString:
        case ValueType::Utf8String:
        case ValueType::Binary: DwordString(v.Bytes); break;
        case ValueType::WString:
            // The count is in 16-bit units, not bytes; the reader doubles it.
            Little<uint32_t>(uint32_t(v.Wide.size()));
            for (char16_t unit : v.Wide)
                Little<uint16_t>(uint16_t(unit));
            break;
        case ValueType::Set:
            for (const std::string& member : v.Names) {
                if (member.empty())
                    throw EReadError("A set member needs a name");
                ShortString(member);
            }
            U8(0);
            break;
        case ValueType::Collection:
            for (const CollectionItem& item : v.Collection) {
                // With or without an index, an item starts with a nonzero tag, so the zero byte
                // below can end the collection.
                if (item.Index)
                    Order(*item.Index);
                U8(uint8_t(ValueType::List));
                Properties(item.Properties);
            }
            U8(0);
            break;
        }
    }

    std::vector<uint8_t> FOut;
};

} // namespace

ObjectRecord ParseComponentStream(std::span<const uint8_t> Bytes)
{
    return Parser(Bytes).Root();
}

std::vector<uint8_t> WriteComponentStream(const ObjectRecord& Root)
{
    Writer writer;
    writer.Raw(kSignature, sizeof kSignature);
    writer.Object(Root);
    return writer.Take();
}
