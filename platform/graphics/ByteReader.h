// ByteReader: the one way the decoders read untrusted bytes. Every read is checked against
// the end, so a short read raises "Stream read error" instead of yielding garbage.
#pragma once

#include "platform/classes/Exception.h"

#include <cstddef>
#include <cstdint>
#include <span>

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> Bytes, size_t Position = 0)
        : FBytes(Bytes), FPos(Position < Bytes.size() ? Position : Bytes.size()) { }

    size_t Position() const { return FPos; }
    size_t Remaining() const { return FBytes.size() - FPos; }
    bool AtEnd() const { return FPos == FBytes.size(); }

    void Need(uint64_t Count) const
    {
        if (Count > Remaining())
            throw EReadError("Stream read error");
    }

    void Skip(uint64_t Count)
    {
        Need(Count);
        FPos += size_t(Count);
    }

    // The next Count bytes as a view; the reader moves past them.
    std::span<const uint8_t> Take(uint64_t Count)
    {
        Need(Count);
        const auto view = FBytes.subspan(FPos, size_t(Count));
        FPos += size_t(Count);
        return view;
    }

    uint8_t ReadU8()
    {
        Need(1);
        return FBytes[FPos++];
    }

    uint16_t ReadU16() { return uint16_t(Little(2)); }
    uint32_t ReadU32() { return uint32_t(Little(4)); }
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }

private:
    // Assembled byte by byte: the files are little-endian whatever the host is.
    uint64_t Little(size_t Size)
    {
        Need(Size);
        uint64_t value = 0;
        for (size_t i = 0; i < Size; ++i)
            value |= uint64_t(FBytes[FPos + i]) << (8 * i);
        FPos += Size;
        return value;
    }

    std::span<const uint8_t> FBytes;
    size_t FPos;
};
