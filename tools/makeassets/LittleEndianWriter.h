// LittleEndianWriter: builds a byte buffer field by field, least significant byte first, as
// the Windows file headers lay their fields out.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class LittleEndianWriter {
public:
    void U8(uint8_t Value) { FBytes.push_back(Value); }
    void U16(uint16_t Value) { Unsigned(Value, 2); }
    void U32(uint32_t Value) { Unsigned(Value, 4); }
    void I32(int32_t Value) { Unsigned(static_cast<uint32_t>(Value), 4); }
    void Bytes(std::span<const uint8_t> Data) { FBytes.insert(FBytes.end(), Data.begin(), Data.end()); }
    void Zeros(size_t Count) { FBytes.insert(FBytes.end(), Count, 0); }

    size_t Size() const { return FBytes.size(); }
    std::vector<uint8_t> Take() { return std::move(FBytes); }

private:
    void Unsigned(uint32_t Value, int Count)
    {
        for (int i = 0; i < Count; ++i)
            FBytes.push_back(static_cast<uint8_t>(Value >> (8 * i)));
    }

    std::vector<uint8_t> FBytes;
};
