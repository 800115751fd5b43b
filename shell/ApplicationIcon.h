// ApplicationIcon: the show's icon, every size the embedded icon file holds.
#pragma once

#include <QIcon>
#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

QIcon ApplicationIcon();

// The images of an icon file whose entries are all device-independent bitmaps of up to 24
// bits a pixel, each with its mask applied as transparency; empty for any other file (one
// with a compressed or 32-bit entry, or one this reader does not trust), which Qt's own
// icon reader then reads.
std::vector<QImage> DecodeIconFile(std::span<const uint8_t> File);
