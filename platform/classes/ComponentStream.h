// The binary component stream ("TPF0"): parsing into an ObjectRecord tree and writing one.
#pragma once

#include "platform/classes/Exception.h"
#include "platform/classes/StreamValue.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A stream that is cut short or malformed; Offset() says where reading stopped.
class StreamFormatError : public EReadError {
public:
    StreamFormatError(std::string Message, size_t Offset)
        : EReadError(std::move(Message)), FOffset(Offset) { }
    size_t Offset() const { return FOffset; }

private:
    size_t FOffset;
};

// Objects, lists and collections nested deeper than this are refused.
inline constexpr int kMaxStreamNesting = 64;

ObjectRecord ParseComponentStream(std::span<const uint8_t> Bytes);
std::vector<uint8_t> WriteComponentStream(const ObjectRecord& Root);
