/*
 * Turns a BMP file held in memory into 32-bit pixels in two stages. The constructor runs
 * ReadFormat, which checks the headers and gathers what decoding needs in a BmpFormat, or throws.
 * Decode then hands the bytes from the pixel offset to the run-length or the row decoder. Inside
 * ReadFormat the order matters: the encoding is settled first, because the geometry check and the
 * masks depend on it, and masks and palette are read from where the header ends. DecodeFile runs
 * both stages and allocates the picture between them.
 */
#include "platform/graphics/BmpDecoder.h"

#include "platform/graphics/BmpLog.h"
#include "platform/graphics/BmpRle.h"
#include "platform/graphics/BmpRows.h"
#include "platform/graphics/ByteReader.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

Q_LOGGING_CATEGORY(lcBmp, "vestra.graphics.bmp", QtWarningMsg)

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV2HeaderSize = 52; // the info header and the three colour masks

// The compression field's values this decoder reads.
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

// The exception has the same text whatever the cause. The reason goes only to the debug log, which
// the category's warning level keeps silent by default.
[[noreturn]] void Refuse(const std::string& Why)
{
    qCDebug(lcBmp, "refused: %s", Why.c_str());
    throw EInvalidGraphic("Bitmap image is not valid");
}

bool IsKnownHeaderSize(uint32_t Size)
{
    switch (Size) {
    case kCoreHeaderSize: case kInfoHeaderSize: case kV2HeaderSize: case 56: case 108: case 124:
        return true;
    default:
        return false;
    }
}

// The fields of either header kind, widened so that no check below can overflow.
struct HeaderFields {
    int64_t Width = 0;
    int64_t Height = 0;
    uint32_t Planes = 0;
    uint32_t BitCount = 0;
    uint32_t Compression = kRgb;
    uint32_t ColorsUsed = 0;
    bool HasMasks = false;
    uint32_t Masks[3] = {};
};

HeaderFields ReadHeaderFields(ByteReader& Header, uint32_t Size)
{
    HeaderFields fields;
    if (Size == kCoreHeaderSize) {
        // These fields are unsigned, so a core header never gives top-down rows. Compression and
        // ColorsUsed keep their defaults: no compression and a full palette.
        fields.Width = Header.ReadU16();
        fields.Height = Header.ReadU16();
        fields.Planes = Header.ReadU16();
        fields.BitCount = Header.ReadU16();
        return fields;
    }
    fields.Width = Header.ReadI32();
    fields.Height = Header.ReadI32();
    fields.Planes = Header.ReadU16();
    fields.BitCount = Header.ReadU16();
    fields.Compression = Header.ReadU32();
    Header.Skip(12); // image size and resolution: the pixel data is measured, not trusted
    fields.ColorsUsed = Header.ReadU32();
    Header.Skip(4);  // important colours
    // From this size on the masks are part of the header; after a 40-byte header ReadMasks fetches
    // them from the file instead.
    if (Size >= kV2HeaderSize) {
        fields.HasMasks = true;
        for (uint32_t& mask : fields.Masks)
            mask = Header.ReadU32();
    }
    return fields;
}

BmpEncoding EncodingOf(const HeaderFields& Fields, bool Core)
{
    const uint32_t bits = Fields.BitCount;
    const bool indexed = bits == 1 || bits == 4 || bits == 8;
    if (Core) {
        if (indexed)
            return BmpEncoding::Indexed;
        if (bits == 24)
            return BmpEncoding::Bgr24;
        Refuse("core header with " + std::to_string(bits) + " bits per pixel");
    }
    switch (Fields.Compression) {
    case kRgb:
        if (indexed)
            return BmpEncoding::Indexed;
        if (bits == 24)
            return BmpEncoding::Bgr24;
        // Uncompressed 16 and 32 bit pixels share the bit-field path, for which ReadMasks fills in
        // default masks.
        if (bits == 16 || bits == 32)
            return BmpEncoding::BitFields;
        break;
    case kRle8:
        if (bits == 8)
            return BmpEncoding::Rle8;
        break;
    case kRle4:
        if (bits == 4)
            return BmpEncoding::Rle4;
        break;
    case kBitFields:
        if (bits == 16 || bits == 32)
            return BmpEncoding::BitFields;
        break;
    }
    Refuse("compression " + std::to_string(Fields.Compression) + " with " + std::to_string(bits) +
           " bits per pixel");
}

