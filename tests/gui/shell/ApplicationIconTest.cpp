/*
 * Tests DecodeIconFile against the show's real icon. The good file must decode to one image that
 * matches Qt's icon reader pixel by pixel, leaving aside the colour of transparent pixels. Damaged
 * or unsupported files, each made from the good one by a single change, must give an empty list
 * and not a partial result.
 */
#include "shell/ApplicationIcon.h"

#include <QFile>
#include <QImageReader>
#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> ReadAssetIcon()
{
    QFile file(QStringLiteral(VP_SOURCE_DIR "/assets/mainicon.ico"));
    // An unreadable file gives an empty vector, which both tests reject before they use it.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<QImage> DecodeBytes(const std::vector<uint8_t>& Bytes) { return DecodeIconFile(Bytes); }

} // namespace

TEST(IconFile, DecodesTheShowsIconAsQtsOwnIconReaderDoes)
{
    const std::vector<uint8_t> bytes = ReadAssetIcon();
    ASSERT_FALSE(bytes.empty());
    const std::vector<QImage> ours = DecodeBytes(bytes);
    ASSERT_EQ(ours.size(), 1u);

    QImageReader reader(QStringLiteral(VP_SOURCE_DIR "/assets/mainicon.ico"), "ico");
    // Converted to ARGB32 so that the colours and alpha can be compared directly.
    const QImage qts = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(qts.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(ours[0].size(), qts.size());
    int transparent = 0;
    for (int y = 0; y < qts.height(); ++y)
        for (int x = 0; x < qts.width(); ++x) {
            const QRgb a = ours[0].pixel(x, y);
            const QRgb b = qts.pixel(x, y);
            // A transparent pixel's colour is of no account.
            if (qAlpha(b) == 0) {
                EXPECT_EQ(qAlpha(a), 0) << x << "," << y;
                ++transparent;
            } else {
                EXPECT_EQ(a, b) << x << "," << y;
            }
        }
    EXPECT_GT(transparent, 0) << "the icon's mask was not exercised";
}

TEST(IconFile, RefusesFilesItCannotTrustOrDoesNotRead)
{
    const std::vector<uint8_t> good = ReadAssetIcon();
    // The 6-byte header and one 16-byte directory entry take 22 bytes, so the image data starts at
    // offset 22.
    ASSERT_GT(good.size(), 22u);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"cut inside the directory", std::vector<uint8_t>(good.begin(), good.begin() + 10)});
    cases.push_back({"cut inside the bitmap", std::vector<uint8_t>(good.begin(), good.end() - 1)});
    std::vector<uint8_t> cursor = good;
    // The type field at offset 2 is 1 for an icon and 2 for a cursor.
    cursor[2] = 2;
    cases.push_back({"a cursor file", cursor});
    std::vector<uint8_t> past = good;
    // Raises the low byte of the offset from 22 to 255, so the image's unchanged length runs past
    // the end of the file.
    past[18] = 0xFF; // the entry's offset
    cases.push_back({"an entry past the end", past});
    std::vector<uint8_t> deep = good;
    // The bit count is 14 bytes into the bitmap header, which itself starts at 22.
    deep[22 + 14] = 32; // the entry's bits a pixel
    cases.push_back({"a 32-bit entry", deep});
    std::vector<uint8_t> png = good;
    // 0x89 is the first byte of the PNG signature; a bitmap has the low byte of its header size
    // there.
    png[22] = 0x89; // the entry's data starts as a compressed image's would
    cases.push_back({"a compressed entry", png});
    for (const Case& c : cases)
        EXPECT_TRUE(DecodeBytes(c.Bytes).empty()) << c.Name;
}
