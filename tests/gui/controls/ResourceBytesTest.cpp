/*
 * Checks that ResourceBytes hands out a stored resource's own memory, and what becomes of that
 * memory when the object is destroyed. Pages of the form description, which the program file can
 * supply again, must leave memory, while a resource registered from the heap must keep its
 * content. PagesPresent gives the evidence by asking the kernel which pages are loaded, and a
 * second ResourceBytes on the same name shows that the bytes are still right.
 */
#include "platform/controls/ResourceBytes.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray FileBytes(const char* Path)
{
    QFile file(QString::fromLocal8Bit(Path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many of the whole pages inside Bytes this process has in memory, from the present bit
// of /proc/self/pagemap (readable without privileges: only the frame numbers are hidden).
size_t PagesPresent(std::span<const uint8_t> Bytes)
{
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    // The start rounds up and the end rounds down, so a page shared with neighbouring data is not
    // counted. With 4096-byte pages, 10000 bytes at address 5000 give begin 2 and end 3: one whole
    // page.
    const uintptr_t begin = (uintptr_t(Bytes.data()) + page - 1) / page;
    const uintptr_t end = (uintptr_t(Bytes.data()) + Bytes.size()) / page;
    const int fd = open("/proc/self/pagemap", O_RDONLY);
    // Zero here looks the same as "no pages present"; the caller's check for more than zero while
    // the resource is open catches that.
    if (fd < 0)
        return 0;
    size_t present = 0;
    for (uintptr_t p = begin; p < end; ++p) {
        uint64_t entry = 0;
        // The file holds one 64-bit entry for each virtual page, so page p is at byte p * 8; the
        // top bit says it is present.
        if (pread(fd, &entry, sizeof entry, off_t(p * sizeof entry)) == sizeof entry && (entry >> 63) != 0)
            ++present;
    }
    close(fd);
    return present;
}

} // namespace

TEST(ResourceBytes, TheFormDescriptionIsReadInPlaceAndItsPagesGoBackOnceRead)
{
    const QResource stored(QStringLiteral(":/TFORM1"));
    ASSERT_TRUE(stored.isValid());
    const std::span storedBytes(stored.data(), size_t(stored.size()));
    QByteArray first;
    {
        const ResourceBytes resource(QStringLiteral(":/TFORM1"));
        ASSERT_TRUE(resource.Found());
        EXPECT_EQ(resource.Bytes().data(), stored.data()) << "stored as it is, and read without a copy";
        // This deep copy outlives the resource and also touches all of its pages, so some must be
        // present at the count below.
        first = QByteArray(reinterpret_cast<const char*>(resource.Bytes().data()), qsizetype(resource.Bytes().size()));
        EXPECT_TRUE(first.startsWith("TPF0"));
        EXPECT_GT(PagesPresent(storedBytes), 0u);
    }
    EXPECT_EQ(PagesPresent(storedBytes), 0u);
    // Read again from the program file, byte for byte.
    const ResourceBytes again(QStringLiteral(":/TFORM1"));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(again.Bytes().data()), qsizetype(again.Bytes().size())), first);
}

TEST(ResourceBytes, AResourceRegisteredFromTheHeapKeepsItsBytes)
{
    const QByteArray expected = FileBytes(VP_HEAP_RESOURCE_SOURCE);
    const QByteArray file = FileBytes(VP_HEAP_RESOURCE);
    // More than three pages long, so whole pages lie inside it wherever it starts. Dropping them
    // would lose the content, as no file stands behind heap memory.
    ASSERT_GT(expected.size(), 3 * sysconf(_SC_PAGESIZE));
    ASSERT_FALSE(file.isEmpty());
    const auto* data = reinterpret_cast<const uchar*>(file.constData());
    // Qt uses the registered data in place, so file must stay alive and unchanged until
    // unregisterResource.
    ASSERT_TRUE(QResource::registerResource(data));
    {
        const ResourceBytes resource(QStringLiteral(":/heap/picture"));
        ASSERT_TRUE(resource.Found());
    }
    {
        const ResourceBytes again(QStringLiteral(":/heap/picture"));
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(again.Bytes().data()), qsizetype(again.Bytes().size())), expected);
    }
    QResource::unregisterResource(data);
}

TEST(ResourceBytes, AMissingResourceIsNotFound)
{
    const ResourceBytes resource(QStringLiteral(":/NOSUCHFORM"));
    EXPECT_FALSE(resource.Found());
    EXPECT_TRUE(resource.Bytes().empty());
}
