// What the pictures were painted with: the Qt release that rasterized them and a digest of
// each font file their letters come from. Painted anywhere else, the same painters give
// other bytes, so the kept banner can be compared with a fresh one only where these match.
#pragma once

#include <string>

inline constexpr const char* kPaintingRecordName = "painted-with.txt";

// One "what: version" line per item, ending in a newline.
std::string PaintingRecord();
