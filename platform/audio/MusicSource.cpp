/*
 * Turns a part of a regular file, or a block of the caller's memory, into an SDL_RWops that the
 * returned pointer closes. For a file, a FileRange hangs on the RWops, and the callbacks turn
 * positions in the window into offsets in the file. Memory goes through SDL's own reader. Until
 * the RWops is handed over, a failure is thrown as an AudioError; after that the callbacks report
 * it by their results, as SDL expects.
 */
#include "platform/audio/MusicSource.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/VestraAudio.h"
#include "platform/classes/FileNames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A window onto an open file. The decoders seek freely inside it and never see past its end.
struct FileRange {
    std::FILE* File;
    int64_t Begin;
    int64_t Size;
    int64_t Position = 0;
    int64_t FilePosition = -1; // where the FILE stands, so that sequential reads need no seek
};

FileRange& RangeOf(SDL_RWops* Ops)
{
    return *static_cast<FileRange*>(Ops->hidden.unknown.data1);
}

Sint64 SDLCALL RangeSize(SDL_RWops* Ops)
{
    return RangeOf(Ops).Size;
}

Sint64 SDLCALL RangeSeek(SDL_RWops* Ops, Sint64 Offset, int Whence)
{
    FileRange& range = RangeOf(Ops);
    int64_t base = 0;
    switch (Whence) {
    case RW_SEEK_SET: base = 0; break;
    case RW_SEEK_CUR: base = range.Position; break;
    case RW_SEEK_END: base = range.Size; break;
    default: return SDL_SetError("bad seek origin");
    }
    // The overflow test comes first, so that the sum is computed only when it fits; base is never
    // negative, so a negative Offset cannot overflow. A position past the end is accepted: in a
    // window of 100 bytes, 10 beyond the end gives 110, and RangeRead then returns 0.
    if ((Offset > 0 && base > std::numeric_limits<int64_t>::max() - Offset) || base + Offset < 0)
        return SDL_SetError("seek outside the stream");
    range.Position = base + Offset;
    return range.Position;
}

// Reads whole objects only, as fread does, and none past the end of the window.
size_t SDLCALL RangeRead(SDL_RWops* Ops, void* Buffer, size_t Size, size_t Count)
{
    FileRange& range = RangeOf(Ops);
    if (Size == 0 || Count == 0 || range.Position >= range.Size)
        return 0;
    const uint64_t left = uint64_t(range.Size - range.Position);
    // Dividing what is left avoids the overflow that Size * Count could have. With 10 bytes left,
    // Size 4 and Count 5, two objects are read and the last 2 bytes stay unread.
    const size_t whole = size_t(std::min<uint64_t>(Count, left / Size));
    if (whole == 0)
        return 0;
    const int64_t at = range.Begin + range.Position;
    if (at != range.FilePosition && fseeko(range.File, off_t(at), SEEK_SET) != 0) {
        range.FilePosition = -1;
        return 0;
    }
    const size_t read = std::fread(Buffer, Size, whole, range.File);
    range.Position += int64_t(read * Size);
    // A short fread may have consumed part of an object, so where the FILE stands is unknown; -1
    // matches no offset and makes the next read seek.
    range.FilePosition = read == whole ? range.Begin + range.Position : -1;
    return read;
}

size_t SDLCALL RangeWrite(SDL_RWops*, const void*, size_t, size_t)
{
    SDL_SetError("music sources are read-only");
    return 0;
}

int SDLCALL RangeClose(SDL_RWops* Ops)
{
    FileRange* range = &RangeOf(Ops);
    std::fclose(range->File);
    delete range;
    SDL_FreeRW(Ops);
    return 0;
}

int32_t OpenFailure(int Error)
{
    switch (Error) {
    case ENOENT:
    case ENOTDIR:
    case ENAMETOOLONG: return VA_ERROR_FILE_NOT_FOUND;
    case ENOMEM: return VA_ERROR_MEMORY;
    default: return VA_ERROR_FILE_OPEN;
    }
}

// Opens without blocking, so that a FIFO under the music's name cannot hang the caller, and
// accepts regular files only.
std::FILE* OpenRegularFile(const std::string& Path, int64_t& Size)
{
    const int fd = open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw AudioError(OpenFailure(errno));
    struct stat status { };
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        close(fd);
        throw AudioError(VA_ERROR_FILE_OPEN);
    }
    // From here the FILE owns the descriptor, and fclose closes both.
    std::FILE* file = fdopen(fd, "rb");
    if (!file) {
        close(fd);
        throw AudioError(VA_ERROR_MEMORY);
    }
    Size = status.st_size;
    return file;
}

}

RWopsPtr OpenMusicFile(const char* Name, uint32_t Offset, uint32_t Length)
{
    if (!Name)
        throw AudioError(VA_ERROR_PARAMETER);
    int64_t size = 0;
    std::FILE* file = OpenRegularFile(NativeFileName(Name), size);
    // The sum is made in 64 bits: Offset 4294967295 with Length 2 would wrap to 1 in 32. An Offset
    // equal to the size with Length 0 passes and gives an empty window.
    if (Offset > size || (Length != 0 && int64_t(Offset) + Length > size)) {
        std::fclose(file);
        throw AudioError(VA_ERROR_PARAMETER);
    }
    SDL_RWops* ops = SDL_AllocRW();
    // The non-throwing new lets both failed allocations share one cleanup, which still has to
    // close the file.
    FileRange* range = ops ? new (std::nothrow) FileRange{file, Offset, Length ? Length : size - Offset} : nullptr;
    if (!range) {
        if (ops)
            SDL_FreeRW(ops);
        std::fclose(file);
        throw AudioError(VA_ERROR_MEMORY);
    }
    ops->type = SDL_RWOPS_UNKNOWN;
    ops->size = RangeSize;
    ops->seek = RangeSeek;
    ops->read = RangeRead;
    ops->write = RangeWrite;
    ops->close = RangeClose;
    ops->hidden.unknown.data1 = range;
    return RWopsPtr(ops);
}

RWopsPtr OpenMusicMemory(const void* Data, uint32_t Offset, uint32_t Length)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(Data);
    // Length must fit an int, because that is how SDL takes the size.
    if (!Data || Length == 0 || start > std::numeric_limits<uintptr_t>::max() - Offset - Length
        || Length > uint32_t(std::numeric_limits<int>::max()))
        throw AudioError(VA_ERROR_PARAMETER);
    SDL_RWops* ops = SDL_RWFromConstMem(static_cast<const uint8_t*>(Data) + Offset, int(Length));
    if (!ops)
        throw AudioError(VA_ERROR_MEMORY);
    return RWopsPtr(ops);
}
