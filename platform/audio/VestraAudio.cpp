// The C calls of the audio library: each takes the library's lock, runs, and turns every
// failure into the calling thread's error code. No exception leaves the library.
#include "platform/audio/VestraAudio.h"

#include "platform/audio/AudioError.h"
#include "platform/audio/AudioSession.h"

#include <mutex>
#include <new>
#include <optional>

namespace {

struct Library {
    std::mutex Lock;
    std::optional<AudioSession> Session;
};

// Never destroyed: a program that ends without va_release (a session end does) leaves the
// output to the system instead of joining the mixer's thread from an exit handler.
Library& TheLibrary()
{
    static Library* library = new Library;
    return *library;
}

thread_local int32_t LastError = VA_OK;

template <typename Body>
uint32_t Guarded(Body&& Run)
{
    try {
        Library& library = TheLibrary();
        std::lock_guard lock(library.Lock);
        const uint32_t result = Run(library);
        LastError = VA_OK;
        return result;
    } catch (const AudioError& error) {
        LastError = error.Code();
    } catch (const std::bad_alloc&) {
        LastError = VA_ERROR_MEMORY;
    } catch (...) {
        LastError = VA_ERROR_UNKNOWN;
    }
    return 0;
}

AudioSession& SessionOf(Library& Library)
{
    if (!Library.Session)
        throw AudioError(VA_ERROR_NOT_INIT);
    return *Library.Session;
}

void RequireFlags(uint32_t Flags, uint32_t Known)
{
    if ((Flags & ~Known) != 0)
        throw AudioError(VA_ERROR_PARAMETER);
}

}

uint32_t va_version(void)
{
    return VA_VERSION;
}

int32_t va_error_code(void)
{
    return LastError;
}

uint32_t va_output_init(int32_t device, uint32_t rate, uint32_t flags, uintptr_t /*window*/)
{
    return Guarded([&](Library& library) {
        if (library.Session)
            throw AudioError(VA_ERROR_ALREADY);
        RequireFlags(flags, 0);
        if (rate < 8000 || rate > 192000)
            throw AudioError(VA_ERROR_PARAMETER);
        library.Session.emplace(device, rate, library.Lock);
        return 1u;
    });
}

uint32_t va_output_start(void)
{
    return Guarded([](Library& library) {
        SessionOf(library).Start();
        return 1u;
    });
}

uint32_t va_output_stop(void)
{
    return Guarded([](Library& library) {
        SessionOf(library).Stop();
        return 1u;
    });
}

void va_release(void)
{
    Guarded([](Library& library) {
        SessionOf(library);
        library.Session.reset();
        return 1u;
    });
}

uint32_t va_stream_create_file(uint32_t mem, const char* file, uint32_t offset, uint32_t length,
                               uint32_t flags)
{
    return Guarded([&](Library& library) {
        AudioSession& session = SessionOf(library);
        RequireFlags(flags, VA_LOOP);
        return session.CreateStream(mem ? OpenMusicMemory(file, offset, length)
                                        : OpenMusicFile(file, offset, length), flags);
    });
}

uint32_t va_stream_play(uint32_t handle, uint32_t restart, uint32_t flags)
{
    return Guarded([&](Library& library) {
        AudioSession& session = SessionOf(library);
        RequireFlags(flags, VA_LOOP);
        session.Play(handle, restart != 0, flags);
        return 1u;
    });
}
