// Run-length coded bitmap pixels (RLE8 and RLE4) into 0xFFRRGGBB.
#pragma once

#include "platform/graphics/BmpFormat.h"

#include <cstdint>
#include <span>

// Follows the codes until the end-of-bitmap code, the last row or the end of Data. Pixels
// the codes never reach stay black; pixels a code puts outside the picture are dropped.
void DecodeBmpRle(const BmpFormat& Format, std::span<const uint8_t> Data, std::span<uint32_t> Pixels);
