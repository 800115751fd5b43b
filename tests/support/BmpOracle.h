// BmpOracle: independent decoders of the same bitmap files, to hold our decoder against.
// stb_image reads the uncompressed kinds, Qt's own reader also the run-length ones.
#pragma once

#include "platform/graphics/BmpDecoder.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

enum class BmpOracleKind { Stb, Qt };

// The picture as the other decoder sees it, in our decoder's layout (0xFFRRGGBB, top row
// first; alpha dropped, as the panel shows none), or nothing when it refuses the file.
std::optional<BmpImage> DecodeWithOracle(BmpOracleKind Kind, std::span<const uint8_t> File);

// Empty when both pictures have the same size and colours; else where they first differ.
std::string FirstDifference(const BmpImage& Ours, const BmpImage& Theirs);
