// The public BMP suite: the good files decode to their reference renderings, the
// questionable and bad ones decode or fail with one of the user's messages.
#include "platform/graphics/BmpDecoder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kSuite = fs::path(VP_TESTDATA_DIR) / "bmpsuite";

std::vector<uint8_t> ReadAll(const fs::path& Path)
{
    std::ifstream in(Path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The suite's page shows each bitmap after its reference images; a file may have more
// than one acceptable rendering.
std::map<std::string, std::vector<std::string>> ReferencesByBitmap()
{
    const auto page = ReadAll(kSuite / "html" / "bmpsuite.html");
    const QString html = QString::fromUtf8(reinterpret_cast<const char*>(page.data()), qsizetype(page.size()));
    std::map<std::string, std::vector<std::string>> references;
    std::vector<std::string> pending;
    static const QRegularExpression image(R"re(<img[^>]*src="([^"]+)")re");
    for (const auto& match : image.globalMatch(html)) {
        const std::string src = match.captured(1).toStdString();
        if (src.starts_with("../")) {
            references[src.substr(3)] = pending;
            pending.clear();
        } else {
            pending.push_back(src);
        }
    }
    return references;
}

std::vector<fs::path> BitmapsIn(const char* Folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(kSuite / Folder))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Empty when the rendering matches; else what differs first. Only opaque reference pixels
// count, since the panel shows no transparency.
std::string Difference(const BmpImage& Decoded, const QImage& Reference)
{
    const QImage ref = Reference.convertToFormat(QImage::Format_ARGB32);
    if (ref.width() != Decoded.Width || ref.height() != Decoded.Height)
        return "size " + std::to_string(ref.width()) + " x " + std::to_string(ref.height());
    for (int y = 0; y < ref.height(); ++y)
        for (int x = 0; x < ref.width(); ++x) {
            const QRgb want = ref.pixel(x, y);
            const uint32_t got = Decoded.Pixels[size_t(y) * size_t(Decoded.Width) + size_t(x)];
            if (qAlpha(want) == 255 && (want & 0xFFFFFF) != (got & 0xFFFFFF))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       QString::number(got & 0xFFFFFF, 16).toStdString() + " for " +
                       QString::number(want & 0xFFFFFF, 16).toStdString();
        }
    return {};
}

class BmpSuite : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kSuite / "g"))
            GTEST_SKIP() << "the BMP suite is not at " << kSuite << "; skipping";
    }
};

TEST_F(BmpSuite, GoodFilesMatchTheirReferenceRenderings)
{
    const auto references = ReferencesByBitmap();
    const auto files = BitmapsIn("g");
    ASSERT_FALSE(files.empty());
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string key = "g/" + file.filename().string();
        ASSERT_TRUE(references.count(key) && !references.at(key).empty()) << "no reference for " << key;
        BmpImage decoded;
        try {
            decoded = BmpDecoder::DecodeFile(ReadAll(file));
        } catch (const Exception& e) {
            ADD_FAILURE() << "refused: " << e.Message();
            continue;
        }
        std::vector<std::string> differences;
        for (const std::string& name : references.at(key)) {
            const QImage reference((kSuite / "html" / name).string().c_str());
            ASSERT_FALSE(reference.isNull()) << name;
            differences.push_back(name + ": " + Difference(decoded, reference));
            if (differences.back() == name + ": ")
                break;
        }
        if (differences.back().ends_with(": "))
            continue;
        std::string all;
        for (const auto& d : differences)
            all += "\n  " + d;
        ADD_FAILURE() << "matches no reference:" << all;
    }
}

TEST_F(BmpSuite, OtherFilesDecodeOrFailWithAUsersMessage)
{
    const std::set<std::string> messages = {"Bitmap image is not valid", "Stream read error", "Out of system resources"};
    for (const char* folder : {"q", "b"})
        for (const fs::path& file : BitmapsIn(folder)) {
            SCOPED_TRACE(file.string());
            try {
                const BmpImage image = BmpDecoder::DecodeFile(ReadAll(file));
                EXPECT_EQ(image.Pixels.size(), size_t(image.Width) * size_t(image.Height));
            } catch (const Exception& e) {
                EXPECT_TRUE(messages.count(e.Message())) << e.Message();
            }
        }
}

} // namespace
