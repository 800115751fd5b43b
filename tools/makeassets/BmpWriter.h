// Writes Windows 24-bit bitmap files with every header field set on purpose, so that the
// pictures the show ships are byte-for-byte what the form description expects.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

// 300 pixels per inch, the resolution the banner pictures were designed at.
inline constexpr int32_t kBannerPixelsPerMetre = 11811;

// BITMAPFILEHEADER, BITMAPINFOHEADER (40 bytes, no compression, no colour table), then the
// rows bottom first as blue, green, red, each row padded with zeros to a multiple of 4 bytes.
std::vector<uint8_t> EncodeBmp24(const QImage& Image, int32_t PixelsPerMetre = kBannerPixelsPerMetre);

// Writes the whole buffer or throws Exception naming the file.
void WriteBinaryFile(const std::filesystem::path& Path, std::span<const uint8_t> Bytes);
