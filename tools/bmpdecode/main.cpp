// bmpdecode: decodes a bitmap file exactly as the program loads its pictures and writes it
// as a binary PPM, top row first. Exit 0 on success; 1 with the program's message on
// stderr when the load fails; 2 for a zero-length file, which the program takes as an
// empty picture; 64 for a wrong command line.
#include "platform/classes/Exception.h"
#include "platform/graphics/TBitmap.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

bool WritePpm(const QImage& Image, const std::string& FileName)
{
    std::ofstream out(FileName, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << "P6\n" << Image.width() << ' ' << Image.height() << "\n255\n";
    std::vector<char> row(size_t(Image.width()) * 3);
    for (int y = 0; y < Image.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(Image.constScanLine(y));
        for (int x = 0; x < Image.width(); ++x) {
            row[size_t(x) * 3] = char(qRed(pixels[x]));
            row[size_t(x) * 3 + 1] = char(qGreen(pixels[x]));
            row[size_t(x) * 3 + 2] = char(qBlue(pixels[x]));
        }
        out.write(row.data(), std::streamsize(row.size()));
    }
    out.close();
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bmpdecode IN.bmp OUT.ppm\n");
        return 64;
    }
    TBitmap bitmap;
    try {
        bitmap.LoadFromFile(argv[1]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.Message().c_str());
        return 1;
    }
    if (bitmap.Empty()) {
        std::fprintf(stderr, "empty picture\n");
        return 2;
    }
    if (!WritePpm(bitmap.Image(), argv[2])) {
        std::fprintf(stderr, "Cannot create file %s\n", argv[2]);
        return 1;
    }
    return 0;
}
