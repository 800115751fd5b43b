#include "platform/controls/ResourceBytes.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Gives back the whole pages inside Data that a program file maps: they are clean pages of
// that file, read from it again should anything ever touch them, and dropped from this
// process's memory meanwhile. Bytes outside every loaded file (a resource registered at run
// time lives on the heap) are left alone: dropping those would lose them.
void ReleaseProgramPages(std::span<const uint8_t> Data)
{
    Dl_info owner {};
    if (Data.empty() || dladdr(Data.data(), &owner) == 0 || dladdr(&Data.back(), &owner) == 0)
        return;
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t begin = (uintptr_t(Data.data()) + page - 1) / page * page;
    const uintptr_t end = (uintptr_t(Data.data()) + Data.size()) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
}

} // namespace

ResourceBytes::ResourceBytes(const QString& Name) : FResource(Name)
{
    // A resource stored as it is comes back without a copy; a compressed one is unpacked.
    if (Found())
        FBytes = FResource.uncompressedData();
}

ResourceBytes::~ResourceBytes()
{
    if (Found())
        ReleaseProgramPages(std::span(FResource.data(), size_t(FResource.size())));
}

std::span<const uint8_t> ResourceBytes::Bytes() const
{
    return std::span(reinterpret_cast<const uint8_t*>(FBytes.constData()), size_t(FBytes.size()));
}