void CheckGeometry(BmpFormat& Format, const HeaderFields& Fields)
{
    if (Fields.Planes != 1)
        Refuse("planes " + std::to_string(Fields.Planes));
    if (Fields.Width <= 0 || Fields.Height == 0)
        Refuse("size " + std::to_string(Fields.Width) + " x " + std::to_string(Fields.Height));
    // A negative height marks rows stored from the top down. Held in 64 bits, even -2147483648 can
    // be negated without overflow.
    const int64_t height = Fields.Height < 0 ? -Fields.Height : Fields.Height;
    if (Fields.Width > kMaxBmpDimension || height > kMaxBmpDimension)
        Refuse("size " + std::to_string(Fields.Width) + " x " + std::to_string(height) + " too large");
    // Counts the decoded size, four bytes a pixel whatever the file's depth: 1000 x 1000 pixels
    // count as 4000000 bytes even at 1 bit each.
    if (uint64_t(Fields.Width) * uint64_t(height) * 4 > kMaxBmpPixelBytes)
        Refuse("pixels of " + std::to_string(Fields.Width) + " x " + std::to_string(height) + " too many");
    Format.Width = int(Fields.Width);
    Format.Height = int(height);
    Format.TopDown = Fields.Height < 0;
    // Reads Format.Encoding, so EncodingOf must have run before this function.
    if (Format.TopDown && (Format.Encoding == BmpEncoding::Rle8 || Format.Encoding == BmpEncoding::Rle4))
        Refuse("top-down rows with run-length coding");
}

// Each mask must be one run of bits inside the pixel; a channel without a mask stays 0.
BmpChannel ChannelOf(uint32_t Mask, int BitCount)
{
    // Shifted in 64 bits because a BitCount of 32 would be too far for a 32-bit value.
    const uint64_t pixel_bits = (uint64_t(1) << BitCount) - 1;
    // Filling the zeros below a single run gives a number of the form 2^n - 1, which shares no bit
    // with its successor. 0x07E0 becomes 0x07FF, and 0x0800 & 0x07FF is 0. 0x0A00 becomes 0x0BFF,
    // and 0x0C00 & 0x0BFF leaves 0x0800, so it is refused.
    const uint64_t low_zeros_filled = uint64_t(Mask) | (uint64_t(Mask) - 1);
    const bool contiguous = Mask == 0 || ((low_zeros_filled + 1) & low_zeros_filled) == 0;
    if ((Mask & ~pixel_bits) != 0 || !contiguous)
        Refuse("colour mask " + std::to_string(Mask) + " for " + std::to_string(BitCount) + " bits");
    return BmpChannel::FromMask(Mask);
}

void ReadMasks(BmpFormat& Format, HeaderFields& Fields, ByteReader& In)
{
    if (Fields.Compression != kBitFields) {
        // Without bit-field coding the header's masks do not apply: the defaults do.
        const bool five = Format.BitCount == 16;
        Fields.Masks[0] = five ? 0x7C00 : 0xFF0000;
        Fields.Masks[1] = five ? 0x03E0 : 0x00FF00;
        Fields.Masks[2] = five ? 0x001F : 0x0000FF;
    } else if (!Fields.HasMasks) {
        // Reading through In moves its position past these 12 bytes, so the offset check in
        // ReadFormat counts them as part of the headers.
        for (uint32_t& mask : Fields.Masks)
            mask = In.ReadU32(); // after an info header; "Stream read error" when cut
    }
    Format.Red = ChannelOf(Fields.Masks[0], Format.BitCount);
    Format.Green = ChannelOf(Fields.Masks[1], Format.BitCount);
    Format.Blue = ChannelOf(Fields.Masks[2], Format.BitCount);
}

