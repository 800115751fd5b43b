// StreamValue, PropertyRecord, ObjectRecord: the tree of a component stream as stored,
// before any component exists. The binary and the text form both read into it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class ValueType : uint8_t {
    Null = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
    Double = 21,
};

const char* ValueTypeName(ValueType Type);

struct PropertyRecord;

struct CollectionItem {
    std::optional<int64_t> Index;
    std::vector<PropertyRecord> Properties;

    bool operator==(const CollectionItem&) const;
};

// One typed value. Only the members that belong to Type are used.
struct StreamValue {
    ValueType Type = ValueType::Null;
    int64_t Integer = 0;                  // Int8..Int64; Currency as amount x 10000
    double Real = 0;                      // Double, Date
    float Single = 0;                     // Single, as a float: a NaN keeps its payload
    std::array<uint8_t, 10> Extended {};  // the 80-bit pattern, kept exactly
    std::string Bytes;                    // String, LString, Ident, Utf8String, Binary
    std::u16string Wide;                  // WString
    std::vector<std::string> Names;       // Set members
    std::vector<StreamValue> Items;       // List
    std::vector<CollectionItem> Collection;

    static StreamValue MakeInteger(int64_t Value);  // with the smallest integer tag
    static StreamValue MakeString(std::string Text); // String, or LString past 255 bytes
    static StreamValue MakeIdent(std::string Name);

    bool IsInteger() const;

    // Typed views for property setters; a value of another type raises EReadError.
    int64_t AsInteger() const;
    bool AsBool() const;
    std::string AsString() const;  // any string type, as code page 1252
    const std::string& AsIdent() const;
    const std::string& AsBinary() const;
    const std::vector<std::string>& AsSet() const;
    std::vector<std::string> AsStringList() const;

    bool operator==(const StreamValue&) const;
};

struct PropertyRecord {
    std::string Name;
    StreamValue Value;

    bool operator==(const PropertyRecord&) const = default;
};

enum ObjectFlag : uint8_t {
    ofInherited = 1,
    ofChildPos = 2,
    ofInline = 4,
};

struct ObjectRecord {
    uint8_t Flags = 0;
    int64_t ChildPos = 0;  // only with ofChildPos
    std::string ClassName;
    std::string Name;
    std::vector<PropertyRecord> Properties;
    std::vector<ObjectRecord> Children;

    bool operator==(const ObjectRecord&) const = default;
};
