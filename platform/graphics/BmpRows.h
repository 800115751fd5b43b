// Uncompressed bitmap rows (indexed, 24-bit, 16- and 32-bit bit fields) into 0xFFRRGGBB.
#pragma once

#include "platform/graphics/BmpFormat.h"

#include <cstdint>
#include <span>

// Decodes every whole row that Data holds; the rows past its end stay black.
void DecodeBmpRows(const BmpFormat& Format, std::span<const uint8_t> Data, std::span<uint32_t> Pixels);
