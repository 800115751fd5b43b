// Picture files for the panel and show-cycle tests, written where a test wants them: bitmaps
// of a known pattern, and files that are not bitmaps at all.
#pragma once

#include "tests/unit/graphics/BmpBuilder.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

inline void WriteBytes(const std::string& Path, const std::vector<uint8_t>& Bytes)
{
    std::ofstream(Path, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size()));
}

// A 24-bit bitmap whose pixel (x, y) differs from its neighbours, so that a picture drawn
// one pixel off, scaled or centred shows at once: 0xRRGGBB from x, y and a tint per picture.
inline uint32_t PatternColor(int X, int Y, uint32_t Tint)
{
    return (uint32_t(X * 7) & 0xFF) << 16 | (uint32_t(Y * 11) & 0xFF) << 8 | (Tint & 0xFF);
}

inline void WritePatternBitmap(const std::string& Path, int Width, int Height, uint32_t Tint)
{
    WriteBytes(Path, BuildBgr24(Width, Height, [Tint](int x, int y) { return PatternColor(x, y, Tint); }));
}

inline void WriteSolidBitmap(const std::string& Path, int Width, int Height, uint32_t Rgb)
{
    WriteBytes(Path, BuildBgr24(Width, Height, [Rgb](int, int) { return Rgb; }));
}

// A PNG file: a picture, but not a Windows bitmap.
inline void WritePng(const std::string& Path)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.save(QString::fromStdString(Path), "PNG");
}