// A table longer than the pixels can index is read only as far as they reach; a shorter
// one leaves the other indices black.
void ReadPalette(BmpFormat& Format, const HeaderFields& Fields, ByteReader& In, bool Core)
{
    // EncodingOf has let only 1, 4 or 8 bits through to here, so this is 2, 16 or 256.
    const uint32_t reachable = uint32_t(1) << Format.BitCount;
    const uint32_t entries = Fields.ColorsUsed == 0 ? reachable : std::min(Fields.ColorsUsed, reachable);
    const size_t entry_size = Core ? 3 : 4;
    const auto table = In.Take(uint64_t(entries) * entry_size);
    Format.Palette.fill(kOpaqueBlack);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint8_t* bgr = table.data() + i * entry_size;
        // The bytes come as blue, green, red, and the fourth of a longer entry is ignored: 10 20
        // 30 in hexadecimal gives the colour 0x302010.
        Format.Palette[i] = kOpaqueBlack | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
    }
}

BmpFormat ReadFormat(std::span<const uint8_t> File)
{
    ByteReader in(File);
    in.Need(kFileHeaderSize);
    if (in.ReadU8() != 'B' || in.ReadU8() != 'M')
        Refuse("no BM signature");
    in.Skip(8); // the file size and two reserved words: unreliable, the real size bounds everything
    const uint32_t pixel_offset = in.ReadU32();

    if (in.Remaining() < 4)
        Refuse("no room for the header size");
    const uint32_t header_size = in.ReadU32();
    if (!IsKnownHeaderSize(header_size))
        Refuse("header size " + std::to_string(header_size));
    // The size includes its own four bytes, already read, so a 40-byte header needs 36 more. The
    // known sizes start at 12, so the subtraction cannot wrap.
    if (in.Remaining() < header_size - 4)
        Refuse("header of " + std::to_string(header_size) + " bytes cut short");
    // With a reader of its own, the header's unread tail is skipped, and the outer reader already
    // stands at the masks or palette that follow.
    ByteReader header(in.Take(header_size - 4));

    const bool core = header_size == kCoreHeaderSize;
    HeaderFields fields = ReadHeaderFields(header, header_size);
    BmpFormat format;
    format.BitCount = int(fields.BitCount);
    format.Encoding = EncodingOf(fields, core);
    CheckGeometry(format, fields);

    if (format.Encoding == BmpEncoding::BitFields)
        ReadMasks(format, fields, in);
    // Has to come before the palette is read, since a palette may run past the offset. With a
    // 40-byte header the pixels can start at byte 54 at the earliest, or at 66 when masks follow
    // it.
    if (in.Position() > pixel_offset)
        Refuse("pixel data offset " + std::to_string(pixel_offset) + " inside the headers");
    if (format.BitCount <= 8)
        ReadPalette(format, fields, in, core);
    // The table may reach past the pixel offset (short tables in old files): the pixels are
    // found by the offset alone.
    if (pixel_offset >= File.size()) {
        qCDebug(lcBmp, "file of %zu bytes ends before its pixel data at %u", File.size(), pixel_offset);
        throw EReadError("Stream read error");
    }
    // Less than the file's size from here on, which the subspan in Decode relies on.
    format.PixelOffset = pixel_offset;
    return format;
}

} // namespace

// Keeps only a view of File, so the caller's bytes must stay alive and unchanged until the last
// Decode.
BmpDecoder::BmpDecoder(std::span<const uint8_t> File)
    : FFile(File), FFormat(ReadFormat(File))
{
}

void BmpDecoder::Decode(std::span<uint32_t> Pixels) const
{
    // The size must match exactly, and a larger buffer is refused too. This is the caller's
    // mistake, not the file's, hence the different exception type.
    if (Pixels.size() != PixelCount())
        throw std::invalid_argument("BmpDecoder::Decode: the pixel buffer does not fit the picture");
    const auto data = FFile.subspan(FFormat.PixelOffset);
    if (FFormat.Encoding == BmpEncoding::Rle8 || FFormat.Encoding == BmpEncoding::Rle4)
        DecodeBmpRle(FFormat, data, Pixels);
    else
        DecodeBmpRows(FFormat, data, Pixels);
}

BmpImage BmpDecoder::DecodeFile(std::span<const uint8_t> File)
{
    // The headers are checked here, before any pixel memory is asked for, so a refused file costs
    // no allocation of the picture.
    const BmpDecoder decoder(File);
    BmpImage image;
    image.Width = decoder.Width();
    image.Height = decoder.Height();
    try {
        image.Pixels.resize(decoder.PixelCount());
    } catch (const std::bad_alloc&) {
        throw EOutOfResources("Out of system resources");
    }
    decoder.Decode(image.Pixels);
    return image;
}
