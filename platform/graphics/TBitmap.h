// TBitmap: a picture the form and the program load from bitmap files; it tells its owner
// through OnChange once new pixels are in place.
#pragma once

#include "platform/classes/TObject.h"

#include <QImage>
#include <cstdint>
#include <span>
#include <string>

class TBitmap : public TPersistent {
public:
    // Fired once after each successful load, with the bitmap as Sender; never after a
    // failed load or one that empties the picture.
    TNotifyEvent OnChange;

    // Reads a bitmap file named the Windows way (".\picture.bmp"). A zero-length file
    // empties the picture. On failure it raises Exception with the user's message
    // ("Cannot open file <FileName>", "Stream read error", "Bitmap image is not valid",
    // "Out of system resources") and the picture stays as it was.
    void LoadFromFile(const std::string& FileName);

    // Reads the form's stored picture: a 4-byte little-endian count, then a whole bitmap
    // file of exactly that many bytes.
    void LoadFromStream(std::span<const uint8_t> Data);

    bool Empty() const { return FImage.isNull(); }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    const QImage& Image() const { return FImage; } // Format_RGB32

private:
    void LoadFromBytes(std::span<const uint8_t> File);
    static QImage Decode(std::span<const uint8_t> File);
    void SetImage(QImage Image);

    QImage FImage;
};
