// Holds our bitmap decoder against an independent one, stb_image, on the uncompressed kinds:
// a file that both accept must give the same size and colours, except in the differences
// that tests/unit/graphics/BmpSuiteTest.cpp lists with their reasons, recognised here from
// the file's header. (Qt's reader, the other oracle there, differs from ours on every
// malformed run-length file in ways no header shows, so it is no oracle for a fuzzer.)
#include "BmpOracle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

uint32_t U32(std::span<const uint8_t> File, size_t At)
{
    uint32_t value = 0;
    if (At + 4 <= File.size())
        std::memcpy(&value, File.data() + At, 4);
    return value;
}

uint32_t U16(std::span<const uint8_t> File, size_t At)
{
    return At + 2 <= File.size() ? uint32_t(File[At] | File[At + 1] << 8) : 0;
}

// The header fields that decide which differences are accepted; BmpDecoder accepted the
// header, so every field read here is inside the file.
struct Header {
    uint32_t Size = 0;
    uint32_t BitCount = 0;
    uint32_t Compression = 0;
    uint32_t ColorsUsed = 0;
    uint32_t PixelOffset = 0;
    uint32_t Masks[3] = {};
    bool TopDown = false;
    bool Core() const { return Size == 12; }
};

Header ReadHeader(std::span<const uint8_t> File)
{
    Header h;
    h.PixelOffset = U32(File, 10);
    h.Size = U32(File, 14);
    h.BitCount = U16(File, h.Core() ? 24 : 28);
    if (!h.Core()) {
        h.TopDown = int32_t(U32(File, 22)) < 0;
        h.Compression = U32(File, 30);
        h.ColorsUsed = U32(File, 46);
        // Masks follow a 40-byte header, or are part of a longer one: the same place.
        for (int i = 0; i < 3; ++i)
            h.Masks[i] = U32(File, 54 + 4 * size_t(i));
    }
    return h;
}

int MaskBits(uint32_t Mask)
{
    int bits = 0;
    for (; Mask; Mask &= Mask - 1)
        ++bits;
    return bits;
}

bool IsRle(const Header& H) { return !H.Core() && (H.Compression == 1 || H.Compression == 2); }

// A channel narrower than 8 bits is widened by rounding here and by repeating its top bits
// in stb_image: the two may be 1 apart.
bool NarrowChannels(const Header& H)
{
    if (H.BitCount == 16 && H.Compression == 0)
        return true;
    if (H.Compression != 3)
        return false;
    for (uint32_t mask : H.Masks)
        if (MaskBits(mask) < 8)
            return true;
    return false;
}

// How many entries of the colour table both decoders read alike: those within its count and
// before the pixel offset. Past the count, indices are black here while stb_image reads past
// its table; a table that reaches past the pixel offset is read whole here, as its header
// says, and cut at the offset by stb_image.
uint32_t SharedEntries(const Header& H)
{
    const uint32_t reachable = uint32_t(1) << H.BitCount;
    const uint32_t entrySize = H.Core() ? 3 : 4;
    const uint64_t tableStart = 14 + uint64_t(H.Size) + (H.Compression == 3 ? 12 : 0);
    const uint64_t room = H.PixelOffset > tableStart ? (H.PixelOffset - tableStart) / entrySize : 0;
    uint64_t entries = H.ColorsUsed != 0 && H.ColorsUsed < reachable ? H.ColorsUsed : reachable;
    return uint32_t(std::min<uint64_t>(entries, room));
}

bool ShortTable(const Header& H) { return H.BitCount <= 8 && SharedEntries(H) < (uint32_t(1) << H.BitCount); }

// The colour index of a pixel of an uncompressed indexed picture, Y counted from the top.
uint32_t IndexAt(const Header& H, std::span<const uint8_t> File, int Width, int Height, int X, int Y)
{
    const uint64_t rowBytes = (uint64_t(Width) * H.BitCount + 31) / 32 * 4;
    const uint64_t row = uint64_t(H.TopDown ? Y : Height - 1 - Y);
    const uint64_t bit = uint64_t(X) * H.BitCount;
    const uint8_t byte = File[size_t(H.PixelOffset + row * rowBytes + bit / 8)];
    return (byte >> (8 - H.BitCount - bit % 8)) & ((1u << H.BitCount) - 1);
}

uint32_t Channel(uint32_t Pixel, int Shift) { return (Pixel >> Shift) & 0xFF; }

bool Accepted(const Header& H, uint32_t Ours, uint32_t Theirs)
{
    if (NarrowChannels(H)) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(Channel(Ours, shift)) - int(Channel(Theirs, shift))) > 1)
                return false;
        return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::span<const uint8_t> file(Data, Size);
    std::optional<BmpImage> ours;
    try {
        const BmpDecoder decoder(file);
        if (decoder.PixelCount() > (size_t(1) << 20))
            return 0;  // the other decoders' own limits differ; a million pixels is plenty here
        ours = BmpDecoder::DecodeFile(file);
    } catch (const Exception&) {
        return 0;
    }
    const Header header = ReadHeader(file);
    // stb_image paints 1-bit pictures under a core header black, and misreads a core
    // header's table that the pixel offset cuts short (ours matches the suite's reference).
    if (IsRle(header) || (header.Core() && (header.BitCount == 1 || ShortTable(header))))
        return 0;
    // Rows the file does not hold are black here and made up by the other.
    const uint64_t rowBytes = (uint64_t(ours->Width) * header.BitCount + 31) / 32 * 4;
    if (header.PixelOffset + rowBytes * uint64_t(ours->Height) > Size)
        return 0;
    const std::optional<BmpImage> theirs = DecodeWithOracle(BmpOracleKind::Stb, file);
    if (!theirs)
        return 0;
    if (ours->Width != theirs->Width || ours->Height != theirs->Height)
        std::abort();
    for (size_t i = 0; i < ours->Pixels.size(); ++i)
        if ((ours->Pixels[i] & 0xFFFFFF) != (theirs->Pixels[i] & 0xFFFFFF)
            && !Accepted(header, ours->Pixels[i], theirs->Pixels[i])
            && !(ShortTable(header)
                 && IndexAt(header, file, ours->Width, ours->Height, int(i % size_t(ours->Width)), int(i / size_t(ours->Width)))
                     >= SharedEntries(header))) {
            std::fprintf(stderr, "%s\n", FirstDifference(*ours, *theirs).c_str());
            std::abort();
        }
    return 0;
}
