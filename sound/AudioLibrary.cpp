/*
 * Keeps one table of audio calls, which starts as the linked library's and which a bind swaps
 * whole, handing back the old one for restoring.
 */
#include "sound/AudioLibrary.h"

#include "platform/audio/VestraAudio.h"

#include <stdexcept>

static_assert(AudioLibraryVersion == VA_VERSION);
static_assert(AudioLoopFlag == VA_LOOP);

namespace {

constexpr AudioLibrary Linked()
{
    // Filled by position, so the order must follow the struct's fields.
    return {va_version, va_output_init, va_output_start, va_error_code,
            va_stream_create_file, va_stream_play, va_output_stop, va_release};
}

// Constant-initialised, so that the table is bound before any code of the program runs.
constinit AudioLibrary Bound = Linked();

}

AudioLibrary LinkedAudioLibrary()
{
    return Linked();
}

// A reference kept across a bind sees the new operations.
const AudioLibrary& Audio()
{
    return Bound;
}

AudioLibrary BindAudioLibrary(const AudioLibrary& Library)
{
    // Checked before Bound changes, so a throw leaves the current table in place.
    if (!Library.Version || !Library.InitOutput || !Library.StartOutput || !Library.ErrorCode
        || !Library.CreateFileStream || !Library.PlayStream || !Library.StopOutput || !Library.Release)
        throw std::invalid_argument("an audio library table needs all eight operations");
    const AudioLibrary previous = Bound;
    Bound = Library;
    return previous;
}
