/*
 * Converts between code page 1252 and UTF-16, one byte to one code unit. Both directions use the
 * same table for 0x80-0x9F; elsewhere the two numbers are equal.
 */
#include "platform/classes/Cp1252.h"

#include <array>

namespace {

// 0x80-0x9F: where code page 1252 differs from Latin-1. Zero marks the five unassigned
// bytes, which the system maps to the C1 control of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// 0x80 gives U+20AC from the table; 0x81 has a zero entry and stays U+0081.
char16_t UnicodeOf(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return byte;
}

} // namespace

QString QStringFromCp1252(std::string_view Text)
{
    QString result(qsizetype(Text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (char c : Text)
        *out++ = QChar(UnicodeOf(static_cast<unsigned char>(c)));
    return result;
}

std::string Cp1252FromQString(const QString& Text)
{
    std::string result;
    result.reserve(size_t(Text.size()));
    for (QChar ch : Text) {
        const char16_t u = ch.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = char(u);
        } else {
            for (size_t i = 0; i < kHighControls.size(); ++i) {
                // Mirrors UnicodeOf: U+0081 returns to byte 0x81, but U+0080 matches no entry and
                // becomes '?'.
                const char16_t mapped = kHighControls[i] != 0 ? kHighControls[i] : char16_t(0x80 + i);
                if (mapped == u) {
                    byte = char(0x80 + i);
                    break;
                }
            }
        }
        result.push_back(byte);
    }
    return result;
}
